#pragma once
// The server's PFD pools (common/pfd pfd_pools.h), built at start-up with the
// server's start places into `cycle::State`, where the main cycle moves them.

#include "common/pfd/pfd_pools.h"
#include "platform/scene/scene.h"
#include "server/model/cycle_state.h"

namespace model {

// Throws std::logic_error when the scene lacks the PFD root or the sky plane.
void buildPfdPools(scene::Scene& scene, cycle::State& cycle);

} // namespace model
