#pragma once
// The MCDU keypad: every key, where it sits in the MCDU window's client area
// (the screen fills left 84, top 21, 483 x 362 between the two columns of
// line keys) and the key text its record carries. Keys with no key text send
// nothing.

#include <array>
#include <string_view>

namespace mcdu {

// clang-format off
enum class McduKey {
    LSK1, LSK2, LSK3, LSK4, LSK5, LSK6,
    RSK1, RSK2, RSK3, RSK4, RSK5, RSK6,
    DIRTO, PROG, PERF, INIT, DATA, BlankTop,
    FPLN, RADNAV, FUELPRED, SECFPLN, ATCCOMM, MCDUMENU,
    AIRPORT, BlankBottom,
    LEFT, UP, RIGHT, DOWN, DELTA,
};
// clang-format on

struct McduKeyDef
{
    McduKey key;
    const char* caption; // UTF-8, as drawn on the key
    int left, top, width, height;
    std::string_view keyText; // empty: the key sends nothing
};

inline constexpr int kMcduKeyCount = 31;

// In enum order.
extern const std::array<McduKeyDef, kMcduKeyCount> kMcduKeys;

inline const McduKeyDef& mcduKeyDef(McduKey key)
{
    return kMcduKeys[static_cast<int>(key)];
}

} // namespace mcdu
