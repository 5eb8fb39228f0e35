#pragma once
// The MCDU's amber entry boxes: the declared template `carreorange` (a hidden
// closed outline of one character cell) and the 39 copies the start-up makes
// of it under the MCDU root, which the pages show to mark fields awaiting an
// entry. Boxes are numbered 0 .. 38 in the order of the frame's box flags.
//
// MCDU screen frame: seen from the +X camera, Y up, Z from the left edge at 6
// decreasing to the right; X is depth.

#include "platform/scene/objects.h"
#include "server/model/cycle_state.h"

#include <cstddef>

namespace model {

inline constexpr const char* McduBoxTemplateName = "carreorange";
inline constexpr std::size_t McduBoxCount = 39;
// The box amber of the template's line colour, which a few prompts copy.
inline constexpr scene::Rgba McduBoxAmber{1.0f, 0.498039f, 0.0f, 1.0f};

// Declares the template under the MCDU root.
scene::Lines& buildMcduBoxTemplate(scene::Node& mcduRoot);

// Centre (y, z) of box `index` (0 .. 38) on the MCDU screen.
struct McduBoxPlace
{
    float y;
    float z;
};
McduBoxPlace mcduBoxPlace(std::size_t index);

// Makes the 39 boxes under the MCDU root as copies of the template and keeps
// them in cycle.McduBoxes. Throws std::logic_error when the scene lacks the
// root or the template.
void buildMcduBoxes(scene::Scene& scene, cycle::State& cycle);

} // namespace model
