#pragma once
// Spherical geodesy shared by every program. Angles in degrees (north and east
// positive) unless a name says radians; distances in nautical miles; courses
// clockwise from north. All reals are long double (80-bit on x86).
// Pure functions: no state, no globals.

#include <optional>

namespace geo {

struct TLatLon
{
    long double lat = 0; // degrees (radians where a function says so)
    long double lon = 0;
};

struct TLocalNm
{
    long double north = 0; // NM
    long double east = 0;  // NM
};

struct TVector3
{
    long double x = 0;
    long double y = 0;
    long double z = 0;
};

inline constexpr long double Pi = 3.1415926535897932385L;
// One NM per minute of arc.
inline constexpr long double EarthRadiusNm = 10800.0L / Pi;

inline constexpr long double degToRad(long double deg)
{
    return deg * 2 * Pi / 360;
}
inline constexpr long double radToDeg(long double rad)
{
    return rad * 360 / (2 * Pi);
}

// Great-circle distance (NM) on the sphere of EarthRadiusNm. A result that is
// not a number (coincident points where rounding takes the cosine past 1, or
// NaN inputs) is 0.
long double GreatCircleDistance(long double lat1, long double lon1, long double lat2,
                                long double lon2);

// Initial true bearing from point 1 to point 2, in [0, 360). Coincident points
// and NaN inputs give 0.
long double InitialBearing(long double lat1, long double lon1, long double lat2, long double lon2);

// The point reached from (lat, lon) after distanceNm along the magnetic course
// courseMagDeg, made true by adding variationDeg (east positive; pass 0 for a
// true course). This one works on a 6371 km sphere with 1.85 km per NM, so it
// lands about 0.18 % short of GreatCircleDistance's NM. The longitude is not
// brought back into -180..180.
TLatLon DestinationPoint(long double lat, long double lon, long double courseMagDeg,
                         long double distanceNm, long double variationDeg);
// DestinationPoint for the map worker: when either coordinate of the result
// is not a number, both are 0. (GreatCircleDistance and InitialBearing already
// give 0 for such results and serve the worker as they are.)
TLatLon SafeDestinationPoint(long double lat, long double lon, long double courseMagDeg,
                             long double distanceNm, long double variationDeg);

// A place with its trigonometry worked once, for the many distances,
// bearings and destinations a map run measures from one place. The forms
// below taking places give exactly the results of the degree forms above.
struct TPlace
{
    long double lat = 0; // degrees, as given
    long double lon = 0;
    long double latRad = 0;
    long double lonRad = 0;
    long double sinLat = 0;
    long double cosLat = 0;
};
TPlace PlaceOf(long double lat, long double lon);
inline TPlace PlaceOf(TLatLon p)
{
    return PlaceOf(p.lat, p.lon);
}

// std::sin and std::cos of `radians`, exactly. A long-double sine of an angle
// past 45 degrees takes the C library's slow exact reduction, and a display's
// map run projects the same few hundred points several times a second: each
// thread keeps recent results by angle.
struct TSinCos
{
    long double sin = 0;
    long double cos = 0;
};
TSinCos SinCos(long double radians);

// An angle in radians with its sine and cosine.
struct TAngle
{
    long double rad = 0;
    long double sin = 0;
    long double cos = 0;
};
// DestinationPoint's course, courseMagDeg + variationDeg, and its arc for
// distanceNm.
TAngle CourseAngle(long double courseMagDeg, long double variationDeg);
TAngle DistanceArc(long double distanceNm);

long double GreatCircleDistance(const TPlace& a, const TPlace& b);
long double InitialBearing(const TPlace& from, const TPlace& to);
struct TDistanceBearing
{
    long double distanceNm = 0;
    long double bearingDeg = 0;
};
// Both at once, sharing the trigonometry of the longitude difference.
TDistanceBearing DistanceAndBearing(const TPlace& from, const TPlace& to);
TLatLon DestinationPoint(const TPlace& from, const TAngle& course, const TAngle& arc);
TLatLon SafeDestinationPoint(const TPlace& from, const TAngle& course, const TAngle& arc);

// Flat frame around `origin`: 60 NM per degree north, east scaled by the
// cosine of the origin's latitude. LocalNmToLatLon inverts it exactly.
TLocalNm LatLonToLocalNm(TLatLon origin, TLatLon point);
TLatLon LocalNmToLatLon(TLatLon origin, TLocalNm offset);

// Great-circle crossings. Points are radians; a point (lat, lon) has the vector
// (cos lat cos lon, -cos lat sin lon, sin lat).
// Normal A x B of the great circle through two points, not normalised, in a
// form that stays accurate for close points. Equal points give the zero vector.
TVector3 GreatCircleNormal(long double lat1Rad, long double lon1Rad, long double lat2Rad,
                           long double lon2Rad);
TVector3 CrossProduct(TVector3 a, TVector3 b);
long double VectorNorm(TVector3 v);
// (lat, lon) in radians of the point the vector points at (any length).
TLatLon VectorToLatLon(TVector3 v);

// The algorithm of the crossings, degrees in and out: the point along the cross
// product of the unit normals of the great circle through p1 and q1 and of the
// one through p2 and q2. It is one of the two antipodal crossings; the caller
// picks (see Antipode). nullopt when the circles coincide or a point is not a
// number.
std::optional<TLatLon> GreatCircleCrossing(TLatLon p1, TLatLon q1, TLatLon p2, TLatLon q2);
// The point diametrically opposite, degrees, longitude in -180..180.
TLatLon Antipode(TLatLon p);

// Where the line flown from `start` along the magnetic course courseMagDeg
// (made true with the variation at `start`) meets the circle of dmeDistanceNm
// around `station`, worked in the flat frame centred on the station. Of the two
// crossings, the one ahead of the start along the course; when both are ahead,
// the one reached first. nullopt when the line misses the circle, when both
// crossings lie behind, or for inputs that are not numbers.
std::optional<TLatLon> CourseDmeIntercept(TLatLon station, TLatLon start, int courseMagDeg,
                                          long double dmeDistanceNm);

} // namespace geo
