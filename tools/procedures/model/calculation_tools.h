#pragma once
// The geodesic calculator of the "Calculation Tools" tab, as functions of the
// boxes' texts. Boxes are read as the point dialog reads its own (EntryCheck:
// plain decimals, latitudes within -90..90, longitudes within -180..180,
// bearings within 0..360, distances above 0 and at most
// navdata::MaxProcedureDistanceNm), with "," or "." as the separator
// (whichever the text holds); results are written in the general form with
// the user's decimal separator, given by the caller. A box refused throws
// text::ConversionError with the refusal, which names the box, and changes
// nothing the tool had not changed yet.

#include "common/geo/geodesy.h"
#include "tools/procedures/model/navaid_search.h"

#include <string>
#include <string_view>
#include <utility>

namespace procedures {

// The two coordinate slots of the tab, kept for the whole run.
struct CalculationSlots
{
    geo::TLatLon CopySlot;   // what "Paste coords" writes; 0 and 0 at start
    geo::TLatLon ResultSlot; // the point of the last point-producing tool
    bool ResultSlotValid = false;
};

// The latitude and longitude boxes of one point, and their names in a refusal.
struct PointText
{
    std::string_view lat;
    std::string_view lon;
    const char* latField = "Latitude";
    const char* lonField = "Longitude";
};

inline constexpr const char* BearingField = "Bearing";
inline constexpr const char* DistanceField = "Distance";

// Each tool returns the result box's new text. Inputs that give no number
// (a course that never reaches the DME circle, a great circle through two
// equal points) give "" and leave no valid result.

// "60Nm": the distance rounded to 2 decimals. Invalidates the result slot.
std::string distanceTool(PointText a, PointText b, char separator, CalculationSlots& slots);
// "90°" (Latin-1): the initial true bearing rounded to 2 decimals.
// Invalidates the result slot.
std::string bearingTool(PointText a, PointText b, char separator, CalculationSlots& slots);
// "lat / lon" rounded to 5 decimals, of the point at `distance` NM along the
// true `bearing` from A; the rounded point becomes the result.
std::string pointFromTool(PointText a, std::string_view bearing, std::string_view distance,
                          char separator, CalculationSlots& slots);
// The crossing of the great circles A-B and C-D that the order of the points
// selects; the unrounded point becomes the result.
std::string intersectionTool(PointText a, PointText b, PointText c, PointText d, char separator,
                             CalculationSlots& slots);
// Where the whole-number magnetic `bearing` from A meets the circle of
// `distance` NM around B; the rounded point becomes the result.
std::string dmeInterceptTool(PointText a, PointText b, std::string_view bearing,
                             std::string_view distance, char separator, CalculationSlots& slots);
// The magnetic variation at A, degrees east positive, unrounded.
std::string variationTool(PointText a, char separator);

// A lookup row: "ABC 12.3NM".
std::string lookupRow(const TNAVAID& hit, char separator);
// The texts a picked hit puts into the latitude and longitude boxes.
std::pair<std::string, std::string> pickedCoords(const TNAVAID& hit, char separator);

// Both boxes are read before the copy slot changes.
void copyCoords(PointText coords, CalculationSlots& slots);
// The last result into the copy slot, when there is one.
void copyResult(CalculationSlots& slots);
// The copy slot's texts for a point's boxes.
std::pair<std::string, std::string> pasteCoords(const CalculationSlots& slots, char separator);

} // namespace procedures
