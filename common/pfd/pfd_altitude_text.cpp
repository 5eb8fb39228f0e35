/*
 * Splits an altitude into signed parts and turns these, and baro settings, into the PFD's strings
 * and drum height.
 */
#include "common/pfd/pfd_altitude_text.h"

#include "platform/text/numbers.h"

#include <cstdlib>

namespace pfd {

AltitudeSplit splitAltitude(long double altitudeFt)
{
    AltitudeSplit s;
    s.hundreds = text::truncToInt32(altitudeFt / 100);
    s.remainder = text::saturate32(text::roundHalfEven(altitudeFt) -
                                   100 * static_cast<std::int64_t>(s.hundreds));
    return s;
}

std::string altitudeHundredsText(std::int32_t hundreds, bool belowSeaLevel)
{
    // Between 0 and -100 ft the hundreds truncate to 0 and lose the sign, so the caller's flag
    // supplies it.
    const bool negative = belowSeaLevel || hundreds < 0;
    std::string digits = std::to_string(std::llabs(static_cast<long long>(hundreds)));
    const std::size_t width = negative ? 2 : 3;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string baroInchesText(std::int64_t hundredths)
{
    const std::string n = std::to_string(hundredths);
    // The size test keeps substr from throwing on a one-digit value: 5 gives "5.".
    return n.substr(0, 2) + "." + (n.size() > 2 ? n.substr(2, 2) : std::string());
}

float altitudeDrumHeight(std::int32_t remainder)
{
    // With 50 ft left over, the drum sits at -0.75.
    return -static_cast<float>(std::abs(static_cast<long long>(remainder))) * 0.015f;
}

} // namespace pfd
