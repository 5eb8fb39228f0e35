#pragma once
// The redraw steps of the lower PFD and the ILS symbols: horizon ticks,
// heading scale and selected heading (step 4), the deviation diamonds
// (step 6), and the track diamond, the ILS DME text and the localiser and
// glideslope scales (step 9, the track before the flight path symbols).

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_sim_values.h"
#include "common/pfd/pfd_handles.h"
#include "common/pfd/pfd_pools.h"

namespace pfd {

// Step 4. Brings `sim.MagneticHeading` into [0, 360) and keeps it there; the
// horizon ticks read it as the batch left it.
void drawHeadingScale(const PfdHandles& objects, const PfdPools& pools, PfdSimValues& sim,
                      const PfdFrameValues& frame);

// Step 6.
void drawIlsDeviations(const PfdHandles& objects, const PfdSimValues& sim, bool lsOn);

// Step 9, first part: places the track diamond and returns the drift angle
// (degrees) it stands for.
double drawTrackMark(const PfdHandles& objects, const PfdSimValues& sim);

// Step 9, after the flight path symbols: DME text, localiser scale, the ILS
// received symbols and the glideslope scale. `lsOn` is this side's LS button.
void drawIlsScales(const PfdHandles& objects, const PfdSimValues& sim, bool lsOn);

} // namespace pfd
