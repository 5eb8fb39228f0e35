#pragma once
// The terminal procedures of an airport, read from "<ICAO>.SID.txt",
// "<ICAO>.STAR.txt" and "<ICAO>.APPR.txt" in the navdata folder (names matched
// without regard to case). Each call reads the file anew and replaces the
// list. A missing file, or an ICAO that is not letters and digits, gives an
// empty list and no message; a file that cannot be read (a folder under that
// name) gives an empty list and one log line naming it.
//
// A line that cannot be read whole leaves its procedure out of the list, with
// a log line naming the file and line, and the reading goes on at the next
// procedure header: a number field that does not convert, a number no
// procedure can hold (a latitude beyond 90 degrees, a longitude beyond 180, a
// distance or hold leg below 0 or beyond navdata::MaxProcedureDistanceNm), a
// line longer than the editor writes (navdata::exceedsLineWindow), or a name,
// ident or other text kept from the line with a control character.

#include "server/model/procedures.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace navdb {

// The SIDs of `runway` (exact match of the header's runway field), in file
// order; each has "NO TRANS" first among its transitions.
void LoadSidFile(const std::filesystem::path& navdataFolder, std::string_view icao,
                 std::string_view runway, std::vector<model::TSIDroute>& SidList);

// Every STAR of the airport, in file order; each has "NO TRANS" first among
// its transitions.
void LoadStarFile(const std::filesystem::path& navdataFolder, std::string_view icao,
                  std::vector<model::TSTARroute>& StarList);

// Every approach of the airport, in file order; each has "NO VIA" first among
// its VIAs. Course and frequency are kept for ILS, VOR, LOC and NDB approaches.
void LoadApprFile(const std::filesystem::path& navdataFolder, std::string_view icao,
                  std::vector<model::TAPPR>& ApprList);

} // namespace navdb
