#pragma once
// The flight-mode logic of a main-cycle pass: the four annunciator strings
// (cycle::State::Fma*), the phase gates at their places, the managed speed and
// Mach targets at take-off, climb and cruise entry and the autothrust
// speed/Mach hold (the V-speed marks follow: PfdDisplay::vSpeedMarks). Rules
// run in a fixed order on every pass, each seeing what the rules before it
// changed.

#include "platform/simlink/link.h"
#include "server/model/fmgs.h"

namespace cycle {

// One pass of the mode logic. Simulator writes (autopilot speed 0x07E2 and
// Mach 0x07E8, the FCU speed user word 0x66C0) are exchanged at once; a failed
// exchange is ignored and tried again on a later pass.
void RunModeLogic(model::Fmgs& fmgs, simlink::Link& link);

} // namespace cycle
