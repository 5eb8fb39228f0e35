#pragma once
// The PFD's speed, altitude, vertical speed and heading scales (names in
// pfd_scene_objects.h).

#include "platform/scene/node.h"

namespace model::pfd {

void buildPfdScales(scene::Node& pfdRoot);

} // namespace model::pfd
