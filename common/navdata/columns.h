#pragma once
// Fixed-column fields of the navigation text files, one reading for every
// program that reads them. Columns are 1-based and count bytes. A text field past the end of a line
// is cut short or empty; a number needs all its columns on the line, so a cut line is a bad line
// and never a number read from what is left of it.

#include <cstddef>
#include <string_view>

namespace navdata {

// Columns first..last of the line, clipped to the line.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last);
// Columns first..last, all of them on the line.
// Throws text::ConversionError ("line cut short of columns %d-%d: '%s'").
std::string_view fieldAt(std::string_view line, std::size_t first, std::size_t last);
// The number in columns first..last, all of them on the line.
// Throws the error of fieldAt, or text::ConversionError ("'%s' is not a valid floating point
// value").
long double numberAt(std::string_view line, std::size_t first, std::size_t last);
// A coordinate written as whole degrees in degFirst..degLast and millionths
// in millFirst..millLast: degrees + s * millionths / 1e6, s = -1 when a "-"
// stands in any column of the degrees field but its last (so "-0" with a
// fraction is negative). The degrees are converted before the millionths.
long double coordinateAt(std::string_view line, std::size_t degFirst, std::size_t degLast,
                         std::size_t millFirst, std::size_t millLast);

} // namespace navdata
