// The four knobs of the FCU: speed/Mach, heading/track, altitude and V/S.

#include "common/geo/geodesy.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"

#include <algorithm>

namespace cycle {

using model::ApMachOffset;
using model::ApSpeedOffset;
using model::ApVsOffset;
using simlink::low16;
using simlink::readNow;
using simlink::writeNow;

namespace {

constexpr std::int32_t AltitudeLimitFt = 45000;
constexpr long double StepClimbDistanceNm = 200;

// Into 0 .. 360, once each way.
long double normalised(long double degrees)
{
    // One turn is taken off or added, no more: 370 gives 10 and -5 gives 355, but 725 gives 365.
    if (degrees >= 360) return degrees - 360;
    if (degrees < 0) return degrees + 360;
    return degrees;
}

long double roundedLimit(long double limit)
{
    return static_cast<long double>(text::roundHalfEven(limit));
}

} // namespace

// Sums the legs beyond the active waypoint; the way still to fly to that waypoint is not included.
// With active 2 and last 5 it adds legs 2-3, 3-4 and 4-5. An active index below 0 starts at the
// first leg, a last index beyond the plan is cut to its end, and an empty plan gives 0.
long double RemainingFplnDistance(const std::vector<plan::TFPLN>& plan, std::int32_t active,
                                  std::int32_t last)
{
    long double sum = 0;
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{active} + 1, 1);
    const std::int64_t end = std::min<std::int64_t>(last, std::int64_t(plan.size()) - 1);
    for (std::int64_t i = first; i <= end; ++i) {
        const plan::TFPLN& from = plan[static_cast<std::size_t>(i - 1)];
        const plan::TFPLN& to = plan[static_cast<std::size_t>(i)];
        sum += geo::GreatCircleDistance(from.Lat, from.Lon, to.Lat, to.Lon);
    }
    return sum;
}

// --- Speed ----------------------------------------------------------------

void FcuPanel::pushSpeedKnob()
{
    State& c = fmgs_.cycle;
    if (c.FlightPhase == phase::ToyMode) return;
    c.SpdManagedDot = true;
    c.SpdSelected = false;
    speedTimer_.stop();
    c.SpeedTarget = c.ManagedSpeed;
}

void FcuPanel::pullSpeedKnob()
{
    State& c = fmgs_.cycle;
    c.SpdManagedDot = false;
    c.SpdSelected = true;
    if (!c.MachMode) {
        fmgs_.core.ApSpeedTarget = c.FcuSpeedWindow;
        c.SpeedTarget = c.FcuSpeedWindow;
    } else {
        fmgs_.core.ApMachTarget = c.FcuMachWindow;
    }
    speedTimer_.stop();
}

