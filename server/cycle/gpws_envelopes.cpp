/*
 * Tests whether a flight state lies inside each ground-proximity envelope, using straight-line
 * height limits over ranges of speed, sink, closure, height loss or deviation. The functions keep
 * no state and do not call for an alert by themselves: the caller adds the gear, flap, phase and
 * minimum-height conditions.
 */
#include "server/cycle/gpws_envelopes.h"

#include <cmath>

namespace cycle {

namespace {

// The pull-up line of mode 1, shared by its two envelopes.
long double pullUpLine(long double verticalSpeedFpm)
{
    return 0.443636363636L * std::fabs(verticalSpeedFpm) - 655.4545454545L;
}

// The line both mode 4 speed envelopes follow between their speed bounds.
long double mode4SpeedLine(long double iasKt)
{
    return 8.33333333L * iasKt - 1083.333333333L;
}

} // namespace

bool GpwsMode1SinkRate(long double radioAltitudeFt, long double verticalSpeedFpm)
{
    // At -2000 ft/min the band runs from about 231.8 ft, exclusive, up to 620 ft: 400 ft is sink
    // rate, 200 ft is pull up.
    return radioAltitudeFt <= 0.61L * std::fabs(verticalSpeedFpm) - 600 &&
           radioAltitudeFt > pullUpLine(verticalSpeedFpm);
}

bool GpwsMode1PullUp(long double radioAltitudeFt, long double verticalSpeedFpm)
{
    return radioAltitudeFt < pullUpLine(verticalSpeedFpm);
}

long double GpwsMode2UpperLimit(long double groundSpeedKt)
{
    if (groundSpeedKt <= 220) return 1650;
    if (groundSpeedKt >= 310) return 2450;
    // 265 kt, halfway, gives about 2050 ft.
    return 8.888888888L * groundSpeedKt - 305.555555555L;
}

bool GpwsMode2A(long double limitFt, long double radioAltitudeFt, long double closureRateFpm)
{
    const long double r = std::fabs(closureRateFpm);
    const long double ra = radioAltitudeFt;
    // From 2500 to 3500 the first two ranges overlap and the higher line decides: at 3000 they
    // give about 843 and 1150 ft, so 1150 ft counts.
    return (r >= 2000 && r < 3500 && ra <= 0.813333333L * r - 1596.66666666L) ||
           (r >= 2500 && r < 9500 && ra <= 0.2L * r + 550) || (r >= 9500 && ra <= limitFt);
}

bool GpwsMode2LandingFlaps(long double radioAltitudeFt, long double closureRateFpm)
{
    // Kept signed so that a negative rate falls in neither range.
    const long double r = closureRateFpm;
    const long double ra = radioAltitudeFt;
    return (r >= 2000 && r <= 3000 && ra <= 0.813333333L * std::fabs(r) - 1596.66666666L) ||
           (r > 3000 && r <= 10000 && ra <= 800);
}

bool GpwsMode3(long double radioAltitudeFt, long double highestRadioAltitudeFt)
{
    const long double loss = highestRadioAltitudeFt - radioAltitudeFt;
    // A loss of 50 ft alerts up to 470.5 ft. Below a loss of about 9 ft the line is negative, so
    // no height above ground alerts.
    return (loss < 140 && radioAltitudeFt <= 11.47L * loss - 103) ||
           (loss >= 140 && radioAltitudeFt <= 1500);
}

long double GpwsMode4UpperLimit(long double groundSpeedKt)
{
    if (groundSpeedKt <= 190) return 500;
    if (groundSpeedKt >= 250) return 1000;
    return 8.3333333333L * groundSpeedKt - 1083.333333L;
}

bool GpwsMode4TooLowGear(long double radioAltitudeFt, long double iasKt)
{
    const long double ra = radioAltitudeFt;
    // The line meets both flat parts, 500 ft at 190 kt and 1000 ft at 250 kt.
    return (iasKt < 190 && ra <= 500) ||
           (iasKt >= 190 && iasKt <= 250 && ra <= mode4SpeedLine(iasKt)) ||
           (iasKt > 250 && ra <= 1000);
}

bool GpwsMode4TooLowFlaps(long double radioAltitudeFt, long double iasKt)
{
    const long double ra = radioAltitudeFt;
    // At 159 kt the line starts near 241.7 ft, slightly under the flat 245 ft.
    return (iasKt < 159 && ra <= 245) ||
           (iasKt >= 159 && iasKt <= 250 && ra <= mode4SpeedLine(iasKt)) ||
           (iasKt > 250 && ra <= 1000);
}

bool GpwsMode4TooLowTerrain(long double radioAltitudeFt, long double highestRadioAltitudeFt)
{
    const long double h = highestRadioAltitudeFt;
    // A highest of 1200 ft gives a limit of 899.75 ft.
    return (h < 1333 && radioAltitudeFt <= 0.75L * h - 0.25L) ||
           (h >= 1333 && radioAltitudeFt <= 1000);
}

bool GpwsMode5Glideslope(long double radioAltitudeFt, long double deviationDots)
{
    const long double d = std::fabs(deviationDots);
    // The range test uses the magnitude but the line the signed value, so the sign must be kept:
    // -2 dots gives about 510.6 ft, +2 only about 134 ft.
    return (d >= 1.3L && d <= 3 && radioAltitudeFt <= -94.118L * deviationDots + 322.35L) ||
           (d > 3 && radioAltitudeFt <= 1000);
}

} // namespace cycle
