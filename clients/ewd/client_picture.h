#pragma once
// The display's picture: the shared engine and flap picture, the cyan target
// marks of the flap indicator, the memo area below it, and, in front of all,
// the black cover that hides everything while the display has no power.

#include "common/ewd/ewd_picture.h"

#include <array>

namespace ewd {

// One memo row: a title with its underline, an item and a value.
struct MemoRow
{
    scene::Text* title = nullptr;
    scene::Text* item = nullptr;
    scene::Text* value = nullptr; // right-aligned
    scene::Lines* underline = nullptr;
};

inline constexpr std::size_t kMemoRows = 6;

struct ClientPicture : EwdPicture
{
    // Where the flaps (T1 .. T4) and the slats (U1 .. U3) are going; hidden
    // at start.
    std::array<scene::Lines*, 4> flapTargets{};
    std::array<scene::Lines*, 3> slatTargets{};
    std::array<MemoRow, kMemoRows> memoRows{};
    scene::Polygon* memoArrow = nullptr; // more items than rows
    scene::Plane* NOELEC = nullptr;      // shown at start
};

// The shared picture under a new root `DummyEWD` below `parent`, the target
// marks, the memo rows and the cover.
ClientPicture buildClientPicture(scene::Node& parent);

} // namespace ewd
