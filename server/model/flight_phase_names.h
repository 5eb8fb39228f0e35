#pragma once
// The texts of the flight phase (cycle::State::FlightPhase). Every writer and
// reader compares against these spellings; empty is the phase before the
// first pass.

#include <string_view>

namespace cycle::phase {

inline constexpr std::string_view None = "";
inline constexpr std::string_view Preflight = "PREFLIGHT";
inline constexpr std::string_view Takeoff = "TAKEOFF";
inline constexpr std::string_view Climb = "CLIMB";
// Lasts only until the cruise gate of the same pass.
inline constexpr std::string_view Crz2 = "CRZ2";
inline constexpr std::string_view Crz = "CRZ";
inline constexpr std::string_view Des = "DES";
inline constexpr std::string_view Appr = "APPR";
// Airborne without a flight-management start.
inline constexpr std::string_view ToyMode = "TOYMODE";
// Compared by the mode logic; nothing sets it.
inline constexpr std::string_view GoAround = "GOAROUND";

} // namespace cycle::phase
