#pragma once
// Where the terrain picture lies on the ND, one placement for both programs:
// the terrain publish places it, and in PLAN the map publish too, so that the
// picture follows a new plan centre.

#include "platform/scene/node.h"

#include <cstdint>

namespace terrain {

// The terrain plane for the ND mode `ndMode`: 8 x 8 units 2 below the centre
// in ARC, 4 x 4 under the PLAN aircraft symbol `planAircraft` (placed in the
// display plane: x right, y up; null: at the centre) in PLAN, 4 x 4 at the
// centre otherwise.
void placeTerrainPlane(scene::Plane& plane, std::int32_t ndMode, const scene::Node* planAircraft);

} // namespace terrain
