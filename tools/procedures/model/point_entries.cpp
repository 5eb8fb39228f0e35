/*
 * Reads the texts of a point dialog's boxes as numbers and decides whether OK may close the
 * dialog. pointEntriesRefusal passes the boxes that matter for the chosen type to an EntryCheck,
 * which keeps the first refusal and drops later ones, so the order of the calls decides which
 * problem the user sees. The number checks read a text twice: loosely, to judge its range, then
 * strictly through entryDecimal or entryWhole, to judge its form. lineBoxes goes through the same
 * types but only collects names and texts, using the same field names as the refusals.
 */
#include "tools/procedures/model/point_entries.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/naming_checks.h"

#include <utility>

namespace procedures {

const char* pointTypeName(int type)
{
    // Indexed by PointType, so the texts must stay in the order of that enum.
    static constexpr const char* names[PointTypeCount] = {
        "Lat/Lon", "RDL distance", "RDL intercept", "DME intercept", "RWY HDG", "RWY"};
    return type >= 0 && type < PointTypeCount ? names[type] : "";
}

CoordinateText* PointEntries::coordinatesOf(int t)
{
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is valid because this object is not const here.
    return const_cast<CoordinateText*>(std::as_const(*this).coordinatesOf(t));
}

const CoordinateText* PointEntries::coordinatesOf(int t) const
{
    switch (t) {
    case PointTypeLatLon:
        return &position;
    case PointTypeRadialDistance:
        return &radialDistanceReference;
    case PointTypeRadialIntercept:
        return &radialInterceptReference;
    case PointTypeDmeIntercept:
        return &dmeInterceptReference;
    default:
        return nullptr;
    }
}

std::optional<long double> entryDecimal(std::string_view t, char separator)
{
    t = text::trimmedBlanks(t);
    // The sign is skipped only by the scan; it stays in the text that is parsed at the end.
    std::size_t i = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    int digits = 0, points = 0;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            ++digits;
        else if (t[i] == separator)
            ++points;
        else
            return std::nullopt;
    }
    // At least one digit is needed, so "+" and "." are refused, while "5." and ".5" pass this
    // test.
    if (digits == 0 || points > 1) return std::nullopt;
    return text::tryParseFloat(t, separator);
}

