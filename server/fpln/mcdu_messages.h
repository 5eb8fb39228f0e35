#pragma once
// Texts a refused MCDU entry puts into the scratchpad, and the text a CLR on an
// empty scratchpad leaves there. While one of them stands in the scratchpad,
// typing is locked: only CLR acts, and it empties the scratchpad.

#include <string_view>

namespace fpln {

inline constexpr std::string_view NotAllowedText = "NOT ALLOWED"; // wrong format, out of range
inline constexpr std::string_view NotInDatabaseText = "NOT IN DATABASE";
inline constexpr std::string_view FormatErrorText = "FORMAT ERROR"; // weight or CG entry
inline constexpr std::string_view AwyWptMismatchText = "AWY/WPT MISMATCH";
inline constexpr std::string_view NoNavInterceptText = "NO NAV INTERCEPT";
inline constexpr std::string_view AdjustDesiredHdgTrkText = "ADJUST DESIRED HDG/TRK";
// CLR and four blanks: the next CLR deletes the field the line key names.
inline constexpr std::string_view ClrText = "CLR    ";

bool isLockedText(std::string_view scratchpad);

} // namespace fpln
