#pragma once
// Resolving an ident typed on the MCDU: navaids, then fixes, then pilot
// waypoints with that ident, nearest to the aircraft first.

#include "common/plan/records.h"
#include "server/model/navdb_records.h"
#include "server/navdb/navdata_index.h"

#include <string_view>
#include <vector>

namespace navdb {

// Replaces `IdentMatches` whole with every match of `ident` (compared exactly,
// letter case included):
// - navaids of wpNavAID.txt for idents of 2 to 4 characters, type as the file
//   writes it ("VOR ", "NDB "), frequency as written (MHz or kHz);
// - fixes of wpNavFIX.txt whose five ident columns equal the ident (so a fix
//   ident has five characters), type "FIX";
// - pilot waypoints with that Ident, type "PILOT";
// then, with two matches or more, ordered by great-circle distance from the
// aircraft (AircraftLat/AircraftLon, degrees) by an exchange sort that fixes
// the order of equal distances. The empty ident matches nothing.
// A matching line whose position or frequency is not a number throws
// text::ConversionError; `IdentMatches` then holds the matches before it.
void LookupIdent(NavdataIndex& files, std::string_view ident, long double AircraftLat,
                 long double AircraftLon, const std::vector<plan::TFPLN>& PilotWaypoints,
                 std::vector<model::TNAVAID>& IdentMatches);
// The same, returning the list.
std::vector<model::TNAVAID> LookupIdent(NavdataIndex& files, std::string_view ident,
                                        long double AircraftLat, long double AircraftLon,
                                        const std::vector<plan::TFPLN>& PilotWaypoints);

} // namespace navdb
