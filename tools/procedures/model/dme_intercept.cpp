#include "tools/procedures/model/dme_intercept.h"

#include "common/geo/magnetic.h"

#include <cmath>
#include <limits>

namespace procedures {

geo::TLatLon SolveDmeIntercept(geo::TLatLon reference, geo::TLatLon start, int courseMagDeg,
                               long double distanceNm)
{
    return SolveDmeIntercept(reference, start, courseMagDeg, distanceNm,
                             geo::MagneticVariation(start.lat, start.lon));
}

geo::TLatLon SolveDmeIntercept(geo::TLatLon reference, geo::TLatLon start, int courseMagDeg,
                               long double distanceNm, long double variationDeg)
{
    constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
    const geo::TLocalNm s = geo::LatLonToLocalNm(reference, start);
    const geo::TLocalNm f = geo::LatLonToLocalNm(
        reference, geo::DestinationPoint(start.lat, start.lon, courseMagDeg, 150, variationDeg));

    // The line S + t (F - S) rather than north = k + h east: the slope form
    // divides by zero on a true course of 000 or 180.
    const long double ue = f.east - s.east, un = f.north - s.north;
    const long double a = ue * ue + un * un;
    const long double b = 2 * (s.east * ue + s.north * un);
    const long double c = s.east * s.east + s.north * s.north - distanceNm * distanceNm;
    const long double root = std::sqrt(b * b - 4 * a * c);
    if (!(a > 0) || std::isnan(root)) return {nan, nan};
    const long double tLow = (-b - root) / (2 * a), tHigh = (-b + root) / (2 * a);
    // Larger t is larger east while the line runs east. A line running north
    // or south (east change lost in rounding: sin 180 is not exactly 0) takes
    // the limit from the east side, the crossing farther along.
    const bool eastward = ue >= -1e-12L * std::fabs(un);
    const long double t1 = eastward ? tHigh : tLow;
    const long double t2 = eastward ? tLow : tHigh;
    const geo::TLatLon p1 = geo::LocalNmToLatLon(reference, {s.north + t1 * un, s.east + t1 * ue});
    const geo::TLatLon p2 = geo::LocalNmToLatLon(reference, {s.north + t2 * un, s.east + t2 * ue});

    const long double b1 = geo::InitialBearing(start.lat, start.lon, p1.lat, p1.lon);
    return std::fabs(b1 - courseMagDeg) > std::fabs(variationDeg) + 5 ? p2 : p1;
}

} // namespace procedures
