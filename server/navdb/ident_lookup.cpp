#include "server/navdb/ident_lookup.h"

#include "common/geo/geodesy.h"
#include "platform/text/errors.h"

#include <utility>

namespace navdb {

namespace {

// A matching line that does not convert ends the lookup with its error.
model::TNAVAID decode(const navdata::KeyedLines::Match& m,
                      model::TNAVAID (*decodeLine)(std::string_view))
{
    if (!m.error.empty()) throw text::ConversionError(std::string(m.error));
    return decodeLine(m.line);
}

} // namespace

void LookupIdent(NavdataIndex& files, std::string_view ident, long double AircraftLat,
                 long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                 std::vector<model::TNAVAID>& IdentMatches)
{
    IdentMatches.clear();
    // The empty ident would match blank fix lines and unnamed points.
    if (ident.empty()) return;

    for (const auto& m : files.navaidMatches(ident))
        IdentMatches.push_back(decode(m, decodeNavaid));
    for (const auto& m : files.fixMatches(ident))
        IdentMatches.push_back(decode(m, decodeFix));
    for (const plan::TFPLN& p : PilotWaypoints) {
        if (p.Ident != ident) continue;
        model::TNAVAID n;
        n.ident = n.name = p.Ident;
        n.type = "PILOT";
        n.lat = p.Lat;
        n.lon = p.Lon;
        IdentMatches.push_back(std::move(n));
    }

    const std::size_t count = IdentMatches.size();
    if (count < 2) return;
    std::vector<long double> distance(count);
    for (std::size_t i = 0; i < count; ++i)
        distance[i] = geo::GreatCircleDistance(AircraftLat, AircraftLon, IdentMatches[i].lat,
                                               IdentMatches[i].lon);
    // This exchange sort, not a library sort: it decides the order of equal
    // distances, which the DUPLICATE page and "element 0" show.
    for (std::size_t i = 0; i + 1 < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (distance[j] < distance[i]) {
                std::swap(distance[i], distance[j]);
                std::swap(IdentMatches[i], IdentMatches[j]);
            }
}

std::vector<model::TNAVAID> LookupIdent(NavdataIndex& files, std::string_view ident,
                                        long double AircraftLat, long double AircraftLon,
                                        const std::vector<plan::TFPLN>& PilotWaypoints)
{
    std::vector<model::TNAVAID> matches;
    LookupIdent(files, ident, AircraftLat, AircraftLon, PilotWaypoints, matches);
    return matches;
}

} // namespace navdb
