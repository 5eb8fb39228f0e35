#pragma once
// The keys of the server's MCDU window, named by the key texts of the MCDU key
// messages; keys that send no message are named by their label. Line keys come
// first, LSK1..LSK6 then RSK1..RSK6, so a line key's number is its offset.

namespace fpln {

// clang-format off
enum class McduKey {
    LSK1, LSK2, LSK3, LSK4, LSK5, LSK6,
    RSK1, RSK2, RSK3, RSK4, RSK5, RSK6,
    DIRTO, PROG, PERF, INIT, DATA, FPLN, RADNAV, FUELPRED, SECFPLN, ATCCOMM,
    MCDUMENU, AIRPORT, BlankBottom, LEFT, UP, RIGHT, DOWN, BlankTop, DELTA,
};
// clang-format on

inline constexpr int McduKeyCount = static_cast<int>(McduKey::DELTA) + 1;

inline bool isLineKey(McduKey key)
{
    return key <= McduKey::RSK6;
}
inline bool isLeftLineKey(McduKey key)
{
    return key <= McduKey::LSK6;
}
// 1..6, top to bottom, for a line key.
inline int lineNumber(McduKey key)
{
    return static_cast<int>(key) % 6 + 1;
}

} // namespace fpln
