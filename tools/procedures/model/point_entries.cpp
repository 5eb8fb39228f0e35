#include "tools/procedures/model/point_entries.h"

#include "common/text/number_text.h"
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

std::optional<std::string> pointEntriesRefusal(const PointEntries& e)
{
    using text::IsInteger;
    using text::IsNumber;
    const auto coordinates = [](const CoordinateText& c) {
        return IsNumber(c.lat) && IsNumber(c.lon);
    };
    const bool named = !e.name.empty();
    const bool speed = e.speedKind == ConstraintNone || IsInteger(e.speed);
    const bool altitude = e.altitudeKind == ConstraintNone || IsInteger(e.altitude);
    const bool common = named && speed && altitude;

    bool ok = false;
    switch (e.type) {
    case PointTypeLatLon:
        ok = coordinates(e.position) && common;
        break;
    case PointTypeRadialDistance:
        ok = coordinates(e.radialDistanceReference) && common &&
             IsInteger(e.radialDistanceRadial) && IsNumber(e.radialDistanceDistance);
        break;
    case PointTypeRadialIntercept:
        ok = coordinates(e.radialInterceptReference) && common &&
             IsInteger(e.radialInterceptRadial) && IsInteger(e.radialInterceptHeading);
        break;
    case PointTypeDmeIntercept:
        ok = coordinates(e.dmeInterceptReference) && common && IsNumber(e.dmeInterceptDistance) &&
             IsInteger(e.dmeInterceptCourse);
        break;
    case PointTypeRunwayHeading:
        ok = named && speed && IsInteger(e.runwayHeadingAltitude);
        break;
    case PointTypeRunway:
        ok = named;
        break;
    default:
        ok = false;
    }
    if (e.hold && !(IsNumber(e.holdInbound) && IsNumber(e.holdLeg))) ok = false;
    if (!ok) return CheckEntriesMessage;
    return pointNameRefusal(e.name);
}

} // namespace procedures
