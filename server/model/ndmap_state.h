#pragma once
// State of the ND map and terrain workers as the window thread sees it.
// Members come with the features that need them.

#include "platform/scene/image.h"

#include <memory>

namespace ndmap {

inline constexpr int TerrainBitmapSize = 150; // pixels, square

struct State
{
    // The terrain picture the terrain worker draws; made at start, freed at close.
    std::unique_ptr<scene::Image> TerrainBitmap;
};

} // namespace ndmap
