#pragma once
// The simulator's words for the aircraft's attitude, air data, position,
// surroundings and clock.

#include <cstdint>

namespace model {

inline constexpr std::uint32_t GroundElevationOffset = 0x0020;      // 4 bytes, m x 256
inline constexpr std::uint32_t UtcHourOffset = 0x023B;              // 1 byte
inline constexpr std::uint32_t UtcMinuteOffset = 0x023C;            // 1 byte
inline constexpr std::uint32_t MagVarOffset = 0x02A0;               // 2 bytes
inline constexpr std::uint32_t GroundSpeedOffset = 0x02B4;          // 4 bytes
inline constexpr std::uint32_t TrueAirspeedOffset = 0x02B8;         // 4 bytes
inline constexpr std::uint32_t IasOffset = 0x02BC;                  // 4 bytes
inline constexpr std::uint32_t MaxSpeedOffset = 0x02C4;             // 4 bytes
inline constexpr std::uint32_t VerticalSpeedOffset = 0x02C8;        // 4 bytes
inline constexpr std::uint32_t AltimeterSettingOffset = 0x0330;     // 2 bytes, hPa x 16
inline constexpr std::uint32_t OnGroundOffset = 0x0366;             // 2 bytes
inline constexpr std::uint32_t SlipBallOffset = 0x036E;             // 1 byte
inline constexpr std::uint32_t StallSpeedOffset = 0x0538;           // 8 bytes
inline constexpr std::uint32_t DesignSpeedAOffset = 0x0540;         // 8 bytes
inline constexpr std::uint32_t CruiseDesignSpeedOffset = 0x0548;    // 8 bytes
inline constexpr std::uint32_t DesignSpeedBOffset = 0x0550;         // 8 bytes
inline constexpr std::uint32_t RawLatitudeOffset = 0x0560;          // 8 bytes
inline constexpr std::uint32_t RawLongitudeOffset = 0x0568;         // 8 bytes
inline constexpr std::uint32_t TrueHeadingOffset = 0x0580;          // 4 bytes
inline constexpr std::uint32_t DescentMachLimitOffset = 0x0B0C;     // 4 bytes
inline constexpr std::uint32_t AmbientWindSpeedOffset = 0x0E90;     // 2 bytes
inline constexpr std::uint32_t AmbientWindDirectionOffset = 0x0E92; // 2 bytes
inline constexpr std::uint32_t LoadFactorOffset = 0x11BA;           // 2 bytes
inline constexpr std::uint32_t MachOffset = 0x11C6;                 // 2 bytes
inline constexpr std::uint32_t VerticalVelocityOffset = 0x2DC8;     // 8 bytes
inline constexpr std::uint32_t AngleOfAttackOffset = 0x2ED0;        // 8 bytes
inline constexpr std::uint32_t PitchAttitudeOffset = 0x2F70;        // 8 bytes
inline constexpr std::uint32_t BankAngleOffset = 0x2F78;            // 8 bytes
inline constexpr std::uint32_t SpeedTrendOffset = 0x3070;           // 8 bytes
inline constexpr std::uint32_t RollRateOffset = 0x30B0;             // 8 bytes
inline constexpr std::uint32_t RadioAltitudeOffset = 0x31E4;        // 4 bytes
inline constexpr std::uint32_t AltitudeOffset = 0x3324;             // 4 bytes

} // namespace model
