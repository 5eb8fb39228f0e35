/*
 * Turns the texts of coordinate, bearing and distance boxes into the result text of a geodesic
 * calculation. A tool checks and converts its boxes, where a refusal is thrown as a
 * text::ConversionError, then calls the geo functions or SolveDmeIntercept and formats the outcome
 * with the caller's separator. State is shared through CalculationSlots: the point-producing tools
 * fill the result slot, copyResult copies a valid result to the copy slot, and pasteCoords writes
 * that slot out as texts.
 */
#include "tools/procedures/model/calculation_tools.h"

#include "common/geo/magnetic.h"
#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/dme_intercept.h"
#include "tools/procedures/model/point_entries.h"

#include <cmath>

namespace procedures {

namespace {

// Every box is read as the point dialog reads its own, "," also serving as the
// separator; a refusal ends the tool with the message naming the box.
void refuseIf(EntryCheck&& check)
{
    if (auto why = std::move(check).result()) throw text::ConversionError(*why);
}

// The text must have passed an EntryCheck first, as the optional is dereferenced without a test.
// One comma anywhere makes the comma the separator, so 48,5 and 48.5 give the same number.
long double value(std::string_view t)
{
    return *entryDecimal(t, t.find(',') != std::string_view::npos ? ',' : '.');
}

geo::TLatLon read(PointText p)
{
    EntryCheck check(true);
    check.coordinates(p.latField, p.lonField, {std::string(p.lat), std::string(p.lon)});
    refuseIf(std::move(check));
    return {value(p.lat), value(p.lon)};
}

long double bearingBox(std::string_view t)
{
    EntryCheck check(true);
    check.number(BearingField, t, 0, 360, "degrees");
    refuseIf(std::move(check));
    return value(t);
}

// Whole degrees only, because SolveDmeIntercept takes its course as an int.
std::int32_t wholeBearingBox(std::string_view t)
{
    EntryCheck check(true);
    check.bearing(BearingField, t);
    refuseIf(std::move(check));
    return *entryWhole(t);
}

long double distanceBox(std::string_view t)
{
    EntryCheck check(true);
    check.distance(DistanceField, t);
    refuseIf(std::move(check));
    return value(t);
}

// In the default rounding mode a half goes to the even neighbour: 0.125 to 2 decimals becomes
// 12.5, then 12, then 0.12.
long double rounded(long double value, int decimals)
{
    const long double scale = std::pow(10.0L, decimals);
    return std::nearbyint(value * scale) / scale;
}

bool isPoint(geo::TLatLon p)
{
    return std::isfinite(p.lat) && std::isfinite(p.lon);
}

std::string pointText(geo::TLatLon p, char separator)
{
    return text::formatFloat(p.lat, separator) + " / " + text::formatFloat(p.lon, separator);
}

// Clears only the flag; ResultSlot keeps its old coordinates, so ResultSlotValid must be tested
// before the slot is used.
std::string noResult(CalculationSlots& slots)
{
    slots.ResultSlotValid = false;
    return {};
}

// Rounds the point to 5 decimals, makes it the result and gives its text.
std::string roundedResult(geo::TLatLon p, char separator, CalculationSlots& slots)
{
    // The not-a-number pair of a circle the course never reaches ends here, before it can get into
    // the slot.
    if (!isPoint(p)) return noResult(slots);
    slots.ResultSlot = {rounded(p.lat, 5), rounded(p.lon, 5)};
    slots.ResultSlotValid = true;
    return pointText(slots.ResultSlot, separator);
}

} // namespace

std::string distanceTool(PointText a, PointText b, char separator, CalculationSlots& slots)
{
    // Cleared before the boxes are read, so a refused box also leaves no valid result for
    // copyResult.
    slots.ResultSlotValid = false;
    const geo::TLatLon pa = read(a), pb = read(b);
    const long double d = geo::GreatCircleDistance(pa.lat, pa.lon, pb.lat, pb.lon);
    return text::formatFloat(rounded(d, 2), separator) + "Nm";
}

std::string bearingTool(PointText a, PointText b, char separator, CalculationSlots& slots)
{
    slots.ResultSlotValid = false;
    const geo::TLatLon pa = read(a), pb = read(b);
    const long double brg = geo::InitialBearing(pa.lat, pa.lon, pb.lat, pb.lon);
    return text::formatFloat(rounded(brg, 2), separator) + "\xB0";
}

std::string pointFromTool(PointText a, std::string_view bearing, std::string_view distance,
                          char separator, CalculationSlots& slots)
{
    // All boxes are read before the slots change, so a refusal leaves the previous result valid,
    // unlike in distanceTool and bearingTool.
    const geo::TLatLon pa = read(a);
    const long double brg = bearingBox(bearing);
    const long double dist = distanceBox(distance);
    // The final 0 is the variation, which keeps the bearing true.
    return roundedResult(geo::DestinationPoint(pa.lat, pa.lon, brg, dist, 0), separator, slots);
}

std::string intersectionTool(PointText a, PointText b, PointText c, PointText d, char separator,
                             CalculationSlots& slots)
{
    const geo::TLatLon pa = read(a), pb = read(b), pc = read(c), pd = read(d);
    const auto p = geo::GreatCircleCrossing(pa, pb, pc, pd);
    if (!p || !isPoint(*p)) return noResult(slots);
    // The slot keeps full precision while the text is rounded, so a crossing that is copied and
    // pasted can show more digits than the result box.
    slots.ResultSlot = *p;
    slots.ResultSlotValid = true;
    return pointText({rounded(p->lat, 5), rounded(p->lon, 5)}, separator);
}

std::string dmeInterceptTool(PointText a, PointText b, std::string_view bearing,
                             std::string_view distance, char separator, CalculationSlots& slots)
{
    const geo::TLatLon pa = read(a), pb = read(b);
    const std::int32_t course = wholeBearingBox(bearing);
    const long double dist = distanceBox(distance);
    // The reference goes first and the start second: b is the centre of the circle, a the point
    // the course leaves from.
    return roundedResult(SolveDmeIntercept(pb, pa, course, dist), separator, slots);
}

std::string variationTool(PointText a, char separator)
{
    const geo::TLatLon pa = read(a);
    return text::formatFloat(geo::MagneticVariation(pa.lat, pa.lon), separator);
}

std::string lookupRow(const TNAVAID& hit, char separator)
{
    return hit.Ident + " " + text::formatFloat(rounded(hit.Distance, 1), separator) + "NM";
}

std::pair<std::string, std::string> pickedCoords(const TNAVAID& hit, char separator)
{
    return {text::formatFloat(hit.Lat, separator), text::formatFloat(hit.Lon, separator)};
}

void copyCoords(PointText coords, CalculationSlots& slots)
{
    slots.CopySlot = read(coords);
}

void copyResult(CalculationSlots& slots)
{
    // Without a valid result the copy slot keeps the point it held.
    if (slots.ResultSlotValid) slots.CopySlot = slots.ResultSlot;
}

std::pair<std::string, std::string> pasteCoords(const CalculationSlots& slots, char separator)
{
    return {text::formatFloat(slots.CopySlot.lat, separator),
            text::formatFloat(slots.CopySlot.lon, separator)};
}

} // namespace procedures
