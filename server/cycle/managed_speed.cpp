/*
 * Works out speeds in knots from the constraint, the speed-limit level and the speed-tape limits,
 * and writes them to the targets in the shared state and to the simulator's autopilot. The climb
 * gate, managed climb and cruise entry functions each test their phase or gate first, so outside
 * it they change nothing. A selected speed keeps the managed climb speed away, while cruise entry
 * sets its speed regardless. The last function follows the Mach number and sets the autothrust
 * hold flags.
 */
#include "server/cycle/managed_speed.h"

#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/cycle/flight_phases.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"

#include <algorithm>

namespace cycle {

using model::ApMachOffset;
using model::ApSpeedOffset;
using simlink::low16;
using simlink::readNow;
using simlink::writeNow;

namespace {

// Managed climb speed above the speed-limit level.
constexpr std::int64_t HighClimbSpeedKt = 300;
// Above this autopilot Mach the Mach governs the climb, not the speed.
constexpr long double MachGovernsClimb = 0.785L;
constexpr long double CruiseMach = 0.79L;
// Compared with the aircraft's own Mach, not the autopilot's target. The same value serves for
// entering and leaving Mach hold, with no band between.
constexpr long double MachHoldFrom = 0.76L;
// Autopilot speed below the barber pole while the Mach is below the cruise Mach.
constexpr std::int64_t CruiseSpeedMarginKt = 15;

// A speed word: the low 16 bits of the 32-bit value.
void writeSpeedWord(simlink::Link& link, std::uint32_t offset, std::int64_t kt)
{
    writeNow<std::uint16_t>(link, offset, low16(text::saturate32(kt)));
}

} // namespace

void writeAutopilotSpeed(model::Fmgs& fmgs, simlink::Link& link, std::int64_t kt)
{
    // Each call sets the flag anew, so a write that goes through clears what an earlier failed one
    // left.
    fmgs.core.ApSpeedWordPending =
        !simlink::writeThrough<std::uint16_t>(link, ApSpeedOffset, low16(text::saturate32(kt)));
}

namespace {

std::int64_t clampToSpeedLimits(std::int64_t kt, const cycle::State& c)
{
    // The lower limit is applied last, which is why it wins when the limits cross: 250 kt with an
    // upper limit of 210 and a lower one of 220 becomes 210, then 220.
    kt = std::min<std::int64_t>(kt, text::roundHalfEven32(c.SpeedUpperLimit));
    return std::max<std::int64_t>(kt, text::roundHalfEven32(c.SpeedLowerLimit));
}

bool belowSpeedLimitLevel(const model::Fmgs& fmgs)
{
    // The level is in hundreds of feet: level 100 means below 10000 ft, and exactly 10000 ft no
    // longer counts as below.
    return fmgs.core.Altitude < static_cast<long double>(fmgs.fpln.SpeedLimit.FlightLevel) * 100;
}

// The managed climb speed before the speed-tape limits.
std::int64_t climbSpeed(const model::Fmgs& fmgs, std::int32_t constraintKt)
{
    // A constraint of 0 means none. With a limit of 250 kt, a constraint of 280 gives 250 below
    // the level and 280 above it; without a constraint the results are 250 and 300.
    const bool belowLimit = belowSpeedLimitLevel(fmgs);
    const std::int64_t limitKt = fmgs.fpln.SpeedLimit.SpeedKt;
    if (constraintKt != 0)
        return std::min<std::int64_t>(constraintKt, belowLimit ? limitKt : HighClimbSpeedKt);
    return belowLimit ? std::min(limitKt, HighClimbSpeedKt) : HighClimbSpeedKt;
}

} // namespace

std::int32_t activeSpeedConstraint(const model::Fmgs& fmgs)
{
    const auto& plan = fmgs.fpln.ActiveFpln;
    const std::int32_t to = fmgs.fpln.ActiveFplnCursor.toIndex;
    if (to < 0 || static_cast<std::size_t>(to) >= plan.size()) return 0;
    return plan[static_cast<std::size_t>(to)].SpeedCstr;
}

void climbGateWithSpeed(model::Fmgs& fmgs, simlink::Link& link)
{
    if (!climbGate(fmgs)) return;
    auto& c = fmgs.cycle;
    if (!c.SpdSelected) {
        const std::int32_t constraint = activeSpeedConstraint(fmgs);
        // Without a constraint the managed climb speed is set later in the pass.
        if (constraint == 0) return;
        const std::int64_t s = clampToSpeedLimits(climbSpeed(fmgs, constraint), c);
        fmgs.core.ApSpeedTarget = static_cast<long double>(s);
        writeAutopilotSpeed(fmgs, link, s);
        return;
    }
    // A selected speed without a preselection stays as the pilot set it.
    const std::int32_t presel = fmgs.fpln.ActivePerf.preselKt;
    if (presel <= 0) return;
    // The window and SpeedTarget take the preselection as entered, while the autopilot target and
    // both simulator words take the clamped value: 280 with an upper limit of 250 shows 280 and
    // sends 250.
    c.FcuSpeedWindow = presel;
    const std::int64_t s = clampToSpeedLimits(presel, c);
    fmgs.core.ApSpeedTarget = static_cast<long double>(s);
    writeSpeedWord(link, model::FcuSpeedWordOffset, s);
    c.SpeedTarget = presel;
    writeAutopilotSpeed(fmgs, link, s);
}

void managedClimbSpeed(model::Fmgs& fmgs, simlink::Link& link)
{
    auto& c = fmgs.cycle;
    if (c.FlightPhase != phase::Climb) return;
    // Runs before the selected-speed test, so the climb can also end under a selected speed. The
    // phase is not tested again afterwards, so a managed climb speed is still set in the pass in
    // which the gate fires.
    topOfClimbGate(fmgs);
    if (c.SpdSelected) return;
    const std::int64_t s = clampToSpeedLimits(climbSpeed(fmgs, activeSpeedConstraint(fmgs)), c);
    const auto kt = static_cast<long double>(s);
    fmgs.core.ApSpeedTarget = kt;
    c.FcuSpeedWindow = kt;
    c.SpeedTarget = kt;
    c.ManagedSpeed = kt;
    // Only the write to the simulator is withheld at high Mach; the targets and the window above
    // are updated either way. The negated test also lets the write happen when the Mach target is
    // not a number.
    if (!(fmgs.core.ApMachTarget > MachGovernsClimb)) writeAutopilotSpeed(fmgs, link, s);
}

void cruiseEntrySpeed(model::Fmgs& fmgs, simlink::Link& link)
{
    auto& c = fmgs.cycle;
    if (c.FlightPhase != phase::Crz2) return;
    const std::int64_t barberKt = text::roundHalfEven32(fmgs.core.MaxSpeed);
    const std::int64_t s = clampToSpeedLimits(barberKt, c);
    const auto kt = static_cast<long double>(s);
    fmgs.core.ApSpeedTarget = kt;
    c.FcuSpeedWindow = kt;
    c.SpeedTarget = kt;
    c.ManagedSpeed = kt;
    writeAutopilotSpeed(fmgs, link, s);
    std::int32_t machRaw = 0;
    // If the Mach word cannot be read, the clamped speed written above stays in force. Otherwise a
    // raw word of 49152 (0.75) gives the barber pole less 15 kt, and 52429 (0.80) is replaced by
    // the ceiling.
    if (readNow<std::int32_t>(link, ApMachOffset, machRaw)) {
        if (static_cast<long double>(machRaw) / 65536 < CruiseMach)
            writeAutopilotSpeed(fmgs, link, barberKt - CruiseSpeedMarginKt);
        else
            writeNow<std::int32_t>(link, ApMachOffset, ManagedMachCeilingRaw);
    }
    // Comes last because this block works only in Crz2: once the gate has moved the phase on,
    // later passes return at the top.
    cruiseGate(fmgs);
}

void speedMachSwitching(model::Fmgs& fmgs, simlink::Link& link)
{
    auto& c = fmgs.cycle;
    auto& core = fmgs.core;
    const bool climbOrDescent =
        c.FmaVerticalActive == mode::Des || c.FmaVerticalActive == mode::Clb;
    // The other branch tests the Mach again instead of using a plain else, so a Mach that is not a
    // number enters neither and the modes stay as they were.
    if (core.Mach >= MachHoldFrom) {
        c.MachMode = true;
        if (!climbOrDescent) {
            core.AthrMachHold = true;
            core.AthrSpeedHold = false;
        }
        std::int32_t machRaw = 0;
        // The minimum only ever lowers the word: 52429 (0.80) comes down to 51773, while 49152
        // (0.75) is written back unchanged.
        if (!c.SpdSelected && readNow<std::int32_t>(link, ApMachOffset, machRaw))
            writeNow<std::int32_t>(link, ApMachOffset, std::min(machRaw, ManagedMachCeilingRaw));
    } else if (core.Mach < MachHoldFrom && !climbOrDescent && c.FlightPhase != phase::Preflight &&
               c.FlightPhase != phase::Takeoff) {
        if (!c.SpdSelected) c.MachMode = false;
        core.AthrMachHold = false;
        core.AthrSpeedHold = true;
    }
}

} // namespace cycle
