#pragma once
// The redraw steps of the attitude sphere: the attitude flags, the
// ground-control cross and the attitude (step 1, after the power cover), the
// flight director bars (step 3) and the flight path vector and director
// (step 9, after the track diamond).

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_sim_values.h"
#include "common/pfd/pfd_handles.h"

namespace pfd {

void drawAttitude(const PfdHandles& objects, const PfdSimValues& sim, const PfdFrameValues& frame);

// Enabled by the captain's director on the captain's side and by the first
// officer's own switch in first-officer mode.
void drawFlightDirectorBars(const PfdHandles& objects, const PfdSimValues& sim,
                            const PfdFrameValues& frame, bool firstOfficerMode);

// The director symbol follows the captain's `FdOn` on both sides.
void drawFlightPath(const PfdHandles& objects, const PfdSimValues& sim,
                    const PfdFrameValues& frame);

} // namespace pfd
