#pragma once
// The manual laws' hold targets as the FCU and the start in the air set them.

#include "server/model/core_state.h"

namespace cycle {

// The manual laws hold the attitude the aircraft has now (an AP1 push, a
// start in the air), so that a hands-off aircraft keeps it instead of
// flying level and wings level.
inline void holdPresentAttitude(core::State& s)
{
    s.BankHoldTarget = s.BankAngle;
    s.PitchHoldTarget = s.PitchAttitude;
}

} // namespace cycle
