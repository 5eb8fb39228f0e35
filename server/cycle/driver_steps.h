#pragma once
// The main cycle's own small steps between the blocks of a pass.

#include "server/model/fmgs.h"

namespace cycle {

// A direct-to inhibits NAV until the aircraft flies a leg that does not
// start at one of the radial elements ("IN-BND", "OUT-BND").
void resetNavEngageInhibit(model::Fmgs& fmgs);
// AircraftLat/AircraftLon from the raw position of the last input/output pass.
void convertAircraftPosition(model::Fmgs& fmgs);
// Counts the pass and starts the ND map worker when at least three passes
// have gone since the last start and the previous worker has finished.
void launchMapWorkerWhenDue(model::Fmgs& fmgs);
// Keeps the hold indexes consistent while the active plan has holds.
void triggerHoldReindex(model::Fmgs& fmgs);

} // namespace cycle
