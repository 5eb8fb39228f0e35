#pragma once
// The simulator's navigation radio words: tuned frequencies, idents,
// needles, courses and distances.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t Adf2BcdOffset = 0x02D4;          // 2 bytes
inline constexpr std::uint32_t Adf2ExtensionOffset = 0x02D6;    // 2 bytes
inline constexpr std::uint32_t Adf2BearingOffset = 0x02D8;      // 2 bytes
inline constexpr std::uint32_t Adf2IdentOffset = 0x02DC;        // 6 bytes
inline constexpr std::uint32_t Dme1DistanceOffset = 0x0300;     // 2 bytes
inline constexpr std::uint32_t Dme2DistanceOffset = 0x0306;     // 2 bytes
inline constexpr std::uint32_t Adf1BcdOffset = 0x034C;          // 2 bytes
inline constexpr std::uint32_t Nav1BcdOffset = 0x0350;          // 2 bytes
inline constexpr std::uint32_t Nav2BcdOffset = 0x0352;          // 2 bytes
inline constexpr std::uint32_t Adf1ExtensionOffset = 0x0356;    // 2 bytes
inline constexpr std::uint32_t Dme2FlagsOffset = 0x07C0;        // 1 byte
inline constexpr std::uint32_t LocInverseCourseOffset = 0x0870; // 2 bytes
inline constexpr std::uint32_t GsInclinationOffset = 0x0872;    // 2 bytes
inline constexpr std::uint32_t GsTransmitterLatOffset = 0x0874; // 4 bytes
inline constexpr std::uint32_t GsTransmitterLonOffset = 0x0878; // 4 bytes
inline constexpr std::uint32_t LocNeedleOffset = 0x0C48;        // 1 byte
inline constexpr std::uint32_t GsNeedleOffset = 0x0C49;         // 1 byte
inline constexpr std::uint32_t Nav1ToFromOffset = 0x0C4B;       // 1 byte
inline constexpr std::uint32_t GsUsableOffset = 0x0C4C;         // 1 byte
inline constexpr std::uint32_t Nav1CodeFlagsOffset = 0x0C4D;    // 1 byte
inline constexpr std::uint32_t Nav1CourseOffset = 0x0C4E;       // 2 bytes
inline constexpr std::uint32_t Vor1RadialOffset = 0x0C50;       // 2 bytes
inline constexpr std::uint32_t Nav2CourseOffset = 0x0C5E;       // 2 bytes
inline constexpr std::uint32_t Vor2RadialOffset = 0x0C60;       // 2 bytes
inline constexpr std::uint32_t Adf1BearingOffset = 0x0C6A;      // 2 bytes
inline constexpr std::uint32_t Nav1IdentOffset = 0x3000;        // 6 bytes
inline constexpr std::uint32_t Nav2IdentOffset = 0x301F;        // 6 bytes
inline constexpr std::uint32_t Adf1IdentOffset = 0x303E;        // 6 bytes

} // namespace model
