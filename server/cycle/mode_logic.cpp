#include "server/cycle/mode_logic.h"

#include "platform/scene/node.h"
#include "platform/simlink/exchange.h"
#include "platform/text/numbers.h"
#include "server/cycle/flight_phases.h"
#include "server/cycle/managed_speed.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"
#include "server/model/procedures.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace cycle {

namespace {

// The values every rule reads, taken once per pass; the mode strings are read
// live, so each rule sees what the rules before it changed.
struct Inputs
{
    long double targetFt;   // T: the autopilot altitude target
    long double altitudeFt; // A
    bool ilsApproach;       // the selected approach is an ILS approach
};

bool lateralFollowsPlanOrBeam(const std::string& la)
{
    return la == mode::Nav || la == mode::Loc || la == mode::LocStar;
}

// With AP1 on in toy mode, heading and a vertical mode by the
// distance to the autopilot altitude. A
// localiser that the LOC or APPR push-button engaged stays: the laws fly the
// beam, and once captured nothing would arm it again before the glideslope.
// So does a captured glideslope while it is received and usable: the glide
// path law flies it to the ground.
void toyModeAutopilot(cycle::State& c, const core::SimValues& sim, const Inputs& in)
{
    if (c.FlightPhase != phase::ToyMode || !c.Ap1Engaged) return;
    const bool onTheBeam = (c.LocArmed || c.ApprArmed) &&
                           (c.FmaLateralActive == mode::Loc || c.FmaLateralActive == mode::LocStar);
    if (!onTheBeam) c.FmaLateralActive = mode::Hdg;
    if (c.ApprArmed && c.FmaVerticalActive == mode::Gs && sim.GsUsable) return;
    const long double t = in.targetFt;
    const long double a = in.altitudeFt;
    // Within the altitude hold's band the capture has ended.
    if (std::abs(t - a) < 20)
        c.FmaVerticalActive = mode::Alt;
    else if (a < t - 1500)
        c.FmaVerticalActive = mode::Clb;
    else if ((t - 1500 <= a && a < t) || (t < a && a <= t + 1500))
        c.FmaVerticalActive = mode::AltStar;
    else if (a > t + 1500)
        c.FmaVerticalActive = mode::Des;
}

// APPR on an ILS approach arms the glideslope and the localiser, each only
// until it is captured: an engaged beam stays engaged down to the ground,
// whatever its needle does there.
void ilsArming(cycle::State& c, const Inputs& in)
{
    if (c.ApprArmed && c.FmaVerticalArmed != mode::Gs && c.FmaVerticalActive != mode::Gs &&
        in.ilsApproach) {
        c.FmaVerticalArmed = mode::Gs;
        if (c.FmaLateralActive != mode::Loc) c.FmaLateralArmed = mode::Loc;
    }
}

// LOC alone arms the localiser its laws fly (the simulator's NAV hold); with
// neither push-button on, nothing stays armed for it.
void locArming(cycle::State& c)
{
    auto& la = c.FmaLateralActive;
    auto& lv = c.FmaLateralArmed;
    if (c.LocArmed && !c.ApprArmed && lv.empty() && la != mode::Loc && la != mode::LocStar)
        lv = mode::Loc;
    if (!c.LocArmed && !c.ApprArmed && lv == mode::Loc) lv.clear();
}

// APPR on any other approach arms FINAL, turns NAV into
// APP NAV and then makes FINAL active.
void nonIlsApproach(cycle::State& c, const Inputs& in)
{
    if (!c.ApprArmed || in.ilsApproach) return;
    if (c.FmaVerticalArmed != mode::Final) c.FmaVerticalArmed = mode::Final;
    if (c.FmaLateralActive == mode::Nav) {
        c.FmaLateralActive = mode::AppNav;
        c.FmaLateralArmed = mode::None;
    }
    if (c.FmaLateralActive == mode::AppNav && c.FmaVerticalArmed == mode::Final) {
        c.FmaVerticalArmed = mode::None;
        c.FmaVerticalActive = mode::Final;
    }
}

// Without a localiser received nothing flies LOC: the aircraft holds its
// present heading in HDG, with LOC armed again while a push-button is on so
// the beam is captured when it comes back.
void beamLost(model::Fmgs& fmgs, simlink::Link& link)
{
    auto& c = fmgs.cycle;
    const bool onTheBeam = c.FmaLateralActive == mode::Loc || c.FmaLateralActive == mode::LocStar;
    if (!onTheBeam || fmgs.core.Nav1ToFrom != 0) return;
    c.FmaLateralActive = mode::Hdg;
    c.FmaLateralArmed = c.LocArmed || c.ApprArmed ? mode::Loc : mode::None;
    selectPresentHeading(fmgs, link);
    c.HeadingTarget = c.FcuHdgWindow;
    c.TrackTarget = c.FcuTrkWindow;
    c.HdgSelected = true;
    c.HdgManaged = false;
    c.HdgManagedDot = false;
    // The FCU block writes the new window before it takes the word back.
    c.FcuWordsPending = true;
}

// The aircraft closes on the glide path: above it descending faster than the
// path does toward the transmitter (ground speed along the path's angle),
// below it less fast.
bool towardGlidePath(const core::SimValues& sim)
{
    constexpr long double kFtPerMinPerKt = 6076.12L / 60;
    const long double pathFpm =
        sim.GroundSpeed * kFtPerMinPerKt *
        std::tan(sim.GlideslopeAngle * std::numbers::pi_v<long double> / 180);
    return (sim.VerticalSpeed + pathFpm) * static_cast<long double>(sim.GsDeviation) < 0;
}

// Without a usable glideslope nothing flies G/S, and G/S* is shown only while
// the aircraft flies toward the path: the vertical mode flown takes over, ALT
// at the autopilot altitude, else V/S at the present vertical speed, with G/S
// armed again so the glideslope is captured when it comes back.
void glideslopeLost(model::Fmgs& fmgs, simlink::Link& link, const Inputs& in)
{
    auto& c = fmgs.cycle;
    auto& sim = fmgs.core;
    const bool engaged = c.FmaVerticalActive == mode::Gs;
    if (!engaged && c.FmaVerticalActive != mode::GsStar) return;
    if (sim.GsUsable && (engaged || towardGlidePath(sim))) return;
    c.FmaVerticalArmed = c.ApprArmed && in.ilsApproach ? mode::Gs : mode::None;
    if (std::abs(in.targetFt - in.altitudeFt) < 20) {
        c.FmaVerticalActive = mode::Alt;
        return;
    }
    const std::int32_t vs =
        std::min(std::max(text::roundHalfEven32(sim.VerticalSpeed / 100) * 100, -model::FcuVsLimit),
                 model::FcuVsLimit);
    c.FcuVsWindow = vs;
    c.FcuVsTarget = vs;
    sim.ApVerticalSpeed = vs;
    // Through, not kept back for an exchange that may fail: nothing writes
    // it again.
    simlink::writeThrough<std::int16_t>(link, model::ApVsOffset, static_cast<std::int16_t>(vs));
    c.FmaVerticalActive = mode::Vs;
    // The FCU block writes the new window before it takes the word back.
    c.FcuWordsPending = true;
}

// The beam captures, and the capture in progress while the
// needle is outside the capture band.
void beamCaptures(cycle::State& c, const core::SimValues& sim)
{
    if (c.ApprArmed && c.FmaVerticalArmed == mode::Gs && sim.GsCaptured) {
        c.FmaVerticalActive = mode::Gs;
        c.FmaVerticalArmed = mode::None;
    }
    const bool locPushed = c.LocArmed || c.ApprArmed;
    if (locPushed && c.FmaLateralArmed == mode::Loc && sim.LocCaptured) {
        c.FmaLateralActive = mode::Loc;
        c.FmaLateralArmed = mode::None;
    }
    if (locPushed && c.FmaLateralArmed == mode::Loc && !sim.LocCaptured && sim.Nav1ToFrom != 0) {
        c.FmaLateralActive = mode::LocStar;
        c.FmaLateralArmed = mode::Loc;
    }
    if (c.ApprArmed && c.FmaVerticalArmed == mode::Gs && !sim.GsCaptured &&
        std::abs(std::int64_t{sim.GsDeviation}) < 50 && sim.GsUsable && towardGlidePath(sim)) {
        c.FmaVerticalActive = mode::GsStar;
        c.FmaVerticalArmed = mode::Gs;
    }
}

// The ground arming of the climb and the lateral engagements.
void groundAndLateral(model::Fmgs& fmgs)
{
    auto& c = fmgs.cycle;
    const auto& sim = fmgs.core;
    if (sim.LocApprArmInhibit) c.FmaVerticalArmed = mode::Clb;
    if (sim.RadioAltitude > 30 && c.FmaLateralArmed == mode::Nav && !fmgs.fpln.NavEngageInhibit)
        c.FmaLateralActive = mode::Nav;
    if (c.FmaLateralArmed == mode::Hdg) {
        c.FmaLateralActive = mode::Hdg;
        c.FmaLateralArmed = mode::None;
    }
    if (c.FmaLateralActive == mode::Nav && c.FmaLateralArmed == mode::Nav)
        c.FmaLateralArmed = mode::None;
}

// Climb, altitude capture and hold, descent arming.
void verticalModes(model::Fmgs& fmgs, const Inputs& in)
{
    auto& c = fmgs.cycle;
    auto& va = c.FmaVerticalActive;
    auto& vv = c.FmaVerticalArmed;
    const auto& la = c.FmaLateralActive;
    const auto& flightPhase = c.FlightPhase;
    const long double t = in.targetFt;
    const long double a = in.altitudeFt;
    const long double away = std::abs(t - a);

    if (la == mode::Nav && flightPhase == phase::Climb && away > 100) vv = mode::Clb;
    if (la == mode::Nav && flightPhase != phase::Appr && flightPhase != phase::Des && away > 100 &&
        vv == mode::Clb && va != mode::Gs && va != mode::Vs) {
        va = mode::Clb;
        vv = mode::Alt;
    }
    // A captured glideslope is flown to the ground: no altitude to capture.
    if (away > 10 && std::abs(fmgs.core.VerticalSpeed) > 100 && vv != mode::Final &&
        va != mode::Final && va != mode::Gs)
        vv = mode::Alt;
    if (va == mode::Clb && a - 100 > t) va = mode::Vs;
    if (va == mode::Des && a + 100 < t) va = mode::Vs;
    const bool altitudeArmed = vv == mode::Alt || vv == mode::Final;
    if (altitudeArmed && away < 1500) va = mode::AltStar;
    if (altitudeArmed && va == mode::AltStar && away < 20) {
        va = mode::Alt;
        if (vv != mode::Final) vv = mode::None;
    }
    const bool altitudeActive = va == mode::Alt || va == mode::AltStar;
    if (altitudeActive && flightPhase == phase::Climb && t - a > 1100) {
        va = mode::Clb;
        vv = mode::Alt;
    }
    if (static_cast<long double>(c.FcuAltWindow) - a < -100 && lateralFollowsPlanOrBeam(la) &&
        flightPhase != phase::Takeoff && va != mode::Des && va != mode::Gs)
        vv = mode::Des;
    if ((va == mode::Alt || va == mode::AltStar) && flightPhase == phase::Des && t - a < -1100) {
        va = mode::Des;
        vv = mode::Alt;
    }
}

// The idle descent path becomes geometric once levelled off,
// and an armed descent that no longer applies is dropped.
void descentPath(model::Fmgs& fmgs, const Inputs& in)
{
    auto& c = fmgs.cycle;
    // Never reset: only the first descent after start-up waits for it.
    if (c.DescentPathPending && c.DescentPathCounter < std::numeric_limits<std::int32_t>::max())
        ++c.DescentPathCounter;
    if (c.FlightPhase == phase::Des && c.DescentPathCounter >= 5 &&
        (c.FmaVerticalActive == mode::Alt || c.FmaVerticalActive == mode::AltStar)) {
        c.IdlePath = false;
        c.GeomPath = true;
        c.DescentPathPending = false;
    }
    if (c.FmaVerticalArmed == mode::Des &&
        (in.altitudeFt < static_cast<long double>(c.FcuAltWindow) ||
         !lateralFollowsPlanOrBeam(c.FmaLateralActive)))
        c.FmaVerticalArmed = mode::None;
}

} // namespace

