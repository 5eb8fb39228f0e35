#pragma once
// The autopilot side of the pass, after the thrust actuation: the heading
// target given to the simulator (selected heading or track, localiser
// tracking), heading to bank to aileron, and the approach and vertical modes:
// which of the simulator's own holds run, glideslope tracking, and speed on
// elevator in climb, take-off and idle descent.

#include "server/core/io_cycle.h"
#include "server/core/io_scene.h"
#include "server/model/fmgs.h"

namespace core {

// Distance (NM) from the aircraft to the glideslope transmitter.
long double distanceToGsTransmitterNm(const model::Fmgs& fmgs);

// The selected heading or track as the simulator's heading target (0x07CC).
void selectedHeadingLaw(model::Fmgs& fmgs, IoPass& pass);
// The localiser course plus an intercept angle as the heading target, with
// APPR or LOC alone alike.
void localiserLaw(model::Fmgs& fmgs, IoPass& pass, IoScene& io, long double gsDistanceNm);
// Heading error to commanded bank (BankCommand) to ailerons (0x0BB6).
void headingToBankLaw(model::Fmgs& fmgs, IoPass& pass, long double gsDistanceNm);
// The simulator's master and speed hold by mode (never its NAV hold); glideslope
// tracking; speed on elevator (PitchTarget) in climb and idle descent.
void verticalModeLaws(model::Fmgs& fmgs, IoPass& pass, IoScene& io, long double gsDistanceNm);

// Step 8 of the pass: the four above in that order.
void runAutopilotLaws(model::Fmgs& fmgs, IoPass& pass, IoScene& io);

} // namespace core
