#pragma once
// The simulator's flight control words: control surfaces the laws write,
// pilot axes, flaps, gear, brakes and the aircraft systems switches.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t ElevatorOffset = 0x0BB2;      // 2 bytes, -16383..16383
inline constexpr std::uint32_t AileronOffset = 0x0BB6;       // 2 bytes, -16383..16383
inline constexpr std::uint32_t RudderOffset = 0x0BBA;        // 2 bytes, -16383..16383
inline constexpr std::uint32_t ParkingBrakeOffset = 0x0BC4;  // 2 bytes
inline constexpr std::uint32_t FlapControlOffset = 0x0BDC;   // 4 bytes
inline constexpr std::uint32_t GearNoseOffset = 0x0BEC;      // 4 bytes
inline constexpr std::uint32_t GearRightOffset = 0x0BF0;     // 4 bytes
inline constexpr std::uint32_t GearLeftOffset = 0x0BF4;      // 4 bytes
inline constexpr std::uint32_t LightSwitchesOffset = 0x0D0C; // 2 bytes
inline constexpr std::uint32_t FlapSurfaceOffset = 0x30F0;   // 2 bytes
inline constexpr std::uint32_t SlatSurfaceOffset = 0x30F8;   // 2 bytes
// Ground spoilers: 16383 extended, 0 retracted.
inline constexpr std::uint32_t SpoilerControlOffset = 0x0BD0; // 4 bytes
// Every bit set hands the surfaces and throttles to the laws.
inline constexpr std::uint32_t ControlDisconnectOffset = 0x310A; // 1 byte
inline constexpr std::uint32_t ElevatorAxisOffset = 0x3328;      // 2 bytes
inline constexpr std::uint32_t AileronAxisOffset = 0x332A;       // 2 bytes
inline constexpr std::uint32_t RudderAxisOffset = 0x332C;        // 2 bytes
inline constexpr std::uint32_t WingAntiIceOffset = 0x337D;       // 1 byte
inline constexpr std::uint32_t NoSmokingSignOffset = 0x341C;     // 1 byte
inline constexpr std::uint32_t SeatBeltsSignOffset = 0x341D;     // 1 byte

} // namespace model
