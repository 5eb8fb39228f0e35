#include "server/fpln/nav_frequency.h"

#include "common/text/number_text.h"
#include "platform/text/numbers.h"

#include <cmath>

namespace fpln {

namespace {

// The decimal digits of `value` read as a hexadecimal number, low byte kept.
std::uint16_t digitsAsHexByte(std::int64_t value)
{
    return static_cast<std::uint16_t>(text::HexToInt(text::formatInt(value)) & 0xFF);
}

} // namespace

std::uint16_t navFrequencyBcd(long double mhz)
{
    const std::int64_t whole = text::truncToInt(mhz);
    const std::int64_t hundredths = text::roundHalfEven((mhz - std::trunc(mhz)) * 100);
    return static_cast<std::uint16_t>(digitsAsHexByte(whole) << 8 | digitsAsHexByte(hundredths));
}

} // namespace fpln
