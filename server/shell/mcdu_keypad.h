#pragma once
// The keys of the server's MCDU window: caption and place in the window's
// client area, around the screen (left 84, top 21, 483 x 362).

#include "server/fpln/mcdu_key.h"

#include <array>

namespace shell {

struct McduButton
{
    fpln::McduKey key;
    const char* caption; // UTF-8
    int left, top, width, height;
};

// In key order.
extern const std::array<McduButton, fpln::McduKeyCount> McduButtons;

} // namespace shell
