#pragma once
// A plan due south along the meridian 5 E (W48 .. W44), the top of descent
// before element 2 and the deceleration point before element 4, as the map
// worker would leave them.

#include "common/plan/records.h"
#include "server/model/fmgs.h"

#include <string>

namespace cycle_test {

inline void addDescentPlan(model::Fmgs& fmgs)
{
    for (long double lat : {48.0L, 47.0L, 46.0L, 45.0L, 44.0L}) {
        plan::TFPLN e;
        e.Ident = "W" + std::to_string(static_cast<int>(lat));
        e.Lat = lat;
        e.Lon = 5;
        fmgs.fpln.ActiveFpln.push_back(e);
    }
    auto& computed = fmgs.fpln.ActiveFpln[0].computed;
    computed.topOfDescent = {100, 46.5L, 5, 2};
    computed.decel = {44.5L, 5, true, 4};
}

} // namespace cycle_test
