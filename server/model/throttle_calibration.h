#pragma once
// The operator's calibration of the thrust-lever axis: eight raw axis values,
// bottom of the travel to top. throttle.cfg holds one, as 32 bytes.

#include <array>
#include <cstdint>

namespace core {

enum class ThrottleLimit {
    ReverseMax,
    ReverseIdleLower, // below it the lever is in the reverse range
    ReverseIdleUpper, // recorded only
    IdleUpper,
    ClLower,
    MctLower,
    TogaLower,
    TogaMax, // recorded only
};

using ThrottleCalibration = std::array<std::int32_t, 8>;

inline std::int32_t& valueAt(ThrottleCalibration& c, ThrottleLimit limit)
{
    return c[static_cast<std::size_t>(limit)];
}
inline std::int32_t valueAt(const ThrottleCalibration& c, ThrottleLimit limit)
{
    return c[static_cast<std::size_t>(limit)];
}

} // namespace core
