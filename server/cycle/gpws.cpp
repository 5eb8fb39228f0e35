/*
 * Picks the radio-altitude call-out and the ground-proximity alert of a pass and leaves them in
 * the cycle state. Later tests overwrite earlier ones, so code order is priority: minimum beats
 * hundred above, which beats the bands; terrain flags beat modes 3, 2, 1, 4 and 5, in that order.
 * The highest radio altitude kept by one function gates modes 3 and 4 in another, and the last
 * radio altitude and tick carry over between passes for the closure rate of mode 2.
 */
#include "server/cycle/gpws.h"

#include "server/cycle/gpws_envelopes.h"
#include "server/model/flight_phase_names.h"

#include <array>
#include <cstdint>

namespace cycle {

namespace {

struct CalloutBand
{
    long double lowFt;
    long double highFt;
    std::int32_t value;
};

// In order: where two bands meet, the later one wins.
constexpr std::array<CalloutBand, 13> RadioAltitudeBands{{
    {2500, 2525, 2500},
    {2000, 2025, 2000},
    {1000, 1025, 1000},
    {500, 525, 500},
    {400, 425, 400},
    {300, 325, 300},
    {200, 225, 200},
    {100, 125, 100},
    {45, 55, 50},
    {35, 45, 40},
    {25, 35, 30},
    {15, 25, 20},
    {5, 15, 10},
}};

constexpr std::int32_t RetardBandValue = 20;
constexpr std::int32_t HundredAbove = -100;
constexpr std::int32_t Minimum = -200;

bool within(long double v, long double low, long double high)
{
    return v >= low && v <= high;
}

// FlapConfig of FULL: the landing-flap closure envelope, and no too-low-flaps
// test.
constexpr std::int32_t FlapsFull = 5;

} // namespace

void selectCallout(model::Fmgs& fmgs)
{
    cycle::State& c = fmgs.cycle;
    if (c.CalloutCycleActive) return;
    const std::string& phase = c.FlightPhase;
    if (phase.empty() || phase == phase::Takeoff || phase == phase::Climb) return;

    const long double ra = fmgs.core.RadioAltitude;
    // Cleared before the search, so a height outside all bands yields 0 and not the last pass's
    // value.
    c.CalloutValue = 0;
    for (const CalloutBand& band : RadioAltitudeBands) {
        if (!within(ra, band.lowFt, band.highFt)) continue;
        c.CalloutValue = band.value;
        // Set even if a later band takes the value: at exactly 15 ft the call-out becomes 10, yet
        // RetardPending is set.
        if (band.value == RetardBandValue) c.RetardPending = true;
    }
    // "NO DH" and no entry put both bands below the ground.
    const long double dh = fmgs.fpln.ActivePerf.dhFt;
    // With a decision height of 200, 298 to 310 ft gives HundredAbove and 198 to 210 ft Minimum.
    // At 305 ft this replaces the 300 already chosen.
    if (within(ra, dh + 98, dh + 110)) c.CalloutValue = HundredAbove;
    if (within(ra, dh - 2, dh + 10)) c.CalloutValue = Minimum;
}

void keepHighestRadioAltitude(model::Fmgs& fmgs)
{
    long double& highest = fmgs.cycle.GpwsMaxRadioAltitude;
    if (fmgs.core.RadioAltitude > highest) highest = fmgs.core.RadioAltitude;
}

void evaluateGpwsModes(model::Fmgs& fmgs)
{
    cycle::State& c = fmgs.cycle;
    if (c.AlertCycleActive) return;
    const core::State& k = fmgs.core;
    const long double ra = k.RadioAltitude;
    const long double highest = c.GpwsMaxRadioAltitude;
    std::int32_t state = 0;
    std::int32_t variant = 0;
    // A raw deviation of -64 gives -2 dots. The mode 5 condition compares the raw value with -1.3,
    // while the envelope receives the dots.
    const long double deviationDots = static_cast<long double>(k.GsDeviation) / 128 * 4;

    // Mode 5: a needle of -1 is within the beam whatever the envelope says.
    if (k.Nav1CodeBit6 == 1 && k.GearDown && k.GsDeviation < -1.3L && within(ra, 30, 1000) &&
        GpwsMode5Glideslope(ra, deviationDots)) {
        state = 5;
        variant = 0;
    }
    // Mode 4.
    if (within(ra, 30, 1000)) {
        // Needs a highest radio altitude of 700 ft, so a gear still down or just retracted after
        // take-off does not alert at once.
        if (highest >= 700 && !k.GearDown && GpwsMode4TooLowGear(ra, k.Ias)) {
            state = 4;
            variant = 0;
        }
        if (c.FlightPhase != phase::Takeoff && k.GearDown && k.FlapConfig < FlapsFull &&
            GpwsMode4TooLowFlaps(ra, k.Ias)) {
            state = 4;
            variant = 1;
        }
        if (highest >= 100 && highest < 2450 && ra <= GpwsMode4UpperLimit(k.GroundSpeed) &&
            GpwsMode4TooLowTerrain(ra, highest)) {
            state = 4;
            variant = 2;
        }
    }
    // Mode 1.
    if (ra > 10 && ra < 2450 && k.VerticalSpeed <= -1000) {
        if (GpwsMode1SinkRate(ra, k.VerticalSpeed)) {
            state = 1;
            variant = 0;
        } else if (GpwsMode1PullUp(ra, k.VerticalSpeed)) {
            state = 1;
            variant = 1;
        }
    }
    // Mode 2. The tick difference is taken modulo 2^32, so a wrap of the
    // count between two passes keeps the rate's sign.
    const long double upperLimit = GpwsMode2UpperLimit(k.GroundSpeed);
    const std::uint32_t elapsedMs = k.PassTick - c.PrevSampleTick;
    // An unchanged tick would divide by zero below.
    if (ra > 30 && ra < upperLimit && elapsedMs != 0) {
        // Negative while the ground comes closer: from 1000 to 990 ft in 200 ms is -3000 ft/min.
        const long double closureFpm =
            (ra - c.PrevRadioAltitude) * 60000 / static_cast<long double>(elapsedMs);
        // The landing-flap envelope expects closing as positive, hence the sign change. The other
        // uses only the magnitude, so the -2000 test below is what rejects a rising radio
        // altitude.
        const bool envelope = k.FlapConfig == FlapsFull ? GpwsMode2LandingFlaps(ra, -closureFpm)
                                                        : GpwsMode2A(upperLimit, ra, closureFpm);
        if (closureFpm <= -2000 && envelope) {
            state = 2;
            variant = 0;
        }
    }
    // Mode 3.
    if (highest < 1500 && ra >= 10 && GpwsMode3(ra, highest)) {
        state = 3;
        variant = 0;
    }
    // The overhead's push-buttons silence the basic modes, never terrain ahead.
    if ((k.GpwsSysOff && state <= 5) || (k.GpwsGsModeOff && state == 5)) state = 0;
    // Rising priority: a terrain warning replaces too low terrain, which replaces a caution.
    if (ra > 30) {
        if (k.TerrainCaution) state = 6;
        if (k.TooLowTerrain) state = 7;
        if (k.TerrainWarning) state = 8;
    }
    c.GpwsAlertState = state;
    // Not reset by silencing or by a terrain state, so it tells alerts apart only for states 1 and
    // 4.
    c.GpwsAlertVariant = variant;
    // An alert cycle returns before this point, so the first rate after it is averaged over the
    // whole gap.
    c.PrevRadioAltitude = ra;
    c.PrevSampleTick = k.PassTick;
}

} // namespace cycle
