#pragma once
// The speed scale's steps of the redraw pass: the moving scale and its
// marks (step 2), the maximum-speed band (step 7), the green dot, low-speed
// bands and flap marks (step 8) and the take-off speeds' visibility (step 10).
// Heights are scene units from the speed index, 0.035 per knot.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_sim_values.h"
#include "common/pfd/pfd_handles.h"
#include "common/pfd/pfd_pools.h"

namespace pfd {

// The band speeds filtered from pass to pass (kt); 0 at start-up.
struct SpeedBandState
{
    double SmoothedMaxSpeed = 0;
    double SmoothedLowSpeed = 0;
};

// The speed the scale stands at: `Ias`, but no lower than 40 kt.
double tapeSpeed(double ias);

// Step 2: labels and ticks, trend, V1 and VR places, target or managed range,
// Mach.
void drawSpeedScale(const PfdHandles& objects, const PfdPools& pools, const PfdFrameValues& frame,
                    const PfdSimValues& sim);

// Step 7: the maximum speed of the configuration and the band at it.
double maximumSpeedLimit(const PfdFrameValues& frame, const PfdSimValues& sim);
void drawMaxSpeedBand(const PfdHandles& objects, const PfdFrameValues& frame,
                      const PfdSimValues& sim, SpeedBandState& state);

// Step 8: green dot, stall, alpha-protection and VLS bands, F and S, next flap
// limit.
void drawSpeedLimitBands(const PfdHandles& objects, const PfdFrameValues& frame,
                         const PfdSimValues& sim, SpeedBandState& state);

// Step 10: V1 and VR show before and during take-off only.
void showTakeoffSpeeds(const PfdHandles& objects, const PfdFrameValues& frame);

} // namespace pfd
