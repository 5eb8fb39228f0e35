#pragma once
// The scratchpad line of the MCDU screen: the text the keys keep equal to the
// scratchpad, and the overfly mark beside it that the DELTA key shows and
// typing hides. Positions are in the MCDU root's frame (Y up, Z falling from
// the screen's left edge at 6 toward the right, seen from +X).

#include "platform/scene/node.h"

namespace model {

inline constexpr const char* ScratchTextName = "scratchTxt";
inline constexpr const char* OverflyMarkName = "ovfyDelta";

// Adds both objects under the MCDU root: the text empty and white, the mark
// hidden.
void buildMcduScratchpad(scene::Node& mcduRoot);

} // namespace model
