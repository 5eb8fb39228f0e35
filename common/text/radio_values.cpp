/*
 * Decodes the simulator's radio words into numbers and display texts. bcdNumber is the first step
 * of each frequency function. The NAV text is built from whole hundredths, without real
 * arithmetic, while the ADF functions add the extension word's thousands and tenths.
 */
#include "common/text/radio_values.h"

#include "common/text/frequency_text.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <charconv>

namespace text {

std::int32_t bcdNumber(std::uint16_t word)
{
    return ((word >> 12) & 0xF) * 1000 + ((word >> 8) & 0xF) * 100 + ((word >> 4) & 0xF) * 10 +
           (word & 0xF);
}

long double navFrequencyMhz(std::uint16_t bcd)
{
    return bcdNumber(bcd) / 100.0L + 100;
}

void navFrequencyText(std::uint16_t bcd, std::string& out)
{
    // 0x0805 decodes to 805, and 10000 + 805 is 10805 hundredths: "108.05".
    frequencyText(10000 + bcdNumber(bcd), out);
}

long double adf1FrequencyKhz(std::uint16_t bcd, std::uint16_t extension)
{
    return bcdNumber(bcd) + 1000.0L * (extension >> 8) + (extension & 0xFF) / 10.0L;
}

long double adf2FrequencyKhz(std::uint16_t bcd, std::uint16_t extension)
{
    // The tenths are rounded before they are added, so half to even looks at them alone: a low
    // byte of 5 adds 0, one of 15 adds 2.
    return bcdNumber(bcd) + 1000.0L * (extension >> 8) + roundHalfEven((extension & 0xFF) / 10.0L);
}

void stationIdent(std::span<const std::uint8_t> field, std::string& out)
{
    char letters[3];
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, field.size()); ++i)
        if (field[i] >= 'A' && field[i] <= 'Z') letters[n++] = static_cast<char>(field[i]);
    out.assign(letters, n);
}

void dmeText(std::uint16_t tenthsNm, std::string& out)
{
    char buf[16];
    char* end = std::to_chars(buf, buf + sizeof buf, tenthsNm / 10).ptr;
    if (tenthsNm % 10) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + tenthsNm % 10);
    }
    out.assign(buf, end);
    out += " NM";
}

} // namespace text