void RunModeLogic(model::Fmgs& fmgs, simlink::Link& link)
{
    auto& c = fmgs.cycle;
    toyModeGate(fmgs, link);

    const Inputs in{static_cast<long double>(fmgs.core.ApAltitudeTarget) * 100, fmgs.core.Altitude,
                    model::isIlsApproach(fmgs.fpln.ActiveArrival)};

    toyModeAutopilot(c, fmgs.core, in);
    ilsArming(c, in);
    locArming(c);
    nonIlsApproach(c, in);
    beamLost(fmgs, link);
    glideslopeLost(fmgs, link, in);
    beamCaptures(c, fmgs.core);
    groundAndLateral(fmgs);
    verticalModes(fmgs, in);
    descentPath(fmgs, in);

    preflightGate(fmgs);
    takeoffGate(fmgs);
    // The ILS arming and the captures run again after the ground gates.
    ilsArming(c, in);
    locArming(c);
    beamCaptures(c, fmgs.core);

    climbGateWithSpeed(fmgs, link);
    managedClimbSpeed(fmgs, link);
    cruiseEntrySpeed(fmgs, link);
    speedMachSwitching(fmgs, link);

    // An open climb: the climb is flown in selected heading.
    if (c.FmaVerticalActive == mode::Clb && c.FmaLateralActive == mode::Hdg) c.AltSelected = true;
}

} // namespace cycle
