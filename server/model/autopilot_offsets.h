#pragma once
// The simulator's autopilot, autothrottle and flight director words.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t ApMasterOffset = 0x07BC;            // 4 bytes, 1 = on
inline constexpr std::uint32_t ApNavHoldOffset = 0x07C4;           // 4 bytes, 1 = on
inline constexpr std::uint32_t ApHeadingHoldOffset = 0x07C8;       // 4 bytes, 1 = on
inline constexpr std::uint32_t ApHeadingOffset = 0x07CC;           // 2 bytes, degrees x 65536/360
inline constexpr std::uint32_t ApAltitudeHoldOffset = 0x07D0;      // 4 bytes, 1 = on
inline constexpr std::uint32_t ApAltitudeOffset = 0x07D4;          // 4 bytes, metres x 65536
inline constexpr std::uint32_t ApSpeedHoldOffset = 0x07DC;         // 4 bytes, 1 = on
inline constexpr std::uint32_t ApSpeedOffset = 0x07E2;             // 2 bytes, kt
inline constexpr std::uint32_t AthrMachHoldOffset = 0x07E4;        // 4 bytes, 1 = on
inline constexpr std::uint32_t ApMachOffset = 0x07E8;              // 4 bytes, Mach x 65536
inline constexpr std::uint32_t ApVsOffset = 0x07F2;                // 2 bytes, ft/min
inline constexpr std::uint32_t N1HoldOffset = 0x07F4;              // 4 bytes, 1 = on
inline constexpr std::uint32_t N1HoldTargetOffset = 0x07FA;        // 2 bytes, % x 16384/100
inline constexpr std::uint32_t AthrArmOffset = 0x0810;             // 4 bytes, 1 = armed
inline constexpr std::uint32_t FlightDirectorOffset = 0x2EE0;      // 4 bytes, 1 = on
inline constexpr std::uint32_t FlightDirectorPitchOffset = 0x2EE8; // 8 bytes, double

} // namespace model
