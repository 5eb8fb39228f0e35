#pragma once
// The x87 80-bit extended float as stored in binary files: 64-bit significand
// with an explicit integer bit (bytes 0-7, little-endian), then a 15-bit
// exponent biased by 16383 and the sign bit (bytes 8-9). Encoded and decoded
// with arithmetic, so the files read the same on every machine whatever its
// own `long double` is.

#include <array>
#include <cstdint>
#include <span>

namespace ui {

using Extended80 = std::array<std::uint8_t, 10>;

// Exact where `long double` is the x87 format; elsewhere rounded to nearest.
// Keeps the sign of zero; NaN becomes the quiet NaN (sign kept), a value too
// large for the format becomes infinity.
Extended80 encodeExtended80(long double value);

// Unnormals and pseudo-infinities (integer bit clear with a non-zero exponent)
// read as NaN, as the x87 treats them; pseudo-denormals read by their value.
long double decodeExtended80(std::span<const std::uint8_t, 10> bytes);

} // namespace ui
