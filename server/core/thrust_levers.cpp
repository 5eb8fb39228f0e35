/*
 * Turns the raw throttle axis into a detent, shows the commanded N1 on the engine dials and drives
 * the simulator's levers, N1 hold and speed hold. thrustDetents sets the ThrLever flags and the
 * autothrust state in fmgs.core; thrustGauges and thrustActuation choose their branches from them,
 * so it has to run first in a pass for them to see the current detent. thrustActuation decides
 * whether the arcs show, and thrustGauges places only the arcs it finds visible. speedSync stands
 * apart and keeps the simulator's speed target in step with the selected speed or Mach.
 */
#include "server/core/thrust_levers.h"

#include "common/ewd/ewd_picture.h"
#include "platform/scene/objects.h"
#include "platform/simlink/exchange.h"
#include "platform/text/numbers.h"
#include "server/core/pid_step.h"
#include "server/core/write_chain.h"
#include "server/cycle/managed_speed.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/fma_modes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace core {

namespace {

using L = ThrottleLimit;

constexpr long double kFullReverse = -4096;
constexpr long double kManualRangeIdleN1 = 25;
// Lever units per point of N1: the full forward travel of 16383 stands for 100 %.
constexpr long double kLeverPerN1 = 16383.0L / 100;

// The N1 lever law: in TOGA the levers stay within 30 and 8 points of N1
// below the target, in manual thrust within 30 and 20.
constexpr long double kLawK = 10;
constexpr long double kLawTi = 0.1L;
constexpr long double kLawTd = 0.0006L;
constexpr long double kLawLowMargin = 30;
constexpr long double kTogaHighMargin = 8;
constexpr long double kManualHighMargin = 20;

// The rating is used directly as an index, so the order of ThrustRating has to match that of
// ThrustLimits.
long double ratingN1(const State& s, ThrustRating r)
{
    return s.ThrustLimits[static_cast<std::size_t>(r)].N1;
}

void showArcs(IoScene& io, bool visible)
{
    for (ewd::N1Dial& d : io.ewd.n1)
        d.transient->visible = visible;
}

void showMarks(IoScene& io, bool visible)
{
    for (ewd::N1Dial& d : io.ewd.n1)
        d.marker->visible = visible;
}

// One lever value for both engines, worked out from the first lever and the left N1. The caller
// must set N1Target beforehand, since both limits and the law read it. For a TOGA target of 90 the
// limits are 60 x 163.83 = 9829.8 and 82 x 163.83 = 13434.06; they are also cut to 0 and 16383, so
// the law commands no reverse.
std::int16_t leverLaw(const State& s, long double h, long double highMargin)
{
    const long double lo = std::max((s.N1Target - kLawLowMargin) * kLeverPerN1, 0.0L);
    const long double hi = std::min((s.N1Target - highMargin) * kLeverPerN1, 16383.0L);
    return round16(PIDStep(s.Throttle1Lever, kLawK, 1, h, kLawTi, kLawTd, 0.1L, 0, lo, hi, 0,
                           s.N1Target, 0, s.N1Left, 0, 0));
}

std::uint16_t roundU16(long double v)
{
    return static_cast<std::uint16_t>(std::min(std::max(text::roundHalfEven32(v), 0), 65535));
}

} // namespace

// Linear from full reverse at reverseMax to 0 at reverseIdleLower. With limits -16000 and -12000,
// an axis of -14000 gives a fraction of 0.5 and a lever of -2048. The caller passes only axes
// below reverseIdleLower, so past the first test the divisor is positive.
std::int32_t reverseLeverValue(std::int32_t axis, std::int32_t reverseMax,
                               std::int32_t reverseIdleLower)
{
    if (axis <= reverseMax) return static_cast<std::int32_t>(kFullReverse);
    const long double fraction = (static_cast<long double>(axis) - reverseMax) /
                                 (static_cast<long double>(reverseIdleLower) - reverseMax);
    return text::roundHalfEven32((1 - fraction) * kFullReverse);
}

// Linear from 25 % at idleUpper to the climb rating at clLower. With limits 0 and 8000 and a climb
// N1 of 85, an axis of 4000 gives 0.5 x 60 + 25 = 55. An empty or inverted range returns 25 and
// avoids a division by zero.
long double manualRangeN1(std::int32_t axis, std::int32_t idleUpper, std::int32_t clLower,
                          long double clN1)
{
    if (clLower <= idleUpper) return kManualRangeIdleN1;
    const long double fraction = (static_cast<long double>(axis) - idleUpper) /
                                 (static_cast<long double>(clLower) - idleUpper);
    return fraction * (clN1 - kManualRangeIdleN1) + kManualRangeIdleN1;
}

