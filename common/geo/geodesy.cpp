/*
 * Works distances, bearings, destinations and line crossings on a sphere, in long double
 * throughout. The degree forms turn their arguments into places and angles with ready trigonometry
 * and hand them to the forms taking those types, so the formulas stand once. Crossings of two
 * great circles are found with vectors normal to their planes, while the meeting of a course and a
 * DME circle is solved as a quadratic in a flat frame around the station. The one thing kept
 * between calls is the per-thread table of sines and cosines, which saves time and does not change
 * results.
 */
#include "common/geo/geodesy.h"

#include "common/geo/magnetic.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace geo {

namespace {

// For x beyond -1..1 the root is NaN and so is the result; distanceFrom relies on that to answer
// 0.
long double arcCos(long double x)
{
    return std::atan2(std::sqrt(1 - x * x), x);
}
long double arcSin(long double x)
{
    return std::atan2(x, std::sqrt(1 - x * x));
}

TVector3 scaled(TVector3 v, long double k)
{
    return {v.x * k, v.y * k, v.z * k};
}

} // namespace

TSinCos SinCos(long double radians)
{
    struct Entry
    {
        long double radians;
        TSinCos value;
        // Tells a filled slot from a fresh one, whose zero angle would otherwise match 0 and
        // answer a cosine of 0.
        bool used;
    };
    // One table per thread, so no lock is needed.
    thread_local std::array<Entry, 1024> recent{};
    // NaN equals nothing, itself included, so it could never be found again in the table and would
    // only push out a useful entry.
    if (std::isnan(radians)) return {std::sin(radians), std::cos(radians)};
    const double near = static_cast<double>(radians);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &near, sizeof bits);
    // The shift leaves the top 10 bits, 0..1023, and has to change together with the array's 1024
    // entries. Rounding to double only picks the slot. The full long double is compared below, so
    // two angles that land in one slot replace each other but never share a value.
    Entry& e = recent[(bits * 0x9E3779B97F4A7C15ull) >> 54];
    // == alone would take -0 for 0, whose sine differs in sign.
    if (!e.used || e.radians != radians || std::signbit(e.radians) != std::signbit(radians))
        e = {radians, {std::sin(radians), std::cos(radians)}, true};
    return e.value;
}

// Only the latitude needs its sine and cosine here, because the formulas use longitudes as
// differences or add to them.
TPlace PlaceOf(long double lat, long double lon)
{
    const long double latRad = degToRad(lat);
    const TSinCos t = SinCos(latRad);
    return {lat, lon, latRad, degToRad(lon), t.sin, t.cos};
}

TAngle CourseAngle(long double courseMagDeg, long double variationDeg)
{
    const long double rad = degToRad(courseMagDeg + variationDeg);
    return {rad, std::sin(rad), std::cos(rad)};
}

TAngle DistanceArc(long double distanceNm)
{
    // 60 NM gives 111 / 6371 = 0.017423 rad, or 0.998 degrees, where EarthRadiusNm would make it
    // exactly one degree.
    const long double rad = distanceNm * 1.85L / 6371;
    return {rad, std::sin(rad), std::cos(rad)};
}

namespace {

long double distanceFrom(const TPlace& a, const TPlace& b, long double cosDl)
{
    // The spherical law of cosines gives the arc in radians, and the radius turns it into NM: one
    // degree, 0.0174533 rad, is 60 NM.
    const long double d = EarthRadiusNm * arcCos(a.sinLat * b.sinLat + a.cosLat * b.cosLat * cosDl);
    return std::isnan(d) ? 0 : d;
}

// dl is to.lon - from.lon in radians.
long double bearingFrom(const TPlace& from, const TPlace& to, long double sinDl, long double cosDl)
{
    if (from.lat == to.lat && from.lon == to.lon) return 0;
    long double b = radToDeg(
        std::atan2(sinDl * to.cosLat, from.cosLat * to.sinLat - from.sinLat * to.cosLat * cosDl));
    if (std::isnan(b)) return 0;
    // atan2 answers within -180..180, so a westward bearing of -90 becomes 270 here. NaN has to be
    // gone by now, as it would pass both loops unchanged.
    while (b < 0)
        b += 360;
    // ">=": a tiny negative angle plus 360 rounds to 360 itself.
    while (b >= 360)
        b -= 360;
    return b;
}

} // namespace

