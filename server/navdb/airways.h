#pragma once
// Airways from wpNavRTE.txt in the navdata folder: one airway point a line,
// "airway sequence fix latitude longitude" separated by one blank each (two
// blanks make an empty field). The sequence is not read: an airway's points
// are taken in file order. The file is indexed by airway; when a changed file
// is read again: navdata::IndexedFile.

#include "common/navdata/indexed_file.h"
#include "common/plan/records.h"
#include "server/model/navdb_records.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace navdb {

inline constexpr const char* AirwayFileName = "wpNavRTE.txt";

// The fields of one wpNavRTE.txt line. After each field the rest of the line
// is cut to 50 characters; the longitude is at most ten characters.
struct AirwayLine
{
    std::string_view airway;
    std::string_view sequence;
    std::string_view fix;
    std::string_view latitude;
    std::string_view longitude;
};
AirwayLine splitAirwayLine(std::string_view line);

class AirwayIndex
{
public:
    // The file may be missing (no airway then exists).
    explicit AirwayIndex(std::filesystem::path navdataFolder);

    // The points of `airway` (exact match, letter case included), in file
    // order. The views live until the next call.
    std::vector<AirwayLine> points(std::string_view airway);

    void indexInBackground(work::Workers& workers);
    void newPass();

private:
    navdata::IndexedFile lines_;
};

// Whether the airway exists, and whether `fix` is one of its points.
model::TAirwayFixCheck CheckAirwayFix(AirwayIndex& db, std::string_view fix,
                                      std::string_view airway);

// found: both airways exist. fix: their common fix that comes last along
// airwayA, empty when they have none.
model::TAWYintersection FindAirwayIntersection(AirwayIndex& db, std::string_view airwayA,
                                               std::string_view airwayB);

// The points of the airway after fromFix up to and including toFix, in flying
// order (either direction), as plan elements with only Ident, Lat and Lon set.
// A fix that occurs twice counts at its last occurrence; a fix not on the
// airway counts as its first point; equal ends give an empty route.
// A latitude or longitude of the airway that does not convert throws
// text::ConversionError with `route` left empty.
void ExpandAirway(AirwayIndex& db, std::string_view airway, std::string_view fromFix,
                  std::string_view toFix, std::vector<plan::TFPLN>& route);

} // namespace navdb
