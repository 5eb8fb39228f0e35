#pragma once
// The simulator's autopilot and autothrottle words that both the main cycle
// and the flight laws write.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t ApMasterOffset = 0x07BC;    // 4 bytes, 1 = on
inline constexpr std::uint32_t ApHeadingOffset = 0x07CC;   // 2 bytes, degrees x 65536/360
inline constexpr std::uint32_t ApSpeedHoldOffset = 0x07DC; // 4 bytes, 1 = on
inline constexpr std::uint32_t ApSpeedOffset = 0x07E2;     // 2 bytes, kt
inline constexpr std::uint32_t ApMachOffset = 0x07E8;      // 4 bytes, Mach x 65536
inline constexpr std::uint32_t ApVsOffset = 0x07F2;        // 2 bytes, ft/min
inline constexpr std::uint32_t AthrArmOffset = 0x0810;     // 4 bytes, 1 = armed

} // namespace model
