#include "tools/procedures/model/point_entries.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/naming_checks.h"

#include <cmath>
#include <utility>

namespace procedures {

const char* pointTypeName(int type)
{
    static constexpr const char* names[PointTypeCount] = {
        "Lat/Lon", "RDL distance", "RDL intercept", "DME intercept", "RWY HDG", "RWY"};
    return type >= 0 && type < PointTypeCount ? names[type] : "";
}

CoordinateText* PointEntries::coordinatesOf(int t)
{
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

std::optional<long double> entryDecimal(std::string_view t)
{
    t = text::trimmedBlanks(t);
    std::size_t i = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    int digits = 0, points = 0;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            ++digits;
        else if (t[i] == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    return text::tryParseFloat(t, '.');
}

std::optional<std::int32_t> entryWhole(std::string_view t)
{
    t = text::trimmedBlanks(t);
    const std::size_t sign = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    if (t.size() == sign) return std::nullopt;
    for (std::size_t i = sign; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    return text::tryParseInt(t);
}

long double entryDecimalValue(std::string_view t)
{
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
    std::string t = text::formatFloat(value, '.');
    if (!std::isfinite(value) || std::fabs(value) >= 1 || t.find('E') == std::string::npos)
        return t;
    t = text::formatTruncated(value, 30, '.');
    while (t.back() == '0')
        t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

namespace {

// The first refusal of the entries, by the name of its field.
class EntryCheck
{
public:
    std::optional<std::string> result() && { return std::move(why_); }

    // A plain decimal within [low, high] `unit`.
    void number(const char* field, const std::string& t, long double low, long double high,
                const char* unit)
    {
        const std::optional<long double> v = entryDecimal(t);
        if (!v) return refuse(field, t, NotANumberText);
        if (*v < low || *v > high) refuse(field, t, between(low, high, unit));
    }
    // A plain whole number within [low, high] `unit`.
    void whole(const char* field, const std::string& t, std::int32_t low, std::int32_t high,
               const char* unit)
    {
        const std::optional<std::int32_t> v = entryWhole(t);
        if (!v) return refuse(field, t, " is not a whole number.");
        if (*v < low || *v > high) refuse(field, t, between(low, high, unit));
    }
    // A radial, heading or course: whole degrees.
    void bearing(const char* field, const std::string& t) { whole(field, t, 0, 360, "degrees"); }
    // A plain decimal above 0 and at most the longest distance a file takes.
    void distance(const char* field, const std::string& t, const char* unit = "NM")
    {
        const std::optional<long double> v = entryDecimal(t);
        if (!v) return refuse(field, t, NotANumberText);
        if (!(*v > 0 && *v <= navdata::MaxProcedureDistanceNm))
            refuse(field, t,
                   " is not above 0 and at most " +
                       text::formatFloat(navdata::MaxProcedureDistanceNm, '.') + " " + unit + ".");
    }
    void coordinates(const char* lat, const char* lon, const CoordinateText& c)
    {
        number(lat, c.lat, -90, 90, "degrees");
        number(lon, c.lon, -180, 180, "degrees");
    }
    void refuse(std::string why)
    {
        if (!why_) why_ = std::move(why);
    }

private:
    static std::string between(long double low, long double high, const char* unit)
    {
        return " is not between " + text::formatFloat(low, '.') + " and " +
               text::formatFloat(high, '.') + " " + unit + ".";
    }
    void refuse(const char* field, const std::string& t, const std::string& what)
    {
        if (t.empty())
            refuse(std::string(field) + ": enter a value.");
        else
            refuse(std::string(field) + ": '" + shown(t) + "'" + what);
    }

    std::optional<std::string> why_;
};

constexpr const char* Feet = "ft";

void checkSpeed(EntryCheck& check, const PointEntries& e)
{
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

} // namespace

std::optional<std::string> pointEntriesRefusal(const PointEntries& e)
{
    EntryCheck check;
    if (e.name.empty()) check.refuse("Point Name: enter the point's name.");
    if (auto why = pointNameRefusal(e.name)) check.refuse(std::move(*why));

    constexpr const char* RefLat = "Reference point Latitude";
    constexpr const char* RefLon = "Reference point Longitude";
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
        check.refuse("Type: choose the point's type.");
    }
    if (e.type != PointTypeRunway) checkSpeed(check, e);
    if (e.type != PointTypeRunway && e.type != PointTypeRunwayHeading) checkAltitude(check, e);
    if (e.hold) {
        check.number("Inbound track", e.holdInbound, 0, 360, "degrees");
        check.distance("Outbound track", e.holdLeg, e.holdLegIsTime ? "min" : "NM");
    }
    return std::move(check).result();
}

} // namespace procedures
