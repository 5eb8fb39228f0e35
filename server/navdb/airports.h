#pragma once
// Airports and their runways, from airports.dat (one airport a line) and
// wpNavAPT.txt (one runway a line) in the navdata folder. Both files are
// indexed by ICAO; when a changed file is read again: navdata::IndexedFile.

#include "common/navdata/indexed_file.h"
#include "server/model/fpln_state.h"
#include "server/model/navdb_records.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace navdb {

inline constexpr const char* AirportFileName = "airports.dat";
inline constexpr const char* RunwayFileName = "wpNavAPT.txt";

class AirportIndex
{
public:
    // Either file may be missing (it then holds no line).
    explicit AirportIndex(std::filesystem::path navdataFolder);

    // Non-comment lines of airports.dat whose columns 1-4 equal `ident`, in
    // file order. The views live until the next call.
    std::vector<std::string_view> airportLines(std::string_view ident);
    // Non-comment lines of wpNavAPT.txt whose columns 25-28 equal `icao`.
    std::vector<std::string_view> runwayLines(std::string_view icao);
    // Non-comment lines of wpNavAPT.txt whose text from column 25 on begins
    // with `ident` (an ICAO, an ICAO and a runway ident, or a part of those).
    std::vector<std::string_view> runwayLinesFrom25(std::string_view ident);

    // airports.dat as it is indexed now, each line placed, for a worker to
    // keep (see navdata::IndexedFile::snapshot).
    std::shared_ptr<const navdata::KeyedLines> airportSnapshot();

    void indexInBackground(work::Workers& workers);
    void newPass();

private:
    navdata::IndexedFile airports_;
    navdata::IndexedFile runways_;
};

// One runway of a wpNavAPT.txt line: length in metres (feet rounded half to
// even), ILS frequency and course ("000" as frequency: no ILS), position.
// Throws text::ConversionError for a number field that does not convert.
model::Tpiste decodeRunway(std::string_view line);

// Fills the origin and destination airports of a plan (runways in file
// order). When both are found they replace `from` and `to` whole; otherwise
// only the two found flags are written. Runways are read only when both are
// found. A bad number throws text::ConversionError and changes nothing.
void LoadFromToAirports(AirportIndex& db, std::string_view fromIcao, std::string_view toIcao,
                        model::Tapt& from, model::Tapt& to);
// The same into the active plan's airports, or the secondary plan's.
void LoadFromToAirports(AirportIndex& db, std::string_view fromIcao, std::string_view toIcao,
                        bool secondary, fpln::State& plans);

// The PROG page's reference: an airport of airports.dat (the ident is its
// four-letter ICAO), else the runway of wpNavAPT.txt named by an ICAO and a
// runway ident ("EGLL27R"; a partial runway ident takes the last runway whose
// ident begins so). reference.found is false when neither file has it.
// A bad number throws text::ConversionError, leaving found and ident of the
// failing line with the previous position.
void FindBrgDistRef(AirportIndex& db, std::string_view ident, model::TProgBRDdist& reference);

} // namespace navdb
