#pragma once
// The simulator's vertical speed word as every program shows it.

#include <cstdint>

namespace text {

// Feet per minute from the word's 256ths of a metre per second. Worked in 64
// bits: a full word times 60 is past the 32-bit range.
inline long double verticalSpeedFpm(std::int32_t word)
{
    return static_cast<std::int64_t>(word) * 60 * 3.28084L / 256;
}

} // namespace text
