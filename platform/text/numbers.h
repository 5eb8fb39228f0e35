#pragma once
// Locale-free number <-> text. The wire and the files use '.', the server's own
// display texts ','; callers always say which. Reals are 80-bit (long double).

#include "platform/text/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// General form: up to 15 significant digits, no trailing zeros, a whole value
// without a separator; fixed notation while at most 15 digits stand left of the
// separator and the magnitude is at least 0.00001, else "1.5E-7" / "1E15".
// NaN gives "NAN", infinities "INF" and "-INF".
std::string formatFloat(long double value, char separator = '.');
// The same text appended to `out`, with no allocation beyond `out`'s growth.
void appendFloat(std::string& out, long double value, char separator = '.');
// The general form's digits always in fixed notation: "0.00000015", never
// "1.5E-7"; NaN and infinities as formatFloat writes them. A reader of plain
// decimals reads it back to the value formatFloat's text reads as.
std::string formatPlain(long double value, char separator = '.');

// Fixed notation with exactly `decimals` digits after `separator`, cut (never
// rounded) from the 15-significant-digit text of the value, so a value held
// just below its decimal text keeps it: 85.8 reads "85.8" at one decimal, not
// "85.7"; 85.97 reads "85.9". The whole part is written in full; no separator
// when `decimals` is 0 (negative counts as 0). A value cut to zero has no
// sign. NaN and infinities give the texts of formatFloat.
std::string formatTruncated(long double value, int decimals, char separator);

// Blanks around the number are allowed; an optional sign, digits with an
// optional fraction after `separator`, an optional exponent after E or e.
// Throws ConversionError ("'%s' is not a valid floating point value").
long double parseFloat(std::string_view text, char separator = '.');
std::optional<long double> tryParseFloat(std::string_view text, char separator = '.');
// The same reading, a well-formed text too large for a long double giving an
// infinity of its sign instead of nullopt.
std::optional<long double> tryParseFloatUnbounded(std::string_view text, char separator = '.');

// Leading blanks, then either [+-]decimal digits within the signed 32-bit range,
// or a hexadecimal number of up to eight digits after "$", "x", "X", "0x" or "0X"
// (8-digit values from 80000000 read as negative). Nothing may follow.
// Throws ConversionError ("'%s' is not a valid integer value").
std::int32_t parseInt(std::string_view text);
std::optional<std::int32_t> tryParseInt(std::string_view text);

// A number (true when not zero), or "True"/"False" in any case.
// Throws ConversionError ("'%s' is not a valid boolean value").
bool parseBool(std::string_view text);
std::optional<bool> tryParseBool(std::string_view text);

// Booleans on the wire: "-1" and "0".
inline const char* formatBool(bool b)
{
    return b ? "-1" : "0";
}

// Rounding to the nearest integer, halves to the even neighbour (2.5 -> 2).
// Results saturate at the type's range; NaN gives 0.
std::int64_t roundHalfEven(long double value);
std::int32_t roundHalfEven32(long double value);
// Truncation toward zero, saturating, NaN gives 0.
std::int64_t truncToInt(long double value);
std::int32_t truncToInt32(long double value);
// Saturating conversion of an integer of any width to 32 bits.
std::int32_t saturate32(std::int64_t value);

// The decimal text of an integer: its digits, "-" first when negative, no
// grouping ("-1234").
inline std::string formatInt(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace text
