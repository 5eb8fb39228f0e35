#pragma once
// The symbols of the EFIS filter around the aircraft and the nearest airport,
// searched in the placed lines of the navigation files (see map_files.h).
// Lists keep file order; windows are strict, in degrees of latitude and of
// longitude, without wrapping at 180. Comment lines (";") are never read. A
// line whose position did not convert (too short, or not a number) is skipped
// and handed back in `skipped`, so that a bad line of a world-size file costs
// that line only.

#include "common/navdata/keyed_lines.h"
#include "common/nd/map_records.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace nd {

struct SkippedLine
{
    std::uint32_t number = 0; // 0-based line of the file
    std::string_view reason;  // lives as long as the file
};
using SkippedLines = std::vector<SkippedLine>;

// wpNavFIX.txt, every line, within 0.75 degree: ident columns 1-5, type "FIX".
void LoadNearbyFixes(const navdata::KeyedLines* fixes, long double lat, long double lon,
                     std::vector<TlistNavaids>& list, SkippedLines* skipped = nullptr);
// wpNavAID.txt lines of type "NDB " (columns 30-33) within 5.5 degrees of
// latitude and 7 of longitude: ident columns 25-28, type columns 30-33.
void LoadNearbyNdbs(const navdata::KeyedLines* navaids, long double lat, long double lon,
                    std::vector<TlistNavaids>& list, SkippedLines* skipped = nullptr);
// The same for the types that begin "VOR" (columns 30-32), "VORD" kept whole.
void LoadNearbyVors(const navdata::KeyedLines* navaids, long double lat, long double lon,
                    std::vector<TlistNavaids>& list, SkippedLines* skipped = nullptr);
// airports.dat in the same window: ident columns 1-4, type "APT".
void LoadNearbyAirports(const navdata::KeyedLines* airports, long double lat, long double lon,
                        std::vector<TlistNavaids>& list, SkippedLines* skipped = nullptr);

// The airport of airports.dat nearest to (lat, lon) by great-circle distance
// (NM), the earlier line on equal distances; all zero, ident empty, when the
// file is missing or holds no airport within 9,999 NM. A line is not measured
// when its latitude difference alone (60 NM a degree) exceeds the best
// distance so far, which no nearer airport can.
TNearestApt FindNearestAirport(const navdata::KeyedLines* airports, long double lat,
                               long double lon, SkippedLines* skipped = nullptr);

} // namespace nd
