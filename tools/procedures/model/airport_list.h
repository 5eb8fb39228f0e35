#pragma once
// The list of airports that have procedure files in the navdata folder, and
// the creation and deletion of an airport's three files.

#include "tools/procedures/model/airport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

inline constexpr const char* MissingAirportFileMessage =
    "Place the manager in the same directory as the navdata and make sure airports.dat exists.";

// The names of the folder's ordinary files, sorted as a case-blind system
// lists them: by name without regard to ASCII case, exact bytes breaking ties.
std::vector<std::string> folderFileNames(const std::filesystem::path& folder);

// True when characters 5 to 12 of the name, upper-cased, read ".SID.TXT": the
// file that puts its first four characters in the list ("LFMN.SID.txt", and
// also a copy such as "LFMN.SID.txt.bak").
bool isSidFileName(std::string_view name);

struct AirportListBuild
{
    AirportList Airports;
    // Shown to the user in this order: each airport's SID file that cannot be
    // read (readFailureText: a folder under its name is no file of the list),
    // then the missing-airports.dat message once for each SID file name, or
    // the conversion error that ended the build.
    std::vector<std::string> messages;
};

// `Airports` of the folder: for each SID file name in listing order, the
// airport airports.dat gives for its first four characters (an airport that
// airports.dat lacks is not listed); then the runways of each listed airport
// from wpNavAPT.txt. Each file is read once. A number that does not convert
// ends the build there: the airports listed so far stay, with the runways
// read so far.
AirportListBuild BuildAirportList(const std::filesystem::path& folder);

// The lines of the folder's airports.dat; nullopt when it is missing.
std::optional<std::vector<std::string>> readAirportLines(const std::filesystem::path& folder);

// The codes (first four characters) of every airports.dat line, comments
// aside, that begins with `text` when both are upper-cased, in file order.
std::vector<std::string> SearchAirportsByPrefix(const std::vector<std::string>& airportLines,
                                                std::string_view text);

// Creates each of the airport's ".SID.txt", ".STAR.txt" and ".APPR.txt" files
// empty unless a file of that name, in any letter case, exists; each is tried
// whatever became of the others. Returns the messages to show: each file that
// could not be made, with the system's cause
// ("Cannot create LFMD.SID.txt: Read-only file system."), one there that
// cannot be read (readFailureText) unless BuildAirportList says it (an
// airport's own SID file), or a code that cannot name a file (letters and
// digits only).
std::vector<std::string> createAirportFiles(const std::filesystem::path& folder,
                                            std::string_view icao);

// Deletes the airport's three files, every letter-case spelling of each. A
// file that cannot be deleted stays; the returned messages say each, with the
// system's cause ("Cannot delete LFMN.SID.txt: Read-only file system.").
std::vector<std::string> deleteAirportFiles(const std::filesystem::path& folder,
                                            std::string_view icao);

} // namespace procedures
