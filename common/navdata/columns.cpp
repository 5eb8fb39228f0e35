/*
 * Cuts fixed columns out of a line and reads numbers from them, the strict readers checking the
 * length before they use the clipping one. The text results are views into the caller's line,
 * which must outlive them.
 */
#include "common/navdata/columns.h"

#include "platform/text/errors.h"
#include "platform/text/numbers.h"

#include <string>

namespace navdata {

std::string_view columns(std::string_view line, std::size_t first, std::size_t last)
{
    // A first of 0 must stop here, since first - 1 would wrap round and make substr throw.
    if (first < 1 || last < first || first > line.size()) return {};
    return line.substr(first - 1, last - first + 1);
}

std::string_view fieldAt(std::string_view line, std::size_t first, std::size_t last)
{
    if (line.size() < last)
        throw text::ConversionError("line cut short of columns " + std::to_string(first) + "-" +
                                    std::to_string(last) + ": '" + std::string(line) + "'");
    return columns(line, first, last);
}

long double numberAt(std::string_view line, std::size_t first, std::size_t last)
{
    return text::parseFloat(fieldAt(line, first, last), '.');
}

long double coordinateAt(std::string_view line, std::size_t degFirst, std::size_t degLast,
                         std::size_t millFirst, std::size_t millLast)
{
    const long double degrees = numberAt(line, degFirst, degLast);
    const long double millionths = numberAt(line, millFirst, millLast);
    // The sign is read from the text because -0 compares equal to 0: "-0" with 500000 gives -0.5.
    const bool south = columns(line, degFirst, degLast - 1).find('-') != std::string_view::npos;
    return degrees + (south ? -1 : 1) * millionths / 1000000;
}

} // namespace navdata
