#pragma once
// The flight-warning phase (EcamPhase, 1 engines off .. 9 slowed down after
// landing) and the system display page the server chooses from it, once per
// pass, inside the frame build. One pass may advance several phases; after
// phase 7 nothing but touchdown moves it on (a climb back above 1500 ft stays
// in 7), and after a touch-and-go it stays 8.

#include "platform/timing/timer.h"
#include "server/model/fmgs.h"

namespace cycle {

// The 60 s one-shot started on entering phase 6; its tick sets Phase6Elapsed.
inline constexpr int Phase6Ms = 60000;

// The phase sequence, then, while SdPageAuto, the page: by phase, then "APU"
// while the APU start switch is on and its page not yet released
// (ApuAvailable; the switch off clears it), then "ENGINE" while the engine
// start switch or its latch is on. `fctlPageRunning`: the flight-control
// check timer runs, so phase 2 shows "F/CTL" instead of "WHEEL".
void updateFwcPhase(model::Fmgs& fmgs, timing::Timer& phase6Timer, bool fctlPageRunning);

} // namespace cycle
