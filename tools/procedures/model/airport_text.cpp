#include "tools/procedures/model/airport_text.h"

#include "platform/text/numbers.h"

#include <cstdio>

namespace procedures {

namespace {

std::string format(long double degrees, int degreeDigits, char positive, char negative)
{
    char hemisphere = positive;
    if (!(degrees >= 0)) {
        hemisphere = negative;
        degrees = -degrees;
    }
    const std::int64_t whole = text::truncToInt(degrees);
    const long double minutes = (degrees - static_cast<long double>(whole)) * 60;
    const std::int64_t wholeMinutes = text::truncToInt(minutes);
    const std::int64_t tenths =
        text::truncToInt((minutes - static_cast<long double>(wholeMinutes)) * 10);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%0*lld\xB0%02lld'.%lld%c", degreeDigits,
                  static_cast<long long>(whole), static_cast<long long>(wholeMinutes),
                  static_cast<long long>(tenths), hemisphere);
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
