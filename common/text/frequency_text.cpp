/*
 * Writes a count of hundredths as text with two decimals; the overload for reals scales by 100,
 * rounds and hands over to the integer one.
 */
#include "common/text/frequency_text.h"

#include "platform/text/numbers.h"

#include <charconv>

namespace text {

void frequencyText(std::int64_t hundredths, std::string& out)
{
    // Unsigned, so the most negative value has a magnitude too.
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    // Room for the longest case: a sign, 17 integer digits, the point and two decimals.
    char buf[32];
    char* end = buf;
    // Written apart from the digits, since the integer part may be 0: -5 gives "-0.05".
    if (negative) *end++ = '-';
    end = std::to_chars(end, buf + sizeof buf, magnitude / 100).ptr;
    const auto decimals = static_cast<unsigned>(magnitude % 100);
    *end++ = '.';
    *end++ = static_cast<char>('0' + decimals / 10);
    *end++ = static_cast<char>('0' + decimals % 10);
    out.assign(buf, end);
}

std::string frequencyText(long double value)
{
    std::string out;
    frequencyText(roundHalfEven(value * 100), out);
    return out;
}

} // namespace text
