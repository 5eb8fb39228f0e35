#pragma once
// Tests and conversions of number texts typed by the crew or read from the
// data files. No process-wide separator is ever touched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The text without the blanks (spaces and tabs) at either end.
std::string_view trimmedBlanks(std::string_view text);

// True when the whole text is a 32-bit integer as text::parseInt reads it:
// leading blanks, then [+-]decimal digits within the signed 32-bit range, or a
// hexadecimal number of up to eight digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow, not even a blank. "" and a lone sign are not integers.
bool IsInteger(std::string_view text);

// True when the whole text is a real number with "." as the point: leading
// blanks, an optional sign, digits with at most one ".", then optionally E or e,
// an optional sign and digits. A lone "." or a missing mantissa before an
// exponent reads as 0. Nothing may follow. A value beyond the range of a
// long double is no number.
bool IsNumber(std::string_view text);
// The value of a text for which IsNumber is true, else nullopt.
std::optional<long double> numberValue(std::string_view text);

// The number in the text, with "," as the decimal separator when the text
// holds a comma, else ".". Blanks around it are allowed.
// Throws text::ConversionError ("'%s' is not a valid floating point value").
long double StrToFloatAnySep(std::string_view text);

// A hexadecimal text read as IsInteger's grammar with "$" put in front unless
// the text is empty or already begins with "$" ("F080" and "$F080" are 61568).
// Throws text::ConversionError ("'%s' is not a valid integer value") naming
// the text as converted, "$" included.
std::int32_t HexToInt(std::string_view text);

} // namespace text
