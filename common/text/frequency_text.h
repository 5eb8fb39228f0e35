#pragma once
// Radio frequencies as every display writes them: the integer part, "." and
// exactly two decimals ("110.05", "109.90"). A single decimal for 110.05
// ("110.5") would name another station.

#include <cstdint>
#include <string>

namespace text {

// `hundredths` of the unit (11005 for 110.05).
void frequencyText(std::int64_t hundredths, std::string& out);
// A frequency (MHz or kHz) rounded half to even to the hundredth; NaN reads 0.
std::string frequencyText(long double value);

} // namespace text
