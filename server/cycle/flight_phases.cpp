#include "server/cycle/flight_phases.h"

#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/cycle/attitude_hold.h"
#include "server/cycle/managed_speed.h"
#include "server/cycle/plan_geometry.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace cycle {

using simlink::low16;
using simlink::writeNow;

namespace {

constexpr long double TakeoffGroundSpeed = 90; // kt
constexpr long double CruiseLevelBand = 1000;  // ft
constexpr long double AlongTrackTolerance = 1; // NM
constexpr long double PointCapture = 5;        // NM
constexpr std::uint16_t NoSpeedWord = 999;     // dashes: no value for the FCU block
constexpr std::int32_t MaxFcuAltitude = 50000; // ft, the most the altitude word takes

// The guidance test of the top-of-descent and deceleration points: the
// aircraft flies to the element just after the point, and is both abeam the
// point along the active leg (within 1 NM) and near it (within 5 NM). False
// when the active leg has no element before it.
bool abeamOnActiveLeg(const model::Fmgs& fmgs, geo::TLatLon point)
{
    const auto& plan = fmgs.fpln.ActiveFpln;
    const std::int32_t to = fmgs.fpln.ActiveFplnCursor.toIndex;
    if (to < 1 || static_cast<std::size_t>(to) >= plan.size()) return false;
    const geo::TLatLon a = aircraftPosition(fmgs);
    const geo::TLatLon t = positionOf(plan[static_cast<std::size_t>(to)]);
    const geo::TLatLon p = positionOf(plan[static_cast<std::size_t>(to) - 1]);
    return std::abs(alongTrackDistance(a, p, t) - distanceNm(t, point)) < AlongTrackTolerance &&
           distanceNm(a, point) < PointCapture;
}

bool toIndexIs(const model::Fmgs& fmgs, std::int32_t index)
{
    return fmgs.fpln.ActiveFplnCursor.toIndex == index;
}

// The speed and altitude windows the start's knob pulls select: the present
// speed and Mach, and in the air the present altitude to 100 ft, so the
// autopilot holds what the aircraft is doing instead of the start values.
void selectPresentSpeedAndAltitude(model::Fmgs& fmgs, simlink::Link& link)
{
    State& c = fmgs.cycle;
    const core::State& s = fmgs.core;
    c.FcuSpeedWindow = static_cast<long double>(text::roundHalfEven(s.Ias));
    c.FcuMachWindow = static_cast<long double>(text::roundHalfEven(s.Mach * 100)) / 100;
    // The unit the window shows may still change before this pass's FCU
    // block: the word carries no value into it, and the block then writes
    // the window in force.
    writeNow<std::uint16_t>(link, model::FcuSpeedWordOffset, NoSpeedWord);
    if (s.LocApprArmInhibit) return; // on the ground the start altitude stays
    const std::int32_t hundreds = text::roundHalfEven32(s.Altitude / 100);
    // No altitude read yet (a simulator that has written nothing): the start
    // value stays.
    if (hundreds <= 0) return;
    c.FcuAltWindow = std::clamp(hundreds * 100, 0, MaxFcuAltitude);
    writeNow<std::uint16_t>(link, model::FcuAltitudeWordOffset, low16(c.FcuAltWindow));
}

} // namespace

long double alongTrackDistance(geo::TLatLon aircraft, geo::TLatLon from, geo::TLatLon to)
{
    const long double toFrom = geo::InitialBearing(to.lat, to.lon, from.lat, from.lon);
    const long double toAircraft = geo::InitialBearing(to.lat, to.lon, aircraft.lat, aircraft.lon);
    return distanceNm(aircraft, to) * std::cos(geo::degToRad(toFrom - toAircraft));
}

void selectPresentHeading(model::Fmgs& fmgs, simlink::Link& link)
{
    State& c = fmgs.cycle;
    const core::State& s = fmgs.core;
    const auto wrapped = [](long double deg) {
        deg = std::fmod(deg, 360.0L);
        return deg < 0 ? deg + 360 : deg;
    };
    c.FcuHdgWindow = static_cast<long double>(text::roundHalfEven(wrapped(s.Heading)));
    c.FcuTrkWindow =
        static_cast<long double>(text::roundHalfEven(wrapped(s.Heading - c.DriftAngle)));
    if (c.FcuHdgWindow >= 360) c.FcuHdgWindow = 0;
    if (c.FcuTrkWindow >= 360) c.FcuTrkWindow = 0;
    // A pull in managed heading starts from the simulator's heading target,
    // which a fresh start has not written yet.
    fmgs.core.ApHeadingTarget = c.FcuHdgWindow;
    // The FCU's window mirrors its word: the word shows the same heading.
    const long double shown = c.HdgVsMode ? c.FcuHdgWindow : c.FcuTrkWindow;
    writeNow<std::int16_t>(link, model::FcuHeadingWordOffset,
                           static_cast<std::int16_t>(text::roundHalfEven32(shown)));
}

