#pragma once
// The flight mode annunciator of the server's PFD: rewrites the texts,
// colours and visibility of the strip from the mode strings and the
// autothrust, autopilot and approach state. It only draws; it changes no
// mode and no target. Column 4 keeps what it showed while APPR is not armed.

#include "platform/scene/geometry.h"
#include "platform/scene/objects.h"
#include "server/model/fmgs.h"

namespace cycle {

inline constexpr scene::Rgba FmaWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr scene::Rgba FmaGreen{0.196f, 0.8f, 0.196f, 1.0f};
inline constexpr scene::Rgba FmaBlue{0.0f, 0.498f, 1.0f, 1.0f};

// The strip's objects, bound once (the main cycle keeps them). Throws
// std::logic_error when the scene lacks one of them.
struct FmaStrip
{
    explicit FmaStrip(const scene::Scene& scene);
    // Line and column from 1, as the strip is read.
    scene::Text& at(int line, int col) const { return *texts[line - 1][col - 1]; }

    scene::Text* texts[3][5]{};
    scene::Lines& togaBox;
    scene::Lines& separator;
    scene::Text& common;
    scene::Text& minimumValue;
    scene::Text& vsValue;
};

// One pass of the annunciator.
void DrawFma(model::Fmgs& fmgs, FmaStrip& strip);

} // namespace cycle