long double GreatCircleDistance(const TPlace& a, const TPlace& b)
{
    return distanceFrom(a, b, std::cos(a.lonRad - b.lonRad));
}

long double InitialBearing(const TPlace& from, const TPlace& to)
{
    const long double dl = to.lonRad - from.lonRad;
    return bearingFrom(from, to, std::sin(dl), std::cos(dl));
}

TDistanceBearing DistanceAndBearing(const TPlace& from, const TPlace& to)
{
    // The distance's difference is the bearing's negated; the cosine is even.
    const long double dl = to.lonRad - from.lonRad;
    const long double cosDl = std::cos(dl);
    return {distanceFrom(from, to, cosDl), bearingFrom(from, to, std::sin(dl), cosDl)};
}

long double GreatCircleDistance(long double lat1, long double lon1, long double lat2,
                                long double lon2)
{
    return GreatCircleDistance(PlaceOf(lat1, lon1), PlaceOf(lat2, lon2));
}

long double InitialBearing(long double lat1, long double lon1, long double lat2, long double lon2)
{
    // The same test as in bearingFrom, made early so that equal points cost no trigonometry.
    if (lat1 == lat2 && lon1 == lon2) return 0;
    return InitialBearing(PlaceOf(lat1, lon1), PlaceOf(lat2, lon2));
}

// The latitude comes first because the longitude step uses its sine. From the equator on course 90
// the latitude stays 0 and the longitude grows by the arc itself.
TLatLon DestinationPoint(const TPlace& from, const TAngle& course, const TAngle& arc)
{
    const long double p2 = arcSin(from.sinLat * arc.cos + from.cosLat * arc.sin * course.cos);
    const long double l2 = from.lonRad + std::atan2(course.sin * arc.sin * from.cosLat,
                                                    arc.cos - from.sinLat * std::sin(p2));
    return {radToDeg(p2), radToDeg(l2)};
}

TLatLon SafeDestinationPoint(const TPlace& from, const TAngle& course, const TAngle& arc)
{
    const TLatLon p = DestinationPoint(from, course, arc);
    // The default TLatLon is 0, 0, so a good coordinate is dropped along with a bad one.
    if (std::isnan(p.lat) || std::isnan(p.lon)) return {};
    return p;
}

TLatLon DestinationPoint(long double lat, long double lon, long double courseMagDeg,
                         long double distanceNm, long double variationDeg)
{
    return DestinationPoint(PlaceOf(lat, lon), CourseAngle(courseMagDeg, variationDeg),
                            DistanceArc(distanceNm));
}

TLatLon SafeDestinationPoint(long double lat, long double lon, long double courseMagDeg,
                             long double distanceNm, long double variationDeg)
{
    return SafeDestinationPoint(PlaceOf(lat, lon), CourseAngle(courseMagDeg, variationDeg),
                                DistanceArc(distanceNm));
}

TLocalNm LatLonToLocalNm(TLatLon origin, TLatLon point)
{
    // With the origin at 60 north, a point one degree further east lies 60 * 0.5 = 30 NM east.
    return {(degToRad(point.lat) - degToRad(origin.lat)) * EarthRadiusNm,
            EarthRadiusNm * std::cos(degToRad(origin.lat)) *
                (degToRad(point.lon) - degToRad(origin.lon))};
}

TLatLon LocalNmToLatLon(TLatLon origin, TLocalNm offset)
{
    const long double lat = degToRad(origin.lat) + offset.north / EarthRadiusNm;
    // Divides by the cosine of the origin's latitude, the factor LatLonToLocalNm multiplied by.
    // Using the new point's latitude would break the round trip.
    const long double lon =
        degToRad(origin.lon) + offset.east / (EarthRadiusNm * std::cos(degToRad(origin.lat)));
    return {radToDeg(lat), radToDeg(lon)};
}

