#pragma once
// The guidance block of the main cycle: moves the active plan along as the
// aircraft flies it, starts the descent and the approach at their points, and
// gives the simulator's autopilot its heading and altitude.

#include "platform/simlink/link.h"
#include "server/model/fmgs.h"

namespace cycle {

// One pass of the block. Order: radial intercepts and waypoint sequencing,
// altitude-terminated sequencing, top of descent, deceleration point and
// vertical deviation, NAV heading, hold fix skip and hold flying, descent path
// switch and autopilot altitude. Each write to the simulator is exchanged at
// once; a failed one changes nothing else. `approachText` is the ND's approach
// message (PfdDisplay holds it).
void RunGuidance(model::Fmgs& fmgs, simlink::Link& link, const scene::Text& approachText);

} // namespace cycle