std::string thrustValueText(long double percent)
{
    return text::formatTruncated(percent, 1, '.');
}

void thrustDetents(model::Fmgs& fmgs, IoPass& pass, IoScene& io)
{
    State& s = fmgs.core;
    // Without a calibration the detent flags and the autothrust state stay as they were.
    if (s.ThrottleCfgMissing) return;
    simlink::Link& link = pass.link;
    const ThrottleCalibration& c = s.CurrentThrottleCalibration;
    const std::int32_t x = s.ThrottleAxisRaw;

    io.ewd.idletext->visible = false;
    // Cleared together so that the chain below leaves exactly one detent flag set.
    s.ThrLeverManual = s.ThrLeverIdleDetent = s.ThrLeverCl = s.ThrLeverToga = s.ThrLeverFlxMct =
        s.ThrLeverRev = false;

    // The bands are tested from the lowest axis value up, so the calibration limits have to
    // ascend. An axis equal to a limit belongs to the band above it.
    if (x < valueAt(c, L::ReverseIdleLower)) {
        const auto lever = static_cast<std::int16_t>(
            reverseLeverValue(x, valueAt(c, L::ReverseMax), valueAt(c, L::ReverseIdleLower)));
        io.ewd.ThrustRatingText->text = "MREV";
        s.ThrLeverRev = true;
        s.AthrArmed = false;
        showArcs(io, false);
        showMarks(io, false);
        s.AthrActive = false;
        WriteChain(link)
            .put<std::int16_t>(model::Throttle2LeverOffset, lever)
            .put<std::int16_t>(model::Throttle1LeverOffset, lever)
            .process();
        WriteChain(link).put<std::int32_t>(model::AthrArmOffset, 0).process();
        pass.throttle1Lever = lever;
    } else if (x < valueAt(c, L::IdleUpper)) {
        io.ewd.idletext->visible = true;
        s.ThrLeverIdleDetent = true;
        s.AthrArmed = false;
        s.AthrActive = false;
        showArcs(io, false);
        showMarks(io, false);
        WriteChain(link)
            .put<std::int16_t>(model::Throttle2LeverOffset, 0)
            .put<std::int16_t>(model::Throttle1LeverOffset, 0)
            .put<std::int32_t>(model::AthrArmOffset, 0)
            .process();
        pass.throttle1Lever = 0;
    } else if (x < valueAt(c, L::ClLower)) {
        s.ThrLeverManual = true;
        s.ManualN1 = manualRangeN1(x, valueAt(c, L::IdleUpper), valueAt(c, L::ClLower),
                                   ratingN1(s, ThrustRating::Cl));
        // The manual and climb bands never arm the autothrust; they only activate it if a higher
        // detent or another source has armed it. The arming therefore outlives a move from TOGA
        // back to climb, and ends in idle or reverse.
        if (s.AthrArmed) s.AthrActive = true;
    } else if (x < valueAt(c, L::MctLower)) {
        s.ThrLeverCl = true;
        if (s.AthrArmed) {
            s.AthrActive = true;
            WriteChain(link).put<std::int32_t>(model::AthrArmOffset, 1).process();
        }
    } else if (x < valueAt(c, L::TogaLower)) {
        s.ThrLeverFlxMct = true;
        s.AthrArmed = true;
        WriteChain(link).put<std::int32_t>(model::AthrArmOffset, 1).process();
    } else {
        s.AthrArmed = true;
        s.ThrLeverToga = true;
        std::string& vertical = fmgs.cycle.FmaVerticalActive;
        // `vertical` is a reference, so this changes the cycle state itself. A vertical mode that
        // is already active is kept.
        if (vertical.empty() && s.ApAltitudeTarget > fmgs.fpln.ActivePerf.accFt)
            vertical = cycle::mode::Climb;
        WriteChain(link).put<std::int32_t>(model::AthrArmOffset, 1).process();
    }
}

