#pragma once
// The intercept of a direct-to radial: where the present track crosses the
// radial of the fix, and whether the aircraft can join it there. The DIR TO
// insertion and every guidance pass ask the same question, so they never
// disagree about a radial.

#include "common/geo/geodesy.h"

#include <optional>

namespace fpln {

// Length (NM) of the second point of each line whose great circles cross at
// a radial intercept.
inline constexpr long double InterceptLineNm = 50;

// Where the ahead test looks from towards the fix: the aircraft for an
// outbound radial, the intercept point for an inbound one.
enum class AheadFrom { Aircraft, Intercept };

struct RadialIntercept
{
    geo::TLatLon point; // degrees, the crossing nearer the aircraft
    bool interceptable = false;
};

struct InterceptInputs
{
    geo::TLatLon aircraft;
    long double heading = 0; // magnetic
    long double drift = 0;   // heading minus track
    long double magVar = 0;  // east positive
    geo::TLatLon fix;
    long double radial = 0; // magnetic
};

// Bearings from the geodesy are true: the heading is made true and the
// bearing from the fix magnetic before they are compared, each difference
// wrapped into -180..180. nullopt when the track lies on the radial's own
// great circle (no single crossing) or a value is not a number.
std::optional<RadialIntercept> interceptRadial(const InterceptInputs& in, AheadFrom from);

// The far end of an outbound radial line drawn from the intercept point.
geo::TLatLon outboundLineEnd(geo::TLatLon intercept, long double radial, long double magVar);

// The difference a - b of two angles (degrees), brought into (-180, 180].
long double angleDifference(long double a, long double b);

} // namespace fpln
