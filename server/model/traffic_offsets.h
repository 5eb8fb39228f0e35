#pragma once
// The simulator's traffic table: 96 entries of 40 bytes, read whole.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t TrafficTableOffset = 0xF080;
inline constexpr std::uint32_t TrafficEntryBytes = 40;
inline constexpr std::uint32_t TrafficTableBytes = 96 * TrafficEntryBytes; // 3,840
// Within an entry (little-endian).
inline constexpr std::uint32_t TrafficIdAt = 0;       // u32, 0 = empty slot
inline constexpr std::uint32_t TrafficLatAt = 4;      // f32, degrees
inline constexpr std::uint32_t TrafficLonAt = 8;      // f32, degrees
inline constexpr std::uint32_t TrafficAltAt = 12;     // f32, ft
inline constexpr std::uint32_t TrafficHeadingAt = 16; // u16, 65536 = 360 degrees
inline constexpr std::uint32_t TrafficGsAt = 18;      // u16, kt
inline constexpr std::uint32_t TrafficVsAt = 20;      // s16, ft/min

} // namespace model
