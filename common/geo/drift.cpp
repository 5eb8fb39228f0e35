/*
 * Takes the arcsine of sideways over ground speed, both in knots, and answers 0 where that is
 * undefined.
 */
#include "common/geo/drift.h"

#include <cmath>
#include <numbers>

namespace geo {

namespace {

// Feet per second to knots.
constexpr long double kFeetPerSecondToKnots = 0.592483801L;

} // namespace

long double driftAngle(long double sideVelocityFtS, long double groundSpeedKt)
{
    if (groundSpeedKt == 0) return 0;
    const long double drift = std::asin(sideVelocityFtS * kFeetPerSecondToKnots / groundSpeedKt) *
                              180 / std::numbers::pi_v<long double>;
    // A ratio past 1 makes asin NaN: 100 ft/s at 50 kt gives 1.18.
    return std::isnan(drift) ? 0 : drift;
}

} // namespace geo
