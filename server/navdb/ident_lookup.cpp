#include "server/navdb/ident_lookup.h"

#include "common/geo/geodesy.h"
#include "server/navdb/columns.h"

#include <utility>

namespace navdb {

namespace {

std::string identOfNavaid(std::string_view line)
{
    std::string_view field = columns(line, 25, 28);
    return std::string(field.substr(0, field.find(' ')));
}

// The frequency's columns depend on the line's length (without its CR).
long double navaidFrequency(std::string_view line)
{
    if (line.size() == 61) return numberAt(line, 55, 57) + numberAt(line, 59, 60) / 100;
    return numberAt(line, 55, 58) + numberAt(line, 60, 61) / 100;
}

model::TNAVAID navaidOf(std::string_view line)
{
    model::TNAVAID n;
    n.name = std::string(columns(line, 1, 24));
    n.ident = identOfNavaid(line);
    n.type = std::string(columns(line, 30, 33));
    n.lat = coordinateAt(line, 34, 36, 38, 43);
    n.lon = coordinateAt(line, 44, 47, 49, 54);
    n.frequency = navaidFrequency(line);
    return n;
}

model::TNAVAID fixOf(std::string_view line)
{
    model::TNAVAID n;
    n.ident = n.name = std::string(columns(line, 1, 5));
    n.type = "FIX";
    n.lat = coordinateAt(line, 30, 32, 34, 39);
    n.lon = coordinateAt(line, 40, 43, 45, 50);
    return n;
}

} // namespace

void LookupIdent(NavdataIndex& files, std::string_view ident, long double AircraftLat,
                 long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                 std::vector<model::TNAVAID>& IdentMatches)
{
    IdentMatches.clear();
    // The empty ident would match blank fix lines and unnamed points.
    if (ident.empty()) return;

    for (std::string_view line : files.navaidLines(ident))
        IdentMatches.push_back(navaidOf(line));
    for (std::string_view line : files.fixLines(ident))
        IdentMatches.push_back(fixOf(line));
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
