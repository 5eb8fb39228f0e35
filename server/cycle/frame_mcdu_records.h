#pragma once
// The colour names of the MCDU records of the frame.

#include "platform/scene/node.h"

namespace cycle {

// The name a text's emission colour is sent as: "green", "purple", "yellow",
// "orange", "white" or "turq"; any other colour (the box amber too) is
// "white".
const char* TextColorName(const scene::Node& text);

} // namespace cycle