TVector3 GreatCircleNormal(long double lat1, long double lon1, long double lat2, long double lon2)
{
    const long double sumHalf = (lon1 + lon2) / 2, diffHalf = (lon1 - lon2) / 2;
    // Taking the sine of a small difference keeps its digits, where subtracting two nearly equal
    // products would lose them. Swapping the two points reverses the normal.
    const long double sd = std::sin(lat1 - lat2), ss = std::sin(lat1 + lat2);
    return {
        sd * std::sin(sumHalf) * std::cos(diffHalf) - ss * std::cos(sumHalf) * std::sin(diffHalf),
        sd * std::cos(sumHalf) * std::cos(diffHalf) + ss * std::sin(sumHalf) * std::sin(diffHalf),
        std::cos(lat1) * std::cos(lat2) * std::sin(lon1 - lon2)};
}

TVector3 CrossProduct(TVector3 a, TVector3 b)
{
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

long double VectorNorm(TVector3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TLatLon VectorToLatLon(TVector3 v)
{
    // The minus undoes the negated y of these vectors: (0, -1, 0) is longitude 90 east. Both
    // angles come from ratios, so the length does not matter.
    return {std::atan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)), std::atan2(-v.y, v.x)};
}

std::optional<TLatLon> GreatCircleCrossing(TLatLon p1, TLatLon q1, TLatLon p2, TLatLon q2)
{
    // Both normals need length 1. Otherwise the norm tested below would also shrink when a line's
    // two points are close together, and sound crossings would fall under the limit.
    auto unitNormal = [](TLatLon p, TLatLon q) {
        TVector3 n =
            GreatCircleNormal(degToRad(p.lat), degToRad(p.lon), degToRad(q.lat), degToRad(q.lon));
        return scaled(n, 1 / VectorNorm(n));
    };
    const TVector3 c = CrossProduct(unitNormal(p1, q1), unitNormal(p2, q2));
    // The norm is the sine of the angle between the circles: below this they
    // are one circle as far as the arithmetic can tell, and the direction of c
    // is noise (or, for a degenerate line, NaN).
    const long double norm = VectorNorm(c);
    // Written as a negated ">" so that a NaN norm is refused too; "<=" would let it through.
    if (!(norm > 1e-12L)) return std::nullopt;
    const TLatLon r = VectorToLatLon(c);
    return TLatLon{radToDeg(r.lat), radToDeg(r.lon)};
}

TLatLon Antipode(TLatLon p)
{
    // remainder picks the nearest whole turn: longitude 10 gives 190 and then -170.
    return {-p.lat, std::remainder(p.lon + 180, 360.0L)};
}

std::optional<TLatLon> CourseDmeIntercept(TLatLon station, TLatLon start, int courseMagDeg,
                                          long double dmeDistanceNm)
{
    const TLocalNm c = LatLonToLocalNm(station, start);
    // The 150 NM only set the direction and the scale of t. Since t may exceed 1, a circle farther
    // away is still met.
    const TLocalNm d =
        LatLonToLocalNm(station, DestinationPoint(start.lat, start.lon, courseMagDeg, 150,
                                                  MagneticVariation(start.lat, start.lon)));
    // The line C + t (D - C), t >= 0 ahead of the start, against
    // east^2 + north^2 = r^2. The parametric form also serves lines running
    // exactly north-south, which the slope form cannot.
    const long double ue = d.east - c.east, un = d.north - c.north;
    const long double a = ue * ue + un * un;
    const long double b = 2 * (c.east * ue + c.north * un);
    const long double k = c.east * c.east + c.north * c.north - dmeDistanceNm * dmeDistanceNm;
    const long double disc = b * b - 4 * a * k;
    // The negated tests also catch NaN. A zero a would divide by zero below, and a negative disc
    // means the line misses the circle; a tangent line, with disc 0, counts as a hit.
    if (!(a > 0) || !(disc >= 0)) return std::nullopt;
    const long double root = std::sqrt(disc);
    const long double tNear = (-b - root) / (2 * a), tFar = (-b + root) / (2 * a);
    long double t;
    // a is positive, so tNear is the smaller root. With a 10 NM circle and a northbound course, a
    // start 20 NM south meets it after 10 NM at tNear. A start 5 NM south is inside, has tNear
    // behind it and meets the circle after 15 NM at tFar.
    if (tNear >= 0)
        t = tNear;
    else if (tFar >= 0)
        t = tFar;
    else
        return std::nullopt;
    const TLatLon p = LocalNmToLatLon(station, {c.north + t * un, c.east + t * ue});
    if (!std::isfinite(p.lat) || !std::isfinite(p.lon)) return std::nullopt;
    return p;
}

} // namespace geo