void toyModeGate(model::Fmgs& fmgs, simlink::Link& link)
{
    // Before the first good read the aircraft is the start's zeros: the gate
    // would hold level pitch and take heading 0 and the start windows. The
    // main pass may run first, and a held lock fails the first exchanges.
    if (!fmgs.core.SimulatorRead) return;
    std::string& phase = fmgs.cycle.FlightPhase;
    if (phase.empty() || (phase == phase::Preflight && !fmgs.core.LocApprArmInhibit)) {
        phase = phase::ToyMode;
        // In the air the manual laws take over an attitude already flown.
        if (!fmgs.core.LocApprArmInhibit) holdPresentAttitude(fmgs.core);
        selectPresentHeading(fmgs, link);
        selectPresentSpeedAndAltitude(fmgs, link);
        // Their writes may fail (a held lock): until the FCU block's write
        // goes through, the space still holds the words of before.
        fmgs.cycle.FcuWordsPending = true;
        model::Hooks::call(fmgs.hooks.pullSpeedKnob);
        model::Hooks::call(fmgs.hooks.pullHeadingKnob);
        model::Hooks::call(fmgs.hooks.pullAltitudeKnob);
    }
}

void preflightGate(model::Fmgs& fmgs)
{
    if (fmgs.core.LocApprArmInhibit && fmgs.core.GroundSpeed < TakeoffGroundSpeed)
        fmgs.cycle.FlightPhase = phase::Preflight;
}

void takeoffGate(model::Fmgs& fmgs)
{
    const core::State& s = fmgs.core;
    const long double thrRed = fmgs.fpln.ActivePerf.thrRedFt;
    if (s.GroundSpeed > TakeoffGroundSpeed && s.ThrLeverToga && s.Altitude < thrRed &&
        thrRed < static_cast<long double>(s.ApAltitudeTarget) * 100)
        fmgs.cycle.FlightPhase = phase::Takeoff;
}

bool climbGate(model::Fmgs& fmgs)
{
    if (fmgs.core.ThrLeverToga || fmgs.core.Altitude <= fmgs.fpln.ActivePerf.accFt ||
        fmgs.cycle.FlightPhase != phase::Takeoff)
        return false;
    fmgs.cycle.FlightPhase = phase::Climb;
    return true;
}

void topOfClimbGate(model::Fmgs& fmgs)
{
    const long double cruiseAltitude =
        static_cast<long double>(fmgs.fpln.ActiveInitA.CruiseFl) * 100;
    if (fmgs.cycle.FlightPhase == phase::Climb &&
        std::abs(fmgs.core.Altitude - cruiseAltitude) < CruiseLevelBand)
        fmgs.cycle.FlightPhase = phase::Crz2;
}

bool cruiseGate(model::Fmgs& fmgs)
{
    if (fmgs.cycle.FlightPhase != phase::Crz2) return false;
    fmgs.cycle.FlightPhase = phase::Crz;
    return true;
}

void topOfDescentGate(model::Fmgs& fmgs)
{
    const auto& plan = fmgs.fpln.ActiveFpln;
    if (plan.size() <= 2) return;
    State& c = fmgs.cycle;
    const plan::ProfilePoint& tod = plan.front().computed.topOfDescent;
    // A point the profile never computed stands at 0 N 0 E: nothing to reach.
    if (tod.distanceNm == 0) return;
    const geo::TLatLon point{tod.lat, tod.lon};

    bool reached = false;
    if (toIndexIs(fmgs, tod.index) && c.FlightPhase == phase::Crz &&
        c.FmaLateralActive == mode::Nav) {
        reached = abeamOnActiveLeg(fmgs, point);
    } else {
        // Off the leg of the point, nearness alone starts the descent, but
        // only from the cruise or from a climb that meets the point before
        // the cruise level: never on the ground, in the approach or in a
        // descent already started.
        const bool mayDescend = c.FlightPhase == phase::Crz || c.FlightPhase == phase::Climb;
        reached = mayDescend && distanceNm(aircraftPosition(fmgs), point) < PointCapture;
    }
    if (!reached) return;
    c.FlightPhase = phase::Des;
    c.FcuAltTarget = c.FcuAltWindow;
    c.IdlePath = true;
    c.GeomPath = false;
    c.FmaVerticalActive = mode::Des;
}

void decelerationPointGate(model::Fmgs& fmgs, simlink::Link& link)
{
    const auto& plan = fmgs.fpln.ActiveFpln;
    if (plan.size() <= 2) return;
    State& c = fmgs.cycle;
    const plan::DecelPoint& decel = plan.front().computed.decel;
    if (!toIndexIs(fmgs, decel.index) || c.FlightPhase != phase::Des ||
        c.FmaLateralActive != mode::Nav || !abeamOnActiveLeg(fmgs, {decel.lat, decel.lon}))
        return;
    c.FlightPhase = phase::Appr;
    c.FcuAltTarget = c.FcuAltWindow;
    c.IdlePath = false;
    c.GeomPath = true;
    if (c.SpdSelected) return;
    long double target = fmgs.fpln.ActivePerf.vappKt;
    target = std::min(target, static_cast<long double>(text::roundHalfEven(c.SpeedUpperLimit)));
    target = std::max(target, static_cast<long double>(text::roundHalfEven(c.SpeedLowerLimit)));
    fmgs.core.ApSpeedTarget = target;
    c.FcuSpeedWindow = target;
    c.SpeedTarget = target;
    writeAutopilotSpeed(fmgs, link, text::roundHalfEven32(target));
}

} // namespace cycle
