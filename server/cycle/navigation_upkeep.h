#pragma once
// What the main cycle keeps up to date between its blocks: the NAV engage
// inhibit, the aircraft position, the ND map worker's start, the hold indexes.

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
