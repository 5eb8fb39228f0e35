#pragma once
// A panel started while the simulator already runs its engines or its APU
// (the program restarted in flight or at the gate with an engine running):
// the switches they need are taken as set, so the panel's first ticks keep
// them fed and powered instead of acting on a cold aircraft's switches.

#include "clients/overhead/overhead_state.h"

namespace overhead {

// From the first simulator values read: for each running engine its master,
// generator, bleed and the fuel pumps of its side on; with an engine running
// the bus tie on, so the displays keep their power; with the APU turning its
// master and the left pumps that feed it on.
void takeRunningSwitches(OverheadState& s);

} // namespace overhead
