#pragma once
// The mode texts of the four annunciator strings (cycle::State::Fma*). Every
// writer and reader compares against these spellings; an empty string is no
// mode, and a text not listed here never matches a mode.

#include <string_view>

namespace cycle::mode {

inline constexpr std::string_view None = "";
// Lateral.
inline constexpr std::string_view Hdg = "HDG";
inline constexpr std::string_view Nav = "NAV";
inline constexpr std::string_view LocStar = "LOC*";
inline constexpr std::string_view Loc = "LOC";
inline constexpr std::string_view AppNav = "APP NAV";
// Vertical.
inline constexpr std::string_view Clb = "CLB";
inline constexpr std::string_view Climb = "CLIMB"; // set by the input/output pass at take-off
inline constexpr std::string_view Des = "DES";
inline constexpr std::string_view AltStar = "ALT*";
inline constexpr std::string_view Alt = "ALT";
inline constexpr std::string_view Vs = "V/S";
inline constexpr std::string_view GsStar = "G/S*";
inline constexpr std::string_view Gs = "G/S";
inline constexpr std::string_view Final = "FINAL";

} // namespace cycle::mode
