#pragma once
// The MCDU keys and the texts of their key records ("#MCDUkey@<seq>@<text>#"):
// what mcdu-terminal sends and what the server matches. Keys that send no
// record (DATA, ATC COMM, AIRPORT and the two blank keys) have an empty text
// and are named by their label. Line keys come first, LSK1..LSK6 then
// RSK1..RSK6, so a line key's number is its offset. No key text begins
// another, so a received text matches one key at most.

#include <array>
#include <cstddef>
#include <string_view>

namespace wire {

// clang-format off
enum class McduKey {
    LSK1, LSK2, LSK3, LSK4, LSK5, LSK6,
    RSK1, RSK2, RSK3, RSK4, RSK5, RSK6,
    DIRTO, PROG, PERF, INIT, DATA, FPLN, RADNAV, FUELPRED, SECFPLN, ATCCOMM,
    MCDUMENU, AIRPORT, BlankBottom, LEFT, UP, RIGHT, DOWN, BlankTop, DELTA,
};

inline constexpr std::array<std::string_view, 31> McduKeyTexts{
    "LSK1", "LSK2", "LSK3", "LSK4", "LSK5", "LSK6",
    "RSK1", "RSK2", "RSK3", "RSK4", "RSK5", "RSK6",
    "DIRTO", "PROG", "PERF", "INIT", "", "FPLN", "RADNAV", "FUELPRED", "SECFPLN", "",
    "MCDUMENU", "", "", "LEFT", "UP", "RIGHT", "DOWN", "", "DELTA",
};
// clang-format on

inline constexpr int McduKeyCount = static_cast<int>(McduKey::DELTA) + 1;
static_assert(static_cast<std::size_t>(McduKeyCount) == McduKeyTexts.size());
static_assert(McduKeyTexts[static_cast<std::size_t>(McduKey::MCDUMENU)] == "MCDUMENU");

// The key text of a keyboard key's record ("#MCDUkey@<seq>@KEY@<code>@fin#").
inline constexpr std::string_view McduKeyboardText = "KEY";

// Empty for a key that sends nothing.
inline std::string_view mcduKeyText(McduKey key)
{
    return McduKeyTexts[static_cast<std::size_t>(key)];
}

} // namespace wire
