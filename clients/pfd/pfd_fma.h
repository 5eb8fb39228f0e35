#pragma once
// The flight mode annunciator, the last redraw step (step 10): the vertical
// speed target, the five columns and the common landing modes, rewritten
// every pass from the latest frame and batch.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_sim_values.h"
#include "common/pfd/pfd_handles.h"

namespace pfd {

void drawFlightModeAnnunciator(const PfdHandles& objects, const PfdSimValues& sim,
                               const PfdFrameValues& frame);

} // namespace pfd
