#pragma once
// The user-area words and bytes the cockpit panels (FCU, EFIS, MCDU keys,
// ECAM control, transponder) share with the simulator side and outside
// cockpit hardware.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t FcuSpeedWordOffset = 0x66C0;    // 2 bytes
inline constexpr std::uint32_t FcuHeadingWordOffset = 0x66C2;  // 2 bytes, signed
inline constexpr std::uint32_t FcuAltitudeWordOffset = 0x66C4; // 2 bytes
inline constexpr std::uint32_t FcuVsWordOffset = 0x66C6;       // 2 bytes, signed
inline constexpr std::uint32_t FcuLampsOffset = 0x66C8;        // 1 byte, lamp bits
inline constexpr std::uint32_t McduKeyOffset = 0x66C9;         // 1 byte, key code, then 0
inline constexpr std::uint32_t EfisFilterOffset = 0x66CA;      // 1 byte
inline constexpr std::uint32_t SdPageOffset = 0x66D0;          // 1 byte, page code, then 0
inline constexpr std::uint32_t FcuKeyOffset = 0x78EB;          // 1 byte, key code, then 0
inline constexpr std::uint32_t NdModeOffset = 0x78EC;          // 1 byte, 0..4
inline constexpr std::uint32_t NdRangeOffset = 0x78ED;         // 1 byte, 0..5
inline constexpr std::uint32_t NavSelectorOffset = 0x78EE;     // 1 byte
inline constexpr std::uint32_t TcasModeOffset = 0x7B91;        // 1 byte

// The V/S window's range either way (ft/min): the V/S word reads values
// above 9000 as step codes.
inline constexpr std::int32_t FcuVsLimit = 8000;

} // namespace model
