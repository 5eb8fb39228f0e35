#pragma once
// Managed speed and Mach targets of the mode logic: the climb speed when the
// take-off ends, the managed climb speed, the cruise entry speed and the
// switch between autothrust speed and Mach hold. Speeds are whole knots,
// kept within the speed-tape limits (SpeedLowerLimit wins over
// SpeedUpperLimit when they cross).

#include "platform/simlink/link.h"
#include "server/model/fmgs.h"

#include <cstdint>

namespace cycle {

// Autopilot Mach at 0.79 (x 65536, rounded down): the managed Mach ceiling.
inline constexpr std::int32_t ManagedMachCeilingRaw = 51773;

// The speed constraint (kt) of the active plan's TO element; 0 when there is
// none or the cursor points outside the plan.
std::int32_t activeSpeedConstraint(const model::Fmgs& fmgs);

// Writes the autopilot speed word (kt). The word is the server's own: while a
// write has not gone through, the io pass leaves the word's older value out of
// the target.
void writeAutopilotSpeed(model::Fmgs& fmgs, simlink::Link& link, std::int64_t kt);

// The phase gate to "CLIMB" and, when it fired, the first climb speed.
void climbGateWithSpeed(model::Fmgs& fmgs, simlink::Link& link);
// While in "CLIMB": the top-of-climb gate, then the managed climb speed.
void managedClimbSpeed(model::Fmgs& fmgs, simlink::Link& link);
// While in "CRZ2": the cruise speed and Mach, then the gate to "CRZ".
void cruiseEntrySpeed(model::Fmgs& fmgs, simlink::Link& link);
// Speed or Mach hold by the Mach number.
void speedMachSwitching(model::Fmgs& fmgs, simlink::Link& link);

} // namespace cycle
