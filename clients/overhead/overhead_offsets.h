#pragma once
// The simulator offsets the overhead panel reads and writes, named once.

#include <cstdint>

namespace overhead {

// Read on every tick of the systems cycle.
inline constexpr std::uint32_t kApuNOffset = 0x0B54;           // f32, percent
inline constexpr std::uint32_t kIasOffset = 0x02BC;            // u32, kt x 128
inline constexpr std::uint32_t kEng1CombustionOffset = 0x0894; // 2, 1 running
inline constexpr std::uint32_t kEng2CombustionOffset = 0x092C;
inline constexpr std::uint32_t kWingAntiIceOffset = 0x337D; // 1, also written
inline constexpr std::uint32_t kEng1AntiIceOffset = 0x08B2; // 2, also written
inline constexpr std::uint32_t kEng2AntiIceOffset = 0x094A;
// Tank level (fill fraction x 128 x 65536) and capacity (US gallons), 4 each.
inline constexpr std::uint32_t kLeftMainLevelOffset = 0x0B7C, kLeftMainCapOffset = 0x0B80;
inline constexpr std::uint32_t kLeftAuxLevelOffset = 0x0B84, kLeftAuxCapOffset = 0x0B88;
inline constexpr std::uint32_t kRightMainLevelOffset = 0x0B94, kRightMainCapOffset = 0x0B98;
inline constexpr std::uint32_t kRightAuxLevelOffset = 0x0B9C, kRightAuxCapOffset = 0x0BA0;
inline constexpr std::uint32_t kCentreLevelOffset = 0x0B74, kCentreCapOffset = 0x0B78;
inline constexpr std::uint32_t kCentre2LevelOffset = 0x1244, kCentre2CapOffset = 0x1248;
inline constexpr std::uint32_t kCentre3LevelOffset = 0x124C, kCentre3CapOffset = 0x1250;
inline constexpr std::uint32_t kFuelWeightOffset = 0x0AF4; // u16, lb per US gallon x 256
inline constexpr std::uint32_t kLightWordOffset = 0x0D0C;  // u16, also written
// Gear positions, 4 each, 0 up to 16383 down.
inline constexpr std::uint32_t kNoseGearOffset = 0x0BEC, kRightGearOffset = 0x0BF0,
                               kLeftGearOffset = 0x0BF4;
inline constexpr std::uint32_t kApuGenOffset = 0x0B51;                         // 1, also written
inline constexpr std::uint32_t kGen2Offset = 0x3AB8;                           // 4, also written
inline constexpr std::uint32_t kGen1Offset = 0x3B78;                           // 4, also written
inline constexpr std::uint32_t kOnGroundOffset = 0x0366;                       // 2
inline constexpr std::uint32_t kEng1N1Offset = 0x0898, kEng2N1Offset = 0x0930; // 2, 16384 = 100 %
inline constexpr std::uint32_t kEng1N2Offset = 0x0896, kEng2N2Offset = 0x092E;
inline constexpr std::uint32_t kTatOffset = 0x11D0;             // s16, deg C x 256
inline constexpr std::uint32_t kVerticalSpeedOffset = 0x02C8;   // s32, m/s x 256
inline constexpr std::uint32_t kAmbientPressureOffset = 0x28C8; // f64, lb per square foot
inline constexpr std::uint32_t kAltitudeOffset = 0x3324;        // s32, ft
inline constexpr std::uint32_t kPauseOffset = 0x0264;           // 2, not 0 while paused
inline constexpr std::uint32_t kHardwareByteOffset = 0x66D1;    // 1, also written
inline constexpr std::uint32_t kHardwareKeyOffset = 0x66D2;     // 1, also written

// Written.
// The simulator's tank number feeding each engine, s32.
inline constexpr std::uint32_t kEng1FeedOffset = 0x2054, kEng2FeedOffset = 0x2154;
// A simulator control: its number (s32) then its parameter (s32).
inline constexpr std::uint32_t kSimControlOffset = 0x3110;
inline constexpr std::int32_t kApuShutDownControl = 66705;
// Wheel brake application, 1 each, 0 to 200; both get the same value and the
// right one is read back.
inline constexpr std::uint32_t kLeftBrakeOffset = 0x0C00, kRightBrakeOffset = 0x0C01;
// Fuel levers (16384 on, 0 off) and starters (1 engaged, 0 released), 2 each.
inline constexpr std::uint32_t kEng1FuelLeverOffset = 0x0890, kEng2FuelLeverOffset = 0x0928;
inline constexpr std::uint32_t kEng1StarterOffset = 0x0892, kEng2StarterOffset = 0x092A;

// Cabin signs, 1 each, 1 on.
inline constexpr std::uint32_t kSeatBeltSignOffset = 0x341D, kNoSmokingSignOffset = 0x341C;
// APU start: the APU's target speed, f32.
inline constexpr std::uint32_t kApuStartOffset = 0x0B58;
inline constexpr float kApuStartValue = 50.0f;

// A simulator control as its 8-byte word: the number, then the parameter.
inline std::uint64_t simControlWord(std::int32_t control, std::int32_t parameter)
{
    return std::uint64_t(std::uint32_t(control)) | std::uint64_t(std::uint32_t(parameter)) << 32;
}

// Read in their own exchanges.
inline constexpr std::uint32_t kLongitudinalAccelOffset = 0x3070; // f64, ft/s2, < 0 braking

} // namespace overhead
