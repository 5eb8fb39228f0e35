#include "tools/procedures/model/airport_text.h"

#include "platform/text/numbers.h"

#include <cstdio>
#include <limits>

namespace procedures {

namespace {

// In tenths of a minute: far above the binary rounding of the degrees a file
// or a box holds, and below 1e-11 degrees (6e-9 tenths), so no value written
// with up to eleven decimals is taken up to the next tenth.
constexpr long double TenthTolerance = 1e-9L;

std::string format(long double degrees, int degreeDigits, char positive, char negative)
{
    char hemisphere = positive;
    if (!(degrees >= 0)) {
        hemisphere = negative;
        degrees = -degrees;
    }
    std::int64_t whole = text::truncToInt(degrees);
    // Tenths of a minute, cut; a value that is a whole tenth but lies a
    // binary rounding below it (43.6 is 43.5999...) shows as that tenth.
    std::int64_t tenths =
        text::truncToInt((degrees - static_cast<long double>(whole)) * 600 + TenthTolerance);
    if (tenths == 600 && whole < std::numeric_limits<std::int64_t>::max()) {
        ++whole;
        tenths = 0;
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%0*lld\xB0%02lld'.%lld%c", degreeDigits,
                  static_cast<long long>(whole), static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10), hemisphere);
    return buf;
}

} // namespace

std::string FormatLatitudeDeg(long double degrees)
{
    return format(degrees, 2, 'N', 'S');
}

std::string FormatLongitudeDeg(long double degrees)
{
    return format(degrees, 3, 'E', 'W');
}

std::string positionText(const Tapt& airport)
{
    return FormatLatitudeDeg(airport.Lat) + "/" + FormatLongitudeDeg(airport.Lon);
}

std::string runwayText(const Tpistes& runway)
{
    std::string t = runway.Ident + "   " + runway.Heading + "   " + std::to_string(runway.LengthM);
    if (runway.HasIls) t += "   ILS:" + text::formatFloat(runway.IlsFrequency, '.');
    return t;
}

} // namespace procedures
