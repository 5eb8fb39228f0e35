#pragma once
// Waypoints typed relative to database places: PLACE/BRG/DIST and
// PLACE-BRG/PLACE-BRG. The parsers never throw for a bad entry and write no
// message: found = false says it, the caller shows the message. A bad line of
// the navigation files met by the ident lookup still throws
// text::ConversionError.

#include "common/plan/records.h"
#include "server/navdb/navdata_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace navdb {

struct TisPBD
{
    bool found = false;
    std::string place;         // the text before the first "/"
    long double lat = 0;       // degrees
    long double lon = 0;       // degrees
    std::int32_t bearing = 0;  // degrees magnetic, 0..360
    std::int32_t distance = 0; // NM, at least 1
};

struct TisPBX
{
    bool found = false;
    std::string reserved1; // left empty
    std::string reserved2; // left empty
    long double lat = 0;   // degrees
    long double lon = 0;   // degrees
};

// "ABC/090/10": a place known to the ident lookup (its nearest match), an
// integer bearing 0..360 made true with MagVar, the aircraft's variation (not
// the variation at the place), and an integer distance of 1 NM or more.
// Exactly two "/".
TisPBD ParsePbdEntry(std::string_view text, NavdataIndex& files, long double AircraftLat,
                     long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                     long double MagVar);

// "ABC-090/DEF-180": two known places with integer bearings (of any value),
// made true with MagVar; the result is the crossing of the two bearing lines
// (great circles) that lies nearer the two places. Exactly one "/" and two
// "-", in that order. Not found when the two lines are one great circle.
TisPBX ParsePbxEntry(std::string_view text, NavdataIndex& files, long double AircraftLat,
                     long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                     long double MagVar);

} // namespace navdb
