#pragma once
// The PFD's speed, altitude, vertical speed and heading scales (names in
// pfd_objects.h).

#include "common/pfd/pfd_objects.h"
#include "platform/scene/node.h"

namespace pfd {

void buildPfdScales(scene::Node& pfdRoot, const PfdSceneVariant& variant);

} // namespace pfd