void FcuPanel::stepSpeed(int direction)
{
    State& c = fmgs_.cycle;
    core::State& s = fmgs_.core;
    const bool running = speedTimer_.enabled();
    if (!c.MachMode) {
        // The first step after a pause starts from a known value, later ones count on from the
        // window. With 250 kt selected, one step up gives 251; in managed speed the first step
        // only shows the present airspeed, whatever its direction.
        if (!c.SpdSelected && !running)
            c.FcuSpeedWindow = s.Ias; // the first press shows the present speed
        else if (!running)
            c.FcuSpeedWindow = s.ApSpeedTarget + direction;
        else
            c.FcuSpeedWindow += direction;
        if (direction < 0 && c.FcuSpeedWindow < 0) c.FcuSpeedWindow = 0;
        speedTimer_.restart();
        // The upper limit is applied first, so the lower one wins should the two cross.
        c.FcuSpeedWindow = std::min(c.FcuSpeedWindow, roundedLimit(c.SpeedUpperLimit));
        c.FcuSpeedWindow = std::max(c.FcuSpeedWindow, roundedLimit(c.SpeedLowerLimit));
        // While the speed is managed a step changes just the window, a preselection that
        // pullSpeedKnob takes over or speedTimeout drops.
        if (c.SpdSelected) {
            c.SpeedTarget = c.FcuSpeedWindow;
            writeNow<std::uint16_t>(link_, model::FcuSpeedWordOffset,
                                    low16(text::roundHalfEven32(c.FcuSpeedWindow)));
        }
        return;
    }

    const long double step = 0.01L * direction;
    if (!running) {
        std::uint32_t raw = 0;
        // The simulator holds Mach times 65536: a raw 51118 reads as 0.78, and one step up is
        // written back as 51773, with 79 in the FCU word below. If the read fails, the step counts
        // from the old window.
        if (readNow(link_, ApMachOffset, raw)) {
            s.ApMachTarget = raw / 65536.0L;
            c.FcuMachWindow = s.ApMachTarget;
            if (c.SpdSelected) c.FcuMachWindow += step;
        } else {
            c.FcuMachWindow += step;
        }
    } else {
        c.FcuMachWindow += step;
    }
    speedTimer_.restart();
    if (c.SpdSelected) {
        c.MachTarget = c.FcuMachWindow;
        writeNow<std::uint32_t>(
            link_, ApMachOffset,
            static_cast<std::uint32_t>(text::roundHalfEven(c.FcuMachWindow * 65536)));
        writeNow<std::uint16_t>(link_, model::FcuSpeedWordOffset,
                                low16(text::roundHalfEven32(c.FcuMachWindow * 100)));
        // Read after the Mach write, so SpeedTarget gets the simulator's speed word as it stands
        // then; a failed read keeps the old target.
        std::uint16_t knots = 0;
        if (readNow(link_, ApSpeedOffset, knots)) c.SpeedTarget = knots;
    }
}

void FcuPanel::speedTimeout()
{
    State& c = fmgs_.cycle;
    // A step in selected speed has already set the target, so what is dropped here is an unused
    // preselection.
    if (!c.MachMode)
        c.FcuSpeedWindow = c.SpeedTarget;
    else
        c.FcuMachWindow = c.MachTarget;
    speedTimer_.stop();
}

// --- Heading or track -----------------------------------------------------

void FcuPanel::pullHeadingKnob()
{
    State& c = fmgs_.cycle;
    // Coming from managed, a heading preselection is replaced by the autopilot's present target; a
    // track preselection is kept.
    if (c.HdgManaged) {
        c.HeadingTarget = fmgs_.core.ApHeadingTarget;
        c.FcuHdgWindow = c.HeadingTarget;
    }
    headingTimer_.stop();
    c.HdgSelected = true;
    c.HdgManagedDot = false;
    c.HdgManaged = false;
    c.FmaLateralArmed = mode::Hdg;
    c.FmaLateralActive.clear(); // the mode logic engages HDG on its next pass
    if (c.HdgVsMode)
        c.HeadingTarget = normalised(c.FcuHdgWindow);
    else
        c.TrackTarget = normalised(c.FcuTrkWindow);
}

void FcuPanel::pushHeadingKnob()
{
    State& c = fmgs_.cycle;
    if (c.FlightPhase == phase::ToyMode) return;
    headingTimer_.stop();
    c.FmaLateralArmed = mode::Nav;
    // At 30 ft or below NAV stays armed and the active mode is left alone. Above that NAV engages
    // at once and takes an armed CLB with it.
    if (fmgs_.core.RadioAltitude > 30) {
        c.FmaLateralActive = mode::Nav;
        c.FmaLateralArmed.clear();
        if (c.FmaVerticalArmed == mode::Clb) {
            c.FmaVerticalActive = mode::Clb;
            c.FmaVerticalArmed.clear();
        }
    }
    c.HdgSelected = false;
    c.HdgManagedDot = true;
    c.HdgManaged = true;
}

