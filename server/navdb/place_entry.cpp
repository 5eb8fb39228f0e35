/*
 * Parses two kinds of typed waypoint into coordinates. Both parsers check the separators, cut the
 * text into pieces, look the places up by ident and project from the first match along a bearing
 * corrected with MagVar. One entry ends at the projected point, the other at the crossing of two
 * such lines. A failed check returns the result with found still false, and its fields are filled
 * only after the last check.
 */
#include "server/navdb/place_entry.h"

#include "common/geo/geodesy.h"
#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/navdb/ident_lookup.h"

#include <algorithm>

namespace navdb {

namespace {

constexpr std::size_t PieceLength = 50;

// Returns the text in [from, to), cut to PieceLength characters. from must not exceed to or the
// text's size, as substr throws beyond the end.
std::string_view piece(std::string_view text, std::size_t from, std::size_t to)
{
    return text.substr(from, std::min(to - from, PieceLength));
}

} // namespace

TisPBD ParsePbdEntry(std::string_view text, NavdataIndex& files, long double AircraftLat,
                     long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                     long double MagVar)
{
    TisPBD r;
    if (std::count(text.begin(), text.end(), '/') != 2) return r;
    // For "ABC/090/10" s1 is 3 and s2 is 7, so the pieces are "ABC", "090" and "10".
    const std::size_t s1 = text.find('/'), s2 = text.find('/', s1 + 1);
    const std::string_view place = piece(text, 0, s1);
    const std::string_view bearing = piece(text, s1 + 1, s2);
    const std::string_view distance = piece(text, s2 + 1, text.size());

    const auto matches = LookupIdent(files, place, AircraftLat, AircraftLon, PilotWaypoints);
    if (matches.empty() || !text::IsInteger(bearing) || !text::IsInteger(distance)) return r;
    const std::int32_t brg = text::parseInt(bearing), dist = text::parseInt(distance);
    if (brg < 0 || brg > 360 || dist < 1) return r;

    const geo::TLatLon p =
        geo::DestinationPoint(matches.front().lat, matches.front().lon, brg, dist, MagVar);
    r.found = true;
    r.place = std::string(place);
    r.bearing = brg;
    r.distance = dist;
    r.lat = p.lat;
    r.lon = p.lon;
    return r;
}

TisPBX ParsePbxEntry(std::string_view text, NavdataIndex& files, long double AircraftLat,
                     long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                     long double MagVar)
{
    TisPBX r;
    if (std::count(text.begin(), text.end(), '/') != 1 ||
        std::count(text.begin(), text.end(), '-') != 2)
        return r;
    const std::size_t d1 = text.find('-'), slash = text.find('/'), d2 = text.find('-', d1 + 1);
    // The counts alone would let "ABC/090-DEF-180" through. With both "-" used as separators, no
    // bearing can carry a minus sign.
    if (!(d1 < slash && slash < d2)) return r;
    const std::string_view place1 = piece(text, 0, d1);
    const std::string_view bearing1 = piece(text, d1 + 1, slash);
    const std::string_view place2 = piece(text, slash + 1, d2);
    const std::string_view bearing2 = piece(text, d2 + 1, text.size());
    if (!text::IsInteger(bearing1) || !text::IsInteger(bearing2)) return r;

    const auto first = LookupIdent(files, place1, AircraftLat, AircraftLon, PilotWaypoints);
    if (first.empty()) return r;
    const auto second = LookupIdent(files, place2, AircraftLat, AircraftLon, PilotWaypoints);
    if (second.empty()) return r;

    const geo::TLatLon p1{first.front().lat, first.front().lon};
    const geo::TLatLon p2{second.front().lat, second.front().lon};
    // The 50 NM only yields a second point on each bearing line; the crossing may lie nearer or
    // farther than that.
    const geo::TLatLon q1 =
        geo::DestinationPoint(p1.lat, p1.lon, text::parseInt(bearing1), 50, MagVar);
    const geo::TLatLon q2 =
        geo::DestinationPoint(p2.lat, p2.lon, text::parseInt(bearing2), 50, MagVar);
    const auto crossing = geo::GreatCircleCrossing(p1, q1, p2, q2);
    if (!crossing) return r;

    // Of the two antipodal crossings, the one by the places.
    auto away = [&](geo::TLatLon c) {
        return geo::GreatCircleDistance(p1.lat, p1.lon, c.lat, c.lon) +
               geo::GreatCircleDistance(p2.lat, p2.lon, c.lat, c.lon);
    };
    const geo::TLatLon other = geo::Antipode(*crossing);
    // A place's distances to a point and to its antipode add up to about half the globe's
    // circumference, so the smaller sum picks the near crossing; on a tie the computed one stays.
    const geo::TLatLon chosen = away(other) < away(*crossing) ? other : *crossing;
    r.found = true;
    r.lat = chosen.lat;
    r.lon = chosen.lon;
    return r;
}

} // namespace navdb
