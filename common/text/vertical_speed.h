#pragma once
// The simulator's vertical speed word as every program shows it.

#include <algorithm>
#include <cstdint>

namespace text {

// The PFD scale's ends, either way (ft/min).
inline constexpr long double MaxVerticalSpeedFpm = 6000;

// Feet per minute from the word's 256ths of a metre per second, held within
// the scale's ends: a word no aircraft flies (a glitch, a stray write) reads
// as the end of the scale everywhere, and its digits keep to their box.
// Worked in 64 bits: a full word times 60 is past the 32-bit range.
inline long double verticalSpeedFpm(std::int32_t word)
{
    const long double fpm = static_cast<std::int64_t>(word) * 60 * 3.28084L / 256;
    return std::min(std::max(fpm, -MaxVerticalSpeedFpm), MaxVerticalSpeedFpm);
}

} // namespace text