void FcuPanel::stepHeading(int direction)
{
    State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    const bool running = headingTimer_.enabled();
    long double& window = c.HdgVsMode ? c.FcuHdgWindow : c.FcuTrkWindow;
    // Track is formed as heading less drift: heading 90 with drift 5 shows 85.
    const long double drift = c.HdgVsMode ? 0 : c.DriftAngle;
    // A preselection with the autopilot on starts from the present value.
    if (c.Ap1Engaged && !c.HdgSelected && !running)
        window = s.Heading - drift;
    else if (c.Ap1Engaged && c.HdgSelected && !running)
        window = s.ApHeadingTarget - drift;
    else
        window += direction;
    // Wraps so that the window stays below 360: 359 up gives 0, 0 down gives 359.
    if (direction > 0 && window >= 360) window = 0;
    if (direction < 0 && window < 0) window = 359;
    if (c.HdgSelected) (c.HdgVsMode ? c.HeadingTarget : c.TrackTarget) = window;
    writeNow<std::int16_t>(link_, model::FcuHeadingWordOffset,
                           static_cast<std::int16_t>(low16(text::roundHalfEven32(window))));
    headingTimer_.restart();
}

void FcuPanel::headingTimeout()
{
    State& c = fmgs_.cycle;
    c.FcuHdgWindow = c.HeadingTarget;
    c.FcuTrkWindow = c.TrackTarget;
    headingTimer_.stop();
}

// --- Altitude -------------------------------------------------------------

void FcuPanel::stepAltitude(int direction)
{
    State& c = fmgs_.cycle;
    const std::int32_t step = altStepThousand_ ? 1000 : 100;
    const std::int32_t old = c.FcuAltWindow;
    // With 44900 shown, a step of 1000 up gives 45000; an outside value of 46000 stays at 46000.
    if (direction > 0) {
        // Only a step that crosses the limit is held at it: a higher value
        // set by outside hardware stays.
        c.FcuAltWindow = std::min(old + step, std::max(old, AltitudeLimitFt));
    } else {
        c.FcuAltWindow = std::max(old - step, 0);
    }
    // In cruise the target waits for a push or pull of the knob, where cruiseLevelChange compares
    // it with the cruise level.
    if (c.FlightPhase != phase::Crz) c.FcuAltTarget = c.FcuAltWindow;
    writeNow<std::uint16_t>(link_, model::FcuAltitudeWordOffset, low16(c.FcuAltWindow));
}

void FcuPanel::cruiseLevelChange()
{
    State& c = fmgs_.cycle;
    fpln::State& f = fmgs_.fpln;
    if (c.FlightPhase != phase::Crz) return;
    const auto last = static_cast<std::int32_t>(f.ActiveFpln.size()) - 1;
    // With 200 NM or less to the end of the plan the cruise level stays as it is; pushAltitudeKnob
    // can then turn a distance below 200 NM into an early descent.
    if (RemainingFplnDistance(f.ActiveFpln, f.ActiveFplnCursor.toIndex, last) <=
        StepClimbDistanceNm)
        return;
    const std::int64_t level = std::int64_t{f.ActiveInitA.CruiseFl} * 100;
    // With cruise level 350 and a target of 37000 ft the phase goes back to climb and the level
    // becomes 370. A lower target engages DES but leaves the phase in cruise; an equal one changes
    // nothing.
    if (c.FcuAltTarget > level) {
        c.FlightPhase = phase::Climb; // a step climb
        c.FmaVerticalActive = mode::Clb;
    } else if (c.FcuAltTarget < level) {
        c.FmaVerticalActive = mode::Des;
    } else {
        return;
    }
    f.ActiveInitA.CruiseFl = text::roundHalfEven32(c.FcuAltTarget / 100.0L);
}

void FcuPanel::pushAltitudeKnob()
{
    State& c = fmgs_.cycle;
    fpln::State& f = fmgs_.fpln;
    if (c.FlightPhase == phase::ToyMode) return;
    c.AltSelected = false;
    c.AltManagedDot = true;
    if (c.FmaVerticalActive == mode::Vs) c.FmaVerticalActive.clear();
    // Must precede cruiseLevelChange, which reads the target and not the window.
    c.FcuAltTarget = c.FcuAltWindow;
    cruiseLevelChange();
    // An armed DES engages in whatever phase this is; the phase itself changes only from cruise
    // with less than 200 NM to go.
    if (c.FmaVerticalArmed == mode::Des) {
        c.FmaVerticalActive = mode::Des;
        c.FmaVerticalArmed = mode::Alt;
        const auto last = static_cast<std::int32_t>(f.ActiveFpln.size()) - 1;
        if (c.FlightPhase == phase::Crz &&
            RemainingFplnDistance(f.ActiveFpln, f.ActiveFplnCursor.toIndex, last) <
                StepClimbDistanceNm) {
            c.FlightPhase = phase::Des; // an early descent
            c.IdlePath = true;
            c.GeomPath = false;
            c.DescentPathPending = true;
        }
    }
    vsTimer_.stop();
}

