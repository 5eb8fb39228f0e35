#pragma once
// The word the simulator's NAV receivers are tuned with: a frequency without
// its leading 1, as four BCD digits. The arrival insertion tunes NAV1 with it,
// and so do the radio keys.

#include <cstdint>

namespace fpln {

// High byte: the last two digits of the whole MHz; low byte: the hundredths
// (half to even); each digit pair read as hexadecimal. 109.50 -> 0x0950,
// 110.30 -> 0x1030. Throws text::ConversionError for a value whose digits
// read as no hexadecimal number (a negative one, or one of more than eight
// digits).
std::uint16_t navFrequencyBcd(long double mhz);

} // namespace fpln
