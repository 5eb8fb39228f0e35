/*
 * Cuts lookup keys and positions out of fixed columns, in the shapes KeyedLines takes as its KeyOf
 * and PlaceOf.
 */
#include "common/navdata/positions.h"

#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

#include <string>

namespace navdata {

bool isComment(std::string_view line)
{
    return !line.empty() && line.front() == ';';
}

std::optional<std::string_view> navaidKey(std::string_view line)
{
    // Only a full four-column ident field can equal a padded ident.
    if (isComment(line) || line.size() < 28) return std::nullopt;
    // substr counts from 0, so 24 is column 25. Padding stays in the key, so a lookup must pad its
    // ident to four characters as well.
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
    // Converted first: when the latitude fails, its error is the one reported and the longitude
    // isn't read.
    const long double lat = text::StrToFloatAnySep(fieldAt(line, 5, 14));
    return {lat, text::StrToFloatAnySep(fieldAt(line, 15, 25))};
}

KeyedLines::Place navaidPosition(std::string_view line)
{
    return {coordinateAt(line, 34, 36, 38, 43), coordinateAt(line, 44, 47, 49, 54)};
}

KeyedLines::Place fixPosition(std::string_view line)
{
    return {coordinateAt(line, 30, 32, 34, 39), coordinateAt(line, 40, 43, 45, 50)};
}

} // namespace navdata