void FcuPanel::pullAltitudeKnob()
{
    State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    c.AltSelected = true;
    c.AltManagedDot = false;
    c.FcuAltTarget = c.FcuAltWindow;
    cruiseLevelChange();
    // Open climb or descent towards the simulator's autopilot altitude; never
    // on the ground, where that word may still hold an earlier run's value.
    const long double toGo = static_cast<long double>(s.ApAltitudeTarget) * 100 - s.Altitude;
    // The word counts hundreds of feet: 350 with the aircraft at 33000 ft leaves 2000 to go and
    // engages CLB. Within 1100 ft either way the modes stay as they are, including one just set by
    // cruiseLevelChange.
    if (s.LocApprArmInhibit) {
        // nothing engages before take-off
    } else if (toGo > 1100) {
        c.FmaVerticalActive = mode::Clb;
        c.FmaVerticalArmed = mode::Alt;
    } else if (toGo < -1100) {
        c.FmaVerticalActive = mode::Des;
        c.FmaVerticalArmed = mode::Alt;
        c.IdlePath = true;
    }
    vsTimer_.stop();
}

// --- Vertical speed -------------------------------------------------------

void FcuPanel::stepVs(int direction)
{
    State& c = fmgs_.cycle;
    const bool running = vsTimer_.enabled();
    const bool vsActive = c.FmaVerticalActive == mode::Vs;
    const std::int32_t step = 100 * direction;
    // In V/S the first step shows the present autopilot value, since the step is subtracted before
    // rounding and then added back: 800 and a step up give 700 + 100 = 800. Later steps move the
    // window by 100.
    if (c.Ap1Engaged && !vsActive && !running)
        c.FcuVsWindow = 0; // the first step levels off
    else if (c.Ap1Engaged && vsActive && !running)
        c.FcuVsWindow = text::roundHalfEven32(fmgs_.core.ApVerticalSpeed - step) + step;
    else
        c.FcuVsWindow += step;
    c.FcuVsWindow = std::min(std::max(c.FcuVsWindow, -model::FcuVsLimit), model::FcuVsLimit);
    vsTimer_.restart();
    if (vsActive) c.FcuVsTarget = c.FcuVsWindow;
    pullVsKnob(); // a V/S step always engages V/S
    writeNow<std::int16_t>(link_, model::FcuVsWordOffset,
                           static_cast<std::int16_t>(low16(c.FcuVsWindow)));
}

void FcuPanel::pullVsKnob()
{
    State& c = fmgs_.cycle;
    // The timer is left running; vsTimeout then finds window and target equal, unless either is
    // changed elsewhere meanwhile.
    c.FcuVsTarget = c.FcuVsWindow;
    fmgs_.core.ApVerticalSpeed = c.FcuVsTarget;
    writeNow<std::int16_t>(link_, ApVsOffset, static_cast<std::int16_t>(low16(c.FcuVsTarget)));
    c.FmaVerticalActive = mode::Vs;
    c.FmaVerticalArmed = mode::Alt;
    c.AltSelected = true;
}

void FcuPanel::pushVsKnob()
{
    State& c = fmgs_.cycle;
    // Target and window go to 0 together, so a pending vsTimeout cannot bring the old rate back.
    c.FcuVsTarget = 0;
    c.FcuVsWindow = 0;
    fmgs_.core.ApVerticalSpeed = 0;
    writeNow<std::int16_t>(link_, ApVsOffset, 0);
    c.FmaVerticalActive = mode::Vs;
    c.FmaVerticalArmed = mode::Alt;
    c.AltSelected = true;
}

void FcuPanel::vsTimeout()
{
    State& c = fmgs_.cycle;
    c.FcuVsWindow = c.FcuVsTarget;
    vsTimer_.stop();
}

} // namespace cycle