void thrustGauges(model::Fmgs& fmgs, IoScene& io)
{
    State& s = fmgs.core;
    // Dial 0 shows the left engine and dial 1 the right, so there may be no more than two dials.
    const long double n1[] = {s.N1Left, s.N1Right};
    for (std::size_t k = 0; k < io.ewd.n1.size(); ++k) {
        ewd::N1Dial& d = io.ewd.n1[k];
        d.needle->setRollAngle(static_cast<float>(ewd::n1Angle(n1[k])));
        d.value->text = thrustValueText(n1[k]);
    }
    if (!s.AthrArmed) showArcs(io, false);

    if (!s.ThrottleCfgMissing) {
        // The marks stand at the N1 the lever's detent commands.
        std::optional<long double> commanded;
        if (s.ThrLeverRev || s.ThrLeverIdleDetent) {
            showArcs(io, false);
            showMarks(io, false);
        } else if (s.ThrLeverManual) {
            commanded = s.ManualN1;
        } else if (s.ThrLeverCl) {
            commanded = ratingN1(s, ThrustRating::Cl);
        } else if (s.ThrLeverFlxMct) {
            commanded = ratingN1(s, ThrustRating::Mct);
        } else if (s.ThrLeverToga) {
            commanded = ratingN1(s, ThrustRating::Toga);
        }
        // With no detent flag set, the marks keep their last place and visibility.
        if (commanded) {
            for (ewd::N1Dial& d : io.ewd.n1) {
                d.marker->setRollAngle(static_cast<float>(ewd::n1Angle(*commanded)));
                d.marker->visible = true;
            }
        }
    }

    // A shown arc spans from the engine's N1 to its mark.
    for (std::size_t k = 0; k < io.ewd.n1.size(); ++k) {
        scene::Disk* arc = io.ewd.n1[k].transient;
        const scene::Node* mark = io.ewd.n1[k].marker;
        if (!arc->visible) continue;
        // The mark's N1 is read back from its roll angle, so the marks have to be placed before
        // this loop.
        const long double markN1 = ewd::n1AtAngle(mark->rollAngle());
        arc->startAngle = static_cast<float>(-ewd::n1Angle(n1[k]));
        // 100 points of N1 span 180 degrees: a mark at 85 with the engine at 60 gives a sweep of
        // 45 degrees, and an engine above its mark gives a negative sweep.
        arc->sweepAngle = static_cast<float>(-((-markN1 + n1[k]) / 100 * 180));
    }
}

