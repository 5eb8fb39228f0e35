#include "common/navdata/positions.h"

#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

#include <string>

namespace navdata {

namespace {

// Columns first..last, all of them on the line.
std::string_view field(std::string_view line, std::size_t first, std::size_t last)
{
    if (line.size() < last)
        throw text::ConversionError("line cut short of columns " + std::to_string(first) + "-" +
                                    std::to_string(last) + ": '" + std::string(line) + "'");
    return line.substr(first - 1, last - first + 1);
}

// Whole degrees and millionths in two fields; a "-" in any column of the
// degrees but the last makes the millionths negative too, so "-0" with a
// fraction reads below zero.
long double degreesAndMillionths(std::string_view line, std::size_t degFirst, std::size_t degLast,
                                 std::size_t millFirst, std::size_t millLast)
{
    const std::string_view degreeField = field(line, degFirst, degLast);
    const long double degrees = text::parseFloat(degreeField, '.');
    const long double millionths = text::parseFloat(field(line, millFirst, millLast), '.');
    const bool negative =
        degreeField.substr(0, degreeField.size() - 1).find('-') != std::string_view::npos;
    return degrees + (negative ? -1 : 1) * millionths / 1000000;
}

} // namespace

std::string_view columns(std::string_view line, std::size_t first, std::size_t last)
{
    if (first > line.size()) return {};
    return line.substr(first - 1, last - first + 1);
}

bool isComment(std::string_view line)
{
    return !line.empty() && line.front() == ';';
}

std::optional<std::string_view> navaidKey(std::string_view line)
{
    // Only a full four-column ident field can equal a padded ident.
    if (isComment(line) || line.size() < 28) return std::nullopt;
    return line.substr(24, 4);
}

std::optional<std::string_view> fixKey(std::string_view line)
{
    if (isComment(line)) return std::nullopt;
    return columns(line, 1, 5);
}

std::optional<std::string_view> airportKey(std::string_view line)
{
    if (isComment(line)) return std::nullopt;
    return columns(line, 1, 4);
}

KeyedLines::Place airportPosition(std::string_view line)
{
    const long double lat = text::StrToFloatAnySep(field(line, 5, 14));
    return {lat, text::StrToFloatAnySep(field(line, 15, 25))};
}

KeyedLines::Place navaidPosition(std::string_view line)
{
    return {degreesAndMillionths(line, 34, 36, 38, 43), degreesAndMillionths(line, 44, 47, 49, 54)};
}

KeyedLines::Place fixPosition(std::string_view line)
{
    return {degreesAndMillionths(line, 30, 32, 34, 39), degreesAndMillionths(line, 40, 43, 45, 50)};
}

} // namespace navdata
