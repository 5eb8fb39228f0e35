#pragma once
// The simulator's engine, thrust lever and fuel words, and the weights the
// INIT pages read.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t Throttle1LeverOffset = 0x088C;  // 2 bytes, -4096..16383
inline constexpr std::uint32_t Eng1CombustionOffset = 0x0894;  // 2 bytes
inline constexpr std::uint32_t Eng1AntiIceOffset = 0x08B2;     // 2 bytes
inline constexpr std::uint32_t EgtLeftOffset = 0x08BE;         // 2 bytes
inline constexpr std::uint32_t FuelFlowLeftOffset = 0x0918;    // 8 bytes
inline constexpr std::uint32_t Throttle2LeverOffset = 0x0924;  // 2 bytes, -4096..16383
inline constexpr std::uint32_t Eng2CombustionOffset = 0x092C;  // 2 bytes
inline constexpr std::uint32_t Eng2AntiIceOffset = 0x094A;     // 2 bytes
inline constexpr std::uint32_t EgtRightOffset = 0x0956;        // 2 bytes
inline constexpr std::uint32_t FuelFlowRightOffset = 0x09B0;   // 8 bytes
inline constexpr std::uint32_t ApuNOffset = 0x0B54;            // 4 bytes
inline constexpr std::uint32_t FuelOnBoardOffset = 0x126C;     // 4 bytes, lb
inline constexpr std::uint32_t FuelRateOffset = 0x1270;        // 4 bytes
inline constexpr std::uint32_t N1LeftOffset = 0x2010;          // 8 bytes
inline constexpr std::uint32_t N2LeftOffset = 0x2018;          // 8 bytes
inline constexpr std::uint32_t EprLeftOffset = 0x2030;         // 8 bytes
inline constexpr std::uint32_t N1RightOffset = 0x2110;         // 8 bytes
inline constexpr std::uint32_t N2RightOffset = 0x2118;         // 8 bytes
inline constexpr std::uint32_t EprRightOffset = 0x2130;        // 8 bytes
inline constexpr std::uint32_t CentreOfGravityOffset = 0x2EF8; // 8 bytes, fraction of MAC
inline constexpr std::uint32_t ThrottleAxisOffset = 0x332E;    // 2 bytes
inline constexpr std::uint32_t ZeroFuelWeightOffset = 0x3BFC;  // 4 bytes, lb x 256

} // namespace model
