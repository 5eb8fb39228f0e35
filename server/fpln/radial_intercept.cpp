#include "server/fpln/radial_intercept.h"

#include <cmath>

namespace fpln {

namespace {

constexpr long double OutboundLineNm = 1000;
// Beyond this angle between the heading and the course to the fix the radial
// is not joined; the crossing must lie this close to the radial.
constexpr long double MaxInterceptAngleDeg = 120;
constexpr long double RadialToleranceDeg = 2;

long double bearingDeg(geo::TLatLon from, geo::TLatLon to)
{
    return geo::InitialBearing(from.lat, from.lon, to.lat, to.lon);
}

long double distanceNm(geo::TLatLon a, geo::TLatLon b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

} // namespace

long double angleDifference(long double a, long double b)
{
    long double d = std::fmod(a - b, 360.0L);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

geo::TLatLon outboundLineEnd(geo::TLatLon intercept, long double radial, long double magVar)
{
    return geo::DestinationPoint(intercept.lat, intercept.lon, radial, OutboundLineNm, magVar);
}

std::optional<RadialIntercept> interceptRadial(const InterceptInputs& in, AheadFrom from)
{
    const geo::TLatLon p = in.aircraft;
    const geo::TLatLon q =
        geo::DestinationPoint(p.lat, p.lon, in.heading - in.drift, InterceptLineNm, in.magVar);
    const geo::TLatLon g =
        geo::DestinationPoint(in.fix.lat, in.fix.lon, in.radial, InterceptLineNm, in.magVar);
    std::optional<geo::TLatLon> crossing = geo::GreatCircleCrossing(p, q, in.fix, g);
    if (!crossing) return std::nullopt;
    // Two great circles cross twice; the intercept is the crossing near the
    // aircraft, not the one on the far side of the earth.
    const geo::TLatLon far = geo::Antipode(*crossing);
    if (distanceNm(p, far) < distanceNm(p, *crossing)) crossing = far;
    const geo::TLatLon x = *crossing;

    const geo::TLatLon aheadStart = from == AheadFrom::Aircraft ? p : x;
    const long double aheadAngle =
        angleDifference(bearingDeg(aheadStart, in.fix), in.heading + in.magVar);
    const long double offRadial = angleDifference(bearingDeg(in.fix, x) - in.magVar, in.radial);
    return RadialIntercept{x, std::fabs(aheadAngle) <= MaxInterceptAngleDeg &&
                                  std::fabs(offRadial) < RadialToleranceDeg};
}

} // namespace fpln
