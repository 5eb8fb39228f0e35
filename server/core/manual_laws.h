#pragma once
// The laws that fly the aircraft while autopilot 1 is off: pitch attitude
// hold with attitude and load-factor protection, bank hold with bank angle
// protection and a roll-rate law while the stick moves; and the yaw damper,
// which runs on every pass. Each writes its control value and exchanges it.

#include "server/core/io_cycle.h"
#include "server/model/fmgs.h"

namespace core {

// Elevator (0x0BB2) from the elevator axis of the pass.
void manualPitchLaw(model::Fmgs& fmgs, IoPass& pass);
// Ailerons (0x0BB6) from the aileron axis.
void manualRollLaw(model::Fmgs& fmgs, IoPass& pass);
// Rudder (0x0BBA): centres the slip ball in flight, follows the pedals on the
// ground and below 15 ft.
void yawDamper(model::Fmgs& fmgs, IoPass& pass);

// The flight control step of the pass: the manual laws while autopilot 1 is
// off, then the yaw damper.
void runControlLaws(model::Fmgs& fmgs, IoPass& pass);

} // namespace core
