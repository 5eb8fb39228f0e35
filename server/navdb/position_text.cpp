/*
 * Converts between decimal degrees and text in degrees and minutes. Formatting turns the sign into
 * a hemisphere letter and truncates at each step; parsing turns the letter back into a sign and
 * rebuilds the degrees. The typed form has its letter in front and the shown form behind, so
 * formatted text does not parse back.
 */
#include "server/navdb/position_text.h"

#include "common/text/number_text.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>

namespace navdb {

namespace {

std::string padded(std::int64_t value, std::size_t width)
{
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

std::string format(long double deg, std::size_t degreeDigits, char positive, char negative)
{
    const char hemisphere = deg >= 0 ? positive : negative;
    const long double v = std::fabs(deg);
    const long double fraction = v - std::trunc(v);
    const long double minutes = fraction * 60;
    // For 45.5125, 0.5125 x 60 = 30.75 minutes: whole 30, tenths 7.5 cut to 7, giving "4530.7N".
    // As 59.99 minutes shows as 59.9, no carry into the degrees is needed.
    const long double tenths = (minutes - std::trunc(minutes)) * 10;
    return padded(text::truncToInt(v), degreeDigits) + padded(text::truncToInt(minutes), 2) + "." +
           std::to_string(text::truncToInt(tenths)) + hemisphere;
}

// DDMM.m (degrees x 100 + minutes) to degrees; trunc and frac keep the sign.
long double degreesOf(long double v)
{
    // 4530 becomes 45.30, then 45 + 0.30 x 100 / 60 = 45.5; likewise -315 gives -3.25.
    const long double hundreds = v / 100;
    return std::trunc(hundreds) + (hundreds - std::trunc(hundreds)) * 100 / 60;
}

} // namespace

std::string FormatLatitude(long double latDeg)
{
    return format(latDeg, 2, 'N', 'S');
}
std::string FormatLongitude(long double lonDeg)
{
    return format(lonDeg, 3, 'E', 'W');
}
std::string FormatPosition(long double latDeg, long double lonDeg)
{
    return FormatLatitude(latDeg) + "/" + FormatLongitude(lonDeg);
}

TLatLonEntry ParseLatLonEntry(std::string_view text)
{
    TLatLonEntry e;
    std::string_view latPart, lonPart;
    if (std::count(text.begin(), text.end(), '/') == 1) {
        const auto slash = text.find('/');
        latPart = text.substr(0, slash);
        lonPart = text.substr(slash + 1, 10);
    }
    const int latSign = latPart.starts_with('N') ? 1 : latPart.starts_with('S') ? -1 : 0;
    const int lonSign = lonPart.starts_with('E') ? 1 : lonPart.starts_with('W') ? -1 : 0;
    // Characters 2 to 11 of each part.
    auto digits = [](std::string_view part) { return part.empty() ? part : part.substr(1, 10); };
    // A missing letter (sign 0) or text that does not convert leaves the value at 0, which the
    // found test below relies on.
    if (auto v = text::numberValue(digits(latPart))) e.lat = *v * latSign;
    if (auto v = text::numberValue(digits(lonPart))) e.lon = *v * lonSign;
    e.found = e.lat != 0 && e.lon != 0;
    // Both values are converted even when found is false, so one of them may be nonzero; callers
    // must test found first.
    e.lat = degreesOf(e.lat);
    e.lon = degreesOf(e.lon);
    return e;
}

} // namespace navdb
