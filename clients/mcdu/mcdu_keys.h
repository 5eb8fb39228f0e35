#pragma once
// The MCDU keypad: every key, where it sits in the MCDU window's client area
// (the screen fills left 84, top 21, 483 x 362 between the two columns of
// line keys). The key texts their records carry are common/wire's.

#include "common/wire/mcdu_key_texts.h"

#include <array>

namespace mcdu {

using wire::McduKey;

struct McduKeyDef
{
    McduKey key;
    const char* caption; // UTF-8, as drawn on the key
    int left, top, width, height;
};

inline constexpr int kMcduKeyCount = wire::McduKeyCount;

// In enum order.
extern const std::array<McduKeyDef, kMcduKeyCount> kMcduKeys;

inline const McduKeyDef& mcduKeyDef(McduKey key)
{
    return kMcduKeys[static_cast<int>(key)];
}

} // namespace mcdu
