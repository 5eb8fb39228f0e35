#pragma once
// The ground-proximity envelopes: pure functions of radio altitude (ft)
// against vertical speed and closure rate (ft/min), speeds (kt), the highest
// radio altitude (ft) and the glideslope deviation (dots, fly-up negative).
// Each bound is strict or inclusive exactly as written below; a value that is
// not a number satisfies no bound.

namespace cycle {

// Sink rate: RA <= 0.61 |VS| - 600 and RA > 0.4436.. |VS| - 655.45..
bool GpwsMode1SinkRate(long double radioAltitudeFt, long double verticalSpeedFpm);
// Pull up: RA < 0.4436.. |VS| - 655.45..
bool GpwsMode1PullUp(long double radioAltitudeFt, long double verticalSpeedFpm);

// Top of the closure-rate envelope (ft): 1650 up to 220 kt, 2450 from 310 kt,
// linear between.
long double GpwsMode2UpperLimit(long double groundSpeedKt);
// Excessive closure, flaps not in landing configuration; R signed or not, only
// its magnitude counts. `limitFt` caps the envelope from |R| = 9500 up.
bool GpwsMode2A(long double limitFt, long double radioAltitudeFt, long double closureRateFpm);
// Excessive closure with landing flaps. `closureRateFpm` positive while the
// radio altitude decreases: 2000 <= R <= 3000 on the sloped line, then up to
// 800 ft for R up to 10000; a rising radio altitude never alerts.
bool GpwsMode2LandingFlaps(long double radioAltitudeFt, long double closureRateFpm);

// Altitude lost since the highest radio altitude, after take-off.
bool GpwsMode3(long double radioAltitudeFt, long double highestRadioAltitudeFt);

// Top of the terrain-clearance envelope (ft): 500 up to 190 kt, 1000 from
// 250 kt, linear between.
long double GpwsMode4UpperLimit(long double groundSpeedKt);
bool GpwsMode4TooLowGear(long double radioAltitudeFt, long double iasKt);
bool GpwsMode4TooLowFlaps(long double radioAltitudeFt, long double iasKt);
bool GpwsMode4TooLowTerrain(long double radioAltitudeFt, long double highestRadioAltitudeFt);

// Below the glideslope by `deviationDots` (signed, below the beam negative).
bool GpwsMode5Glideslope(long double radioAltitudeFt, long double deviationDots);

} // namespace cycle
