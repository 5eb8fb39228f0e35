#pragma once
// The colours of the ND picture (front emission or line colour).

#include "platform/scene/geometry.h"

namespace nd {

inline constexpr scene::Rgba White{1, 1, 1, 1};
inline constexpr scene::Rgba Black{0, 0, 0, 1};
inline constexpr scene::Rgba Green{0.196078f, 0.8f, 0.196078f, 1};
inline constexpr scene::Rgba Magenta{1, 0, 1, 1};
inline constexpr scene::Rgba Cyan{0, 1, 1, 1};
inline constexpr scene::Rgba Yellow{1, 1, 0, 1};
inline constexpr scene::Rgba Red{1, 0, 0, 1};
inline constexpr scene::Rgba Amber{1, 0.498f, 0, 1};

} // namespace nd
