#pragma once
// The speed limits of every pass: the stall speed they are built on, the
// lowest selectable speed (VLS), the alpha-floor speed and the highest
// selectable speed (VMAX), for the FCU, the managed speed and the displays.

#include "server/model/fmgs.h"

namespace cycle {

void updateSpeedLimits(model::Fmgs& fmgs);

} // namespace cycle
