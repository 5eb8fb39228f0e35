#pragma once
// Runway and procedure records as the page tests build their airports and
// procedure lists: only the fields a page shows.

#include "server/model/navdb_records.h"
#include "server/model/procedures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A runway `lengthM` long, with an ILS when `ilsMhz` is not 0.
inline model::Tpiste runway(const std::string& ident, std::int32_t lengthM, long double ilsMhz = 0,
                            std::int32_t ilsCourseDeg = 0)
{
    model::Tpiste r;
    r.ident = ident;
    r.lengthM = lengthM;
    r.ilsPresent = ilsMhz != 0;
    r.ilsFrequencyMhz = ilsMhz;
    r.ilsCourseDeg = ilsCourseDeg;
    return r;
}

// A SID or STAR named `name`: "NO TRANS", then the transitions, without points.
template <class Route>
Route procedureWithTransitions(const std::string& name, const std::vector<std::string>& transitions)
{
    Route r;
    r.Name = name;
    r.Transitions.push_back({"NO TRANS", {}});
    for (const std::string& t : transitions)
        r.Transitions.push_back({t, {}});
    return r;
}

inline model::TSIDroute sid(const std::string& name, const std::vector<std::string>& transitions)
{
    return procedureWithTransitions<model::TSIDroute>(name, transitions);
}

inline model::TSTARroute star(const std::string& name, const std::vector<std::string>& transitions)
{
    return procedureWithTransitions<model::TSTARroute>(name, transitions);
}

} // namespace testsupport
