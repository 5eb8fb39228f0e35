#pragma once
// The flight mode annunciator of the server's PFD: rewrites the texts,
// colours and visibility of the strip from the mode strings and the
// autothrust, autopilot and approach state. It only draws; it changes no
// mode and no target. Column 4 keeps what it showed while APPR is not armed.

#include "platform/scene/geometry.h"
#include "server/model/fmgs.h"

namespace cycle {

inline constexpr scene::Rgba FmaWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr scene::Rgba FmaGreen{0.196f, 0.8f, 0.196f, 1.0f};
inline constexpr scene::Rgba FmaBlue{0.0f, 0.498f, 1.0f, 1.0f};

// One pass of the annunciator. Throws std::logic_error when the scene lacks
// one of its objects.
void DrawFma(model::Fmgs& fmgs);

} // namespace cycle
