/*
 * Rebuilds the speed limits in the cycle state from the core values: first the stall reference,
 * then the two lower speeds as multiples of it, last the upper limit.
 */
#include "server/cycle/speed_limits.h"

#include <algorithm>
#include <cstddef>

namespace cycle {

void updateSpeedLimits(model::Fmgs& fmgs)
{
    const core::State& s = fmgs.core;
    State& c = fmgs.cycle;
    // From configuration 2 on the landing stall speed applies.
    c.VsReference = s.FlapConfig > 2 ? s.StallSpeed : s.DesignSpeedA;

    if (s.LocApprArmInhibit) {
        c.SpeedLowerLimit = 0;
        c.AlphaFloorSpeed = -10; // never reached on the ground
    } else if (s.FlapConfig == 0) {
        // A VsReference of 100 gives 123 and 128 here, but 118 and 123 in the branch below.
        c.AlphaFloorSpeed = 1.23L * c.VsReference;
        c.SpeedLowerLimit = 1.28L * c.VsReference;
    } else {
        c.AlphaFloorSpeed = 1.18L * c.VsReference;
        c.SpeedLowerLimit = 1.23L * c.VsReference;
    }

    long double upper = 999;
    if (!s.GearUp) upper = std::min(upper, s.Vle);
    // Configuration 1 uses entry 0; one beyond the table adds no limit.
    if (s.FlapConfig > 0 && static_cast<std::size_t>(s.FlapConfig) <= s.FlapSpeedLimits.size())
        upper = std::min(upper, s.FlapSpeedLimits[static_cast<std::size_t>(s.FlapConfig) - 1]);
    c.SpeedUpperLimit = std::min(upper, s.MaxSpeed);
}

} // namespace cycle
