/*
 * Steps the flight-warning phase forward from engine, speed and radio-altitude readings, then
 * picks the system display page from the phase just reached. Both steps share Phase6Elapsed: the
 * timer started on entering phase 6 leads to it being set, the phase step clears it outside phase
 * 6, and the page step reads it to show the cruise page.
 */
#include "server/cycle/fwc_phase.h"

namespace cycle {

namespace {

constexpr long double kRollSpeedKt = 80;
constexpr long double kPhase6RadioAltFt = 1500;
constexpr long double kPhase7RadioAltFt = 800;
constexpr long double kCruisePageAltitudeFt = 16000;

void advancePhase(model::Fmgs& fmgs, timing::Timer& phase6Timer)
{
    const core::State& s = fmgs.core;
    std::int32_t& phase = fmgs.cycle.EcamPhase;
    const long double mctN1 = s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1;
    const bool anyRunning = s.Eng1Running || s.Eng2Running;
    // Tested before the transitions, so the pass that goes from 6 to 7 still sees the flag and the
    // next one clears it.
    if (phase != 6) fmgs.cycle.Phase6Elapsed = false;
    // The tests stand in ascending order so that each sees the result of the one before. From
    // phase 1 with an engine running, N1 at the MCT limit, 90 kt and LocApprArmInhibit set, one
    // pass ends in 4.
    if (phase == 1 && anyRunning) phase = 2;
    if (phase == 2 && (s.N1Left >= mctN1 || s.N1Right >= mctN1)) phase = 3;
    if (phase == 3 && s.Ias >= kRollSpeedKt) phase = 4;
    if (phase == 4 && !s.LocApprArmInhibit) phase = 5;
    if (phase == 5 && s.RadioAltitude >= kPhase6RadioAltFt) {
        phase = 6;
        phase6Timer.start();
    }
    // The exit height lies below the 1500 ft entry, so phase 6 cannot begin and end in one pass.
    if (phase == 6 && s.RadioAltitude <= kPhase7RadioAltFt) phase = 7;
    if (phase == 7 && s.LocApprArmInhibit) phase = 8;
    if (phase == 8 && s.Ias <= kRollSpeedKt) phase = 9;
    if (phase == 9 && !anyRunning) phase = 1;
}

void choosePage(model::Fmgs& fmgs, bool fctlPageRunning)
{
    core::State& s = fmgs.core;
    State& c = fmgs.cycle;
    const std::int32_t phase = c.EcamPhase;
    const long double mctN1 = s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1;
    const bool high = s.Altitude > kCruisePageAltitudeFt;
    if (phase == 1) {
        c.SdPage = "DOOR";
    } else if (phase == 2) {
        c.SdPage = fctlPageRunning ? "F/CTL" : "WHEEL";
    } else if ((phase >= 3 && phase <= 6) || (phase == 7 && (s.GearUp || high))) {
        c.SdPage = "ENGINE";
        // Cruise replaces the engine page once the timer has elapsed, or earlier in phase 6 with
        // flaps at 0 and both N1 below the MCT limit.
        if (c.Phase6Elapsed ||
            (phase == 6 && s.FlapConfig == 0 && s.N1Left < mctN1 && s.N1Right < mctN1))
            c.SdPage = "CRUISE";
    } else if (phase == 7 && s.GearDown) {
        c.SdPage = "WHEEL";
    } else if (phase == 8 || phase == 9) {
        c.SdPage = "WHEEL";
    }
    // Phase 7 with the gear in transit below 16000 ft keeps the page.
    if (s.ApuStartSwitch && !s.ApuAvailable) c.SdPage = "APU";
    if (!s.ApuStartSwitch) s.ApuAvailable = false;
    if (s.EngStartSwitch || s.EngStartLatch) c.SdPage = "ENGINE";
}

} // namespace

void updateFwcPhase(model::Fmgs& fmgs, timing::Timer& phase6Timer, bool fctlPageRunning)
{
    advancePhase(fmgs, phase6Timer);
    if (fmgs.cycle.SdPageAuto) choosePage(fmgs, fctlPageRunning);
}

} // namespace cycle