std::optional<std::int32_t> entryWhole(std::string_view t)
{
    t = text::trimmedBlanks(t);
    const std::size_t sign = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    // Catches an empty text and a lone sign, which the loop below would let through because it
    // would have no character to look at.
    if (t.size() == sign) return std::nullopt;
    for (std::size_t i = sign; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // Digits alone do not ensure a value: "99999999999" passes the loop but does not fit in 32
    // bits.
    return text::tryParseInt(t);
}

long double entryDecimalValue(std::string_view t)
{
    // Goes through the strict form, so "1e3" throws here although anyNumber takes an exponent.
    if (const auto v = entryDecimal(t)) return *v;
    text::throwNotFloat(t);
}

std::int32_t entryWholeValue(std::string_view t)
{
    if (const auto v = entryWhole(t)) return *v;
    text::throwNotInteger(t);
}

std::string entryText(long double value)
{
    // Always ".", the default separator of entryDecimal, and no exponent, which entryDecimal would
    // refuse.
    return text::formatPlain(value, '.');
}

namespace {

// The value of a text any number reader takes, an exponent included, and a
// well-formed text too large for any type as an infinity: a number out of a
// box's range is refused for its range even in a form the box does not take.
std::optional<long double> anyNumber(std::string_view t, char separator)
{
    return text::tryParseFloatUnbounded(text::trimmedBlanks(t), separator);
}

} // namespace

char EntryCheck::separatorOf(std::string_view t) const
{
    // With anySeparator_ set, "12,5" is read as 12.5; without it the separator stays "." and the
    // strict reading refuses the comma.
    return anySeparator_ && t.find(',') != std::string_view::npos ? ',' : '.';
}

void EntryCheck::number(const char* field, std::string_view t, long double low, long double high,
                        const char* unit)
{
    const char separator = separatorOf(t);
    const std::optional<long double> v = anyNumber(t, separator);
    // For a range of 0 to 360, "1e3" reads as 1000 and is refused for its range, while "1e2" reads
    // as 100, passes here and is refused below for its form.
    if (v && (*v < low || *v > high)) return refuse(field, t, between(low, high, unit));
    if (!entryDecimal(t, separator)) refuse(field, t, NotANumberText);
}

void EntryCheck::whole(const char* field, std::string_view t, std::int32_t low, std::int32_t high,
                       const char* unit)
{
    // A whole number beyond 32 bits is still out of the range, not "no number".
    const std::optional<long double> v = anyNumber(t, separatorOf(t));
    // For a range of 0 to 360, "400.5" is refused for its range, and "90.5" passes here but is
    // refused below as not whole.
    if (v && (*v < low || *v > high)) return refuse(field, t, between(low, high, unit));
    if (!entryWhole(t)) refuse(field, t, " is not a whole number.");
}

void EntryCheck::distance(const char* field, std::string_view t, const char* unit)
{
    const char separator = separatorOf(t);
    const std::optional<long double> v = anyNumber(t, separator);
    // Zero itself is refused, unlike the low bound of number and whole, so the message is built
    // here and not by between.
    if (v && !(*v > 0 && *v <= navdata::MaxProcedureDistanceNm))
        return refuse(field, t,
                      " is not above 0 and at most " +
                          text::formatFloat(navdata::MaxProcedureDistanceNm, '.') + " " + unit +
                          ".");
    if (!entryDecimal(t, separator)) refuse(field, t, NotANumberText);
}

void EntryCheck::coordinates(const char* lat, const char* lon, const CoordinateText& c)
{
    number(lat, c.lat, -90, 90, "degrees");
    number(lon, c.lon, -180, 180, "degrees");
}

void EntryCheck::refuse(std::string why)
{
    // The first refusal stands, so callers can go on checking without testing the outcome after
    // each box.
    if (!why_) why_ = std::move(why);
}

std::string EntryCheck::between(long double low, long double high, const char* unit)
{
    return " is not between " + text::formatFloat(low, '.') + " and " +
           text::formatFloat(high, '.') + " " + unit + ".";
}

void EntryCheck::refuse(const char* field, std::string_view t, const std::string& what)
{
    // Tests the text untrimmed: a box holding only blanks is quoted in the message and not
    // reported as empty.
    if (t.empty())
        refuse(std::string(field) + ": enter a value.");
    else
        refuse(std::string(field) + ": '" + shown(t) + "'" + what);
}

namespace {

constexpr const char* Feet = "ft";

void checkSpeed(EntryCheck& check, const PointEntries& e)
{
    // With the group on "None" any text left in the box is ignored, even one that is no number.
    if (e.speedKind != ConstraintNone)
        check.whole("SPD CSTR", e.speed, navdata::MinSpeedConstraintKt,
                    navdata::MaxSpeedConstraintKt, "kt");
}

void checkAltitude(EntryCheck& check, const PointEntries& e)
{
    if (e.altitudeKind != ConstraintNone)
        check.whole("ALT CSTR", e.altitude, navdata::MinAltitudeConstraintFt,
                    navdata::MaxAltitudeConstraintFt, Feet);
}

constexpr const char* RefLat = "Reference point Latitude";
constexpr const char* RefLon = "Reference point Longitude";

} // namespace

std::vector<EntryBox> lineBoxes(const PointEntries& e)
{
    std::vector<EntryBox> boxes;
    const auto coordinates = [&](const char* lat, const char* lon, const CoordinateText& c) {
        boxes.push_back({lat, c.lat});
        boxes.push_back({lon, c.lon});
    };
    switch (e.type) {
    case PointTypeLatLon:
        coordinates("Latitude", "Longitude", e.position);
        break;
    case PointTypeRadialDistance:
        boxes.push_back({"Radial", e.radialDistanceRadial});
        boxes.push_back({"Distance", e.radialDistanceDistance});
        coordinates(RefLat, RefLon, e.radialDistanceReference);
        break;
    case PointTypeRadialIntercept:
        boxes.push_back({"Heading before interception", e.radialInterceptHeading});
        boxes.push_back({"Radial to intercept", e.radialInterceptRadial});
        coordinates(RefLat, RefLon, e.radialInterceptReference);
        break;
    case PointTypeDmeIntercept:
        boxes.push_back({"Route before interception", e.dmeInterceptCourse});
        boxes.push_back({"Distance", e.dmeInterceptDistance});
        coordinates(RefLat, RefLon, e.dmeInterceptReference);
        break;
    case PointTypeRunwayHeading:
        boxes.push_back({"Altitude", e.runwayHeadingAltitude});
        break;
    default:
        // Leaves before the constraints, so the runway type and no type give an empty list even
        // when a constraint group is set.
        return boxes;
    }
    if (e.speedKind != ConstraintNone) boxes.push_back({"SPD CSTR", e.speed});
    // "RWY HDG" has already added its own altitude box above.
    if (e.altitudeKind != ConstraintNone && e.type != PointTypeRunwayHeading)
        boxes.push_back({"ALT CSTR", e.altitude});
    return boxes;
}

std::optional<std::string> pointEntriesRefusal(const PointEntries& e)
{
    EntryCheck check;
    if (e.name.empty()) check.refuse("Point Name: enter the point's name.");
    // The name box still holds the cut text, so the refusal gives the stored full length. Once the
    // user edits the name the texts differ and the usual name check applies.
    if (e.cutNameLength > 0 && e.name == e.cutNameShown)
        check.refuse(longPointNameRefusal(e.name, e.cutNameLength));
    else if (auto why = pointNameRefusal(e.name))
        check.refuse(std::move(*why));

    switch (e.type) {
    case PointTypeLatLon:
        check.coordinates("Latitude", "Longitude", e.position);
        break;
    case PointTypeRadialDistance:
        check.bearing("Radial", e.radialDistanceRadial);
        check.distance("Distance", e.radialDistanceDistance);
        check.coordinates(RefLat, RefLon, e.radialDistanceReference);
        break;
    case PointTypeRadialIntercept:
        check.bearing("Heading before interception", e.radialInterceptHeading);
        check.bearing("Radial to intercept", e.radialInterceptRadial);
        check.coordinates(RefLat, RefLon, e.radialInterceptReference);
        break;
    case PointTypeDmeIntercept:
        check.bearing("Route before interception", e.dmeInterceptCourse);
        check.distance("Distance", e.dmeInterceptDistance);
        check.coordinates(RefLat, RefLon, e.dmeInterceptReference);
        break;
    case PointTypeRunwayHeading:
        check.whole("Altitude", e.runwayHeadingAltitude, navdata::MinAltitudeConstraintFt,
                    navdata::MaxAltitudeConstraintFt, Feet);
        break;
    case PointTypeRunway:
        break;
    default:
        // The constraint checks below still run with no type chosen, but cannot replace this
        // refusal or an earlier one about the name.
        check.refuse("Type: choose the point's type.");
    }
    if (e.type != PointTypeRunway) checkSpeed(check, e);
    if (e.type != PointTypeRunway && e.type != PointTypeRunwayHeading) checkAltitude(check, e);
    if (e.hold) {
        // Every reader takes the inbound track as a whole number.
        check.bearing("Inbound track", e.holdInbound);
        // The unit changes only the wording of the message: a leg in minutes is held to the same
        // upper limit as one in NM.
        check.distance("Outbound track", e.holdLeg, e.holdLegIsTime ? "min" : "NM");
    }
    // result moves the refusal out and can only be called on an rvalue, so check must not be used
    // after this.
    return std::move(check).result();
}

} // namespace procedures
