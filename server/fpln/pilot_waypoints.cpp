/*
 * Turns typed text into a stored point. The text goes through a coordinate parser and two
 * place-based parsers, and the first success in that order supplies the position and the name
 * prefix. The result joins PilotWaypoints, the same list the place-based parsers are given on each
 * call.
 */
#include "server/fpln/pilot_waypoints.h"

#include "server/fpln/plan_edit.h"
#include "server/navdb/place_entry.h"
#include "server/navdb/position_text.h"

#include <string>

namespace fpln {

namespace {

// Pads the number to at least two digits: 7 with "LL" gives "LL07", 12 gives "LL12" and 100 gives
// "LL100".
std::string pilotWaypointName(std::string_view prefix, std::size_t number)
{
    std::string name(prefix);
    if (number < 10) name += '0';
    name += std::to_string(number);
    return name;
}

} // namespace

std::optional<plan::TFPLN> createPilotWaypoint(McduContext& ctx, std::string_view text)
{
    const AircraftValues& a = ctx.aircraft;
    std::vector<plan::TFPLN>& pilot = ctx.fmgs.fpln.PilotWaypoints;
    // Every form is parsed; the first one found wins.
    const navdb::TLatLonEntry latLon = navdb::ParseLatLonEntry(text);
    const navdb::TisPBD pbd = navdb::ParsePbdEntry(text, ctx.database.navaids, a.AircraftLat,
                                                   a.AircraftLon, pilot, a.MagVar);
    const navdb::TisPBX pbx = navdb::ParsePbxEntry(text, ctx.database.navaids, a.AircraftLat,
                                                   a.AircraftLon, pilot, a.MagVar);
    std::string_view prefix;
    long double lat = 0;
    long double lon = 0;
    if (latLon.found) {
        prefix = "LL";
        lat = latLon.lat;
        lon = latLon.lon;
    } else if (pbd.found) {
        prefix = "PBD";
        lat = pbd.lat;
        lon = pbd.lon;
    } else if (pbx.found) {
        prefix = "PBX";
        lat = pbx.lat;
        lon = pbx.lon;
    } else {
        return std::nullopt;
    }
    // The number is worked out before the append, so with two points stored a PBX entry becomes
    // "PBX03". Removing entries from the list would let numbers repeat.
    pilot.push_back(newPoint(pilotWaypointName(prefix, pilot.size() + 1), lat, lon));
    return pilot.back();
}

} // namespace fpln
