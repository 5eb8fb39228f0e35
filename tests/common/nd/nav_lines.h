#pragma once
// Lines of the navigation files in their fixed columns, for small fixtures.

#include "common/navdata/keyed_lines.h"
#include "common/navdata/positions.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace ndtest {

// Whole degrees signed in `width` columns, a point, six digits of millionths.
inline std::string degrees(long double value, int width)
{
    const long double a = std::fabs(value);
    long double whole = std::floor(a);
    long long millionths = std::llround(static_cast<double>((a - whole) * 1000000));
    if (millionths == 1000000) {
        millionths = 0;
        whole += 1;
    }
    std::string digits = std::to_string(static_cast<long long>(whole));
    while (digits.size() < static_cast<std::size_t>(width - 1))
        digits.insert(0, "0");
    char m[8];
    std::snprintf(m, sizeof m, "%06lld", millionths);
    return std::string(value < 0 ? "-" : " ") + digits + "." + m;
}

inline std::string padded(std::string s, std::size_t width)
{
    s.resize(width, ' ');
    return s;
}

// A wpNavAID.txt line: name, ident in 25-28, type in 30-33, position, frequency.
inline std::string navaidLine(const std::string& ident, const std::string& type, long double lat,
                              long double lon)
{
    return padded("NAVAID " + ident, 24) + padded(ident, 4) + " " + padded(type, 4) +
           degrees(lat, 3) + degrees(lon, 4) + "108.450";
}

// A wpNavFIX.txt line: ident in 1-5 and in 25-29, position from 30.
inline std::string fixLine(const std::string& ident, long double lat, long double lon)
{
    return padded(ident, 24) + padded(ident, 5) + degrees(lat, 3) + degrees(lon, 4);
}

// An airports.dat line: ident, signed decimals in 5-14 and 15-25.
inline std::string airportLine(const std::string& ident, long double lat, long double lon)
{
    char text[64];
    std::snprintf(text, sizeof text, "%-4s%10.6f%11.6f", ident.c_str(), static_cast<double>(lat),
                  static_cast<double>(lon));
    return text;
}

inline std::optional<std::string_view> nonComment(std::string_view line)
{
    if (!line.empty() && line.front() == ';') return std::nullopt;
    return line.substr(0, std::min<std::size_t>(line.size(), 4));
}

inline std::shared_ptr<const navdata::KeyedLines> placedFile(const std::string& content,
                                                             navdata::KeyedLines::PlaceOf place)
{
    return std::make_shared<const navdata::KeyedLines>(content, nonComment,
                                                       navdata::KeyedLines::Check{}, place);
}

} // namespace ndtest
