#include "tools/procedures/model/point_entries.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/naming_checks.h"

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

namespace {

// The first refusal of the entries, by the name of its field.
class EntryCheck
{
public:
    std::optional<std::string> result() && { return std::move(why_); }

    // A number, with "." as the separator, within [low, high] `unit`.
    void number(const char* field, const std::string& t, long double low, long double high,
                const char* unit)
    {
        const std::optional<long double> v = text::numberValue(t);
        if (!v) return refuse(field, t, NotANumberText);
        if (*v < low || *v > high) refuse(field, t, between(low, high, unit));
    }
    void number(const char* field, const std::string& t)
    {
        if (!text::IsNumber(t)) refuse(field, t, NotANumberText);
    }
    // A whole number within [low, high] `unit`.
    void whole(const char* field, const std::string& t, std::int32_t low, std::int32_t high,
               const char* unit)
    {
        const std::optional<std::int32_t> v =
            text::IsInteger(t) ? text::tryParseInt(t) : std::nullopt;
        if (!v) return refuse(field, t, " is not a whole number.");
        if (*v < low || *v > high) refuse(field, t, between(low, high, unit));
    }
    void whole(const char* field, const std::string& t)
    {
        if (!text::IsInteger(t)) refuse(field, t, " is not a whole number.");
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
            refuse(std::string(field) + ": '" + t + "'" + what);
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
        check.whole("Radial", e.radialDistanceRadial);
        check.number("Distance", e.radialDistanceDistance);
        check.coordinates(RefLat, RefLon, e.radialDistanceReference);
        break;
    case PointTypeRadialIntercept:
        check.whole("Heading before interception", e.radialInterceptHeading);
        check.whole("Radial to intercept", e.radialInterceptRadial);
        check.coordinates(RefLat, RefLon, e.radialInterceptReference);
        break;
    case PointTypeDmeIntercept:
        check.whole("Route before interception", e.dmeInterceptCourse);
        check.number("Distance", e.dmeInterceptDistance);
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
        check.number("Inbound track", e.holdInbound);
        check.number("Outbound track", e.holdLeg);
    }
    return std::move(check).result();
}

} // namespace procedures
