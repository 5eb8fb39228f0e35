#pragma once
// The words of a traffic slot on the wire and in the ND's traffic table: its
// class, and the trend of its vertical speed.

#include <string_view>

namespace wire {

// Traffic class words; the first four are followed by the symbol's across (Z)
// and up (Y) scene position.
inline constexpr std::string_view kTrafficProx = "PROX";
inline constexpr std::string_view kTrafficOther = "OTHER";
inline constexpr std::string_view kTrafficRa = "RA";
inline constexpr std::string_view kTrafficTa = "TA";
inline constexpr std::string_view kTrafficHide = "HIDE";
// Trend words.
inline constexpr std::string_view kTrendUp = "UP";
inline constexpr std::string_view kTrendDown = "DN";
inline constexpr std::string_view kTrendSteady = "STEADY";

inline bool trafficClassHasPosition(std::string_view word)
{
    return word == kTrafficProx || word == kTrafficOther || word == kTrafficRa ||
           word == kTrafficTa;
}

} // namespace wire