void thrustActuation(model::Fmgs& fmgs, IoPass& pass, IoScene& io)
{
    State& s = fmgs.core;
    const cycle::State& c = fmgs.cycle;
    simlink::Link& link = pass.link;
    const std::string& vertical = c.FmaVerticalActive;

    // The order of these branches is a priority: climb and idle descent with autothrust armed come
    // before TOGA, and TOGA before the speed hold. Armed but not active, with no earlier branch
    // taken, nothing is written.
    if (s.AthrArmed && vertical == cycle::mode::Clb) {
        // The simulator holds the N1 of the detent.
        long double limit = 0;
        const char* rating = "";
        if (s.ThrLeverCl) {
            limit = ratingN1(s, ThrustRating::Cl);
            rating = "CLB";
        } else if (s.ThrLeverFlxMct) {
            limit = ratingN1(s, ThrustRating::Mct);
            rating = "MCT";
        } else if (s.ThrLeverManual) {
            limit = s.ManualN1;
        } else {
            return;
        }
        io.ewd.ThrustRatingText->text = rating;
        io.ewd.MaxThrustText->text = thrustValueText(limit);
        // The hold target counts 16384 as 100 %, so a limit of 85 becomes 13926. Target and switch
        // go out in one exchange.
        WriteChain(link)
            .put<std::uint16_t>(model::N1HoldTargetOffset, roundU16(limit * 16384 / 100))
            .put<std::int32_t>(model::N1HoldOffset, 1)
            .process();
        showArcs(io, true);
    } else if (s.AthrArmed && vertical == cycle::mode::Des && (c.IdlePath || !c.HdgManaged)) {
        // The N1 hold is released in the same exchange that closes the levers, so that it does not
        // go on holding thrust against them.
        WriteChain(link)
            .put<std::int32_t>(model::N1HoldOffset, 0)
            .put<std::int16_t>(model::Throttle1LeverOffset, 0)
            .put<std::int16_t>(model::Throttle2LeverOffset, 0)
            .process();
        showArcs(io, false);
    } else if (s.ThrLeverToga) {
        // Stored before leverLaw runs, which takes both its target and its limits from N1Target.
        s.N1Target = ratingN1(s, ThrustRating::Toga);
        io.ewd.ThrustRatingText->text = "TOGA";
        io.ewd.MaxThrustText->text = thrustValueText(s.N1Target);
        showArcs(io, true);
        const std::int16_t lever = leverLaw(s, pass.h, kTogaHighMargin);
        WriteChain(link)
            .put<std::int16_t>(model::Throttle1LeverOffset, lever)
            .put<std::int16_t>(model::Throttle2LeverOffset, lever)
            .put<std::int32_t>(model::N1HoldOffset, 0)
            .process();
    } else if (s.AthrActive) {
        showArcs(io, false);
        WriteChain(link).put<std::int32_t>(model::ApSpeedHoldOffset, 1).process();
    } else if (!s.AthrArmed) {
        // Manual thrust: the N1 of the detent, flown by the lever law.
        showArcs(io, false);
        // The climb, MCT and manual cases refresh N1Target for the law below; idle and reverse
        // leave the previous one, as their lever does not come from the law.
        if (s.ThrLeverCl) {
            io.ewd.ThrustRatingText->text = "CLB";
            s.N1Target = ratingN1(s, ThrustRating::Cl);
            io.ewd.MaxThrustText->text = thrustValueText(s.N1Target);
        } else if (s.ThrLeverFlxMct) {
            io.ewd.ThrustRatingText->text = "MCT";
            s.N1Target = ratingN1(s, ThrustRating::Mct);
            io.ewd.MaxThrustText->text = thrustValueText(s.N1Target);
        } else if (s.ThrLeverManual) {
            io.ewd.ThrustRatingText->text = "";
            s.N1Target = s.ManualN1;
            io.ewd.MaxThrustText->text = thrustValueText(s.N1Target);
        } else if (s.ThrLeverIdleDetent) {
            io.ewd.ThrustRatingText->text = "";
            io.ewd.MaxThrustText->text = "";
            WriteChain(link)
                .put<std::int16_t>(model::Throttle1LeverOffset, 0)
                .put<std::int16_t>(model::Throttle2LeverOffset, 0)
                .process();
        } else if (s.ThrLeverRev) {
            io.ewd.ThrustRatingText->text = "MREV";
            io.ewd.MaxThrustText->text = "";
        }
        // Reverse passes on the present lever value, since the law's lower limit is never below 0.
        std::int16_t lever = s.ThrLeverRev ? static_cast<std::int16_t>(s.Throttle1Lever)
                                           : leverLaw(s, pass.h, kManualHighMargin);
        if ((s.ThrLeverRev && !s.LocApprArmInhibit) || s.ThrLeverIdleDetent) lever = 0;
        // Without a calibration no detent is known: the levers get no reverse.
        if (s.ThrottleCfgMissing) lever = std::max<std::int16_t>(lever, 0);
        WriteChain(link)
            .put<std::int16_t>(model::Throttle1LeverOffset, lever)
            .put<std::int16_t>(model::Throttle2LeverOffset, lever)
            .put<std::uint8_t>(model::ControlDisconnectOffset, 255)
            .process();
    }
}

void speedSync(model::Fmgs& fmgs, IoPass& pass)
{
    State& s = fmgs.core;
    const cycle::State& c = fmgs.cycle;
    // A managed speed is left untouched here.
    if (!c.SpdSelected) return;
    simlink::Link& link = pass.link;
    if (c.MachMode) {
        // The Mach goes out as 16.16 fixed point: 0.78 becomes 51118. It has to be processed
        // before the speed is read back, or the reading would belong to the old Mach.
        const bool written = WriteChain(link)
                                 .put<std::int32_t>(model::ApMachOffset,
                                                    text::roundHalfEven32(s.ApMachTarget * 65536))
                                 .process();
        // The simulator turns the Mach into its speed target.
        std::uint16_t equivalent = 0;
        const bool read = simlink::readNow(link, model::ApSpeedOffset, equivalent);
        // If either exchange fails, the previous speed target stays.
        if (written && read) s.ApSpeedTarget = equivalent;
    } else {
        // Inside the speed tape envelope, the lower limit having the last word.
        const auto upper = static_cast<long double>(text::roundHalfEven(c.SpeedUpperLimit));
        const auto lower = static_cast<long double>(text::roundHalfEven(c.SpeedLowerLimit));
        // With limits 210 and 250 a target of 260 becomes 250. Should the limits cross, say lower
        // 255 and upper 250, the result is 255; std::clamp would be undefined there.
        s.ApSpeedTarget = std::max(std::min(c.SpeedTarget, upper), lower);
        cycle::writeAutopilotSpeed(fmgs, link, text::roundHalfEven(s.ApSpeedTarget));
    }
}

} // namespace core
