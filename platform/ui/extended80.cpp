/*
 * Converts between long double and a ten-byte extended float by scaling with powers of two, not by
 * copying memory. Encoding splits off the exponent, rounds the significand to an integer and packs
 * both; decoding reverses this, with special exponents handled first.
 */
#include "platform/ui/extended80.h"

#include <cmath>
#include <limits>

namespace ui {

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7fff;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

Extended80 pack(bool negative, int exponent, std::uint64_t significand)
{
    Extended80 out{};
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    out[8] = static_cast<std::uint8_t>(exponent & 0xff);
    out[9] = static_cast<std::uint8_t>(((exponent >> 8) & 0x7f) | (negative ? 0x80 : 0));
    return out;
}

} // namespace

Extended80 encodeExtended80(long double value)
{
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return pack(negative, kMaxExponent, kIntegerBit | (kIntegerBit >> 1));
    if (std::isinf(value)) return pack(negative, kMaxExponent, kIntegerBit);
    if (value == 0) return pack(negative, 0, 0);

    const long double magnitude = std::fabs(value);
    int e = 0;
    const long double fraction =
        std::frexp(magnitude, &e); // magnitude = fraction * 2^e, fraction in [0.5, 1)
    // frexp gives a fraction from 0.5, while the format's significand starts at 1, hence the -1.
    // For 1.0, e is 1, the exponent 16383 and the significand 2^63.
    int exponent = e - 1 + kBias;
    long double scaled;
    if (exponent > 0) {
        scaled = std::nearbyint(std::ldexp(fraction, 64));
    } else {
        // Denormal: the significand counts units of 2^(1 - bias - 63).
        scaled = std::nearbyint(std::ldexp(magnitude, kBias - 1 + 63));
        exponent = 0;
    }
    // Rounding (only where long double is wider than 64 bits) may carry out.
    if (scaled >= std::ldexp(1.0L, 64)) {
        // 2^64 does not fit the 64-bit integer below, so it is halved and the exponent raised.
        // This precedes the overflow test because the raise may reach the maximum.
        scaled = std::ldexp(scaled, -1);
        ++exponent;
    }
    if (exponent >= kMaxExponent) return pack(negative, kMaxExponent, kIntegerBit);
    auto significand = static_cast<std::uint64_t>(scaled);
    // A denormal that rounded up to the smallest normal value.
    if (exponent == 0 && (significand & kIntegerBit)) exponent = 1;
    return pack(negative, exponent, significand);
}

long double decodeExtended80(std::span<const std::uint8_t, 10> bytes)
{
    std::uint64_t significand = 0;
    for (int i = 0; i < 8; ++i)
        significand |= std::uint64_t{bytes[i]} << (8 * i);
    const int exponent = ((bytes[9] & 0x7f) << 8) | bytes[8];
    const bool negative = (bytes[9] & 0x80) != 0;
    const long double sign = negative ? -1.0L : 1.0L;

    if (exponent == kMaxExponent) {
        if (significand == kIntegerBit) return sign * std::numeric_limits<long double>::infinity();
        return std::copysign(std::numeric_limits<long double>::quiet_NaN(), sign);
    }
    // Exponent 0 shares the scale of exponent 1, so both use 2^-16445 as the unit and the values
    // run on without a gap.
    if (exponent == 0)
        return sign * std::ldexp(static_cast<long double>(significand), 1 - kBias - 63);
    if (!(significand & kIntegerBit))
        return std::copysign(std::numeric_limits<long double>::quiet_NaN(), sign);
    return sign * std::ldexp(static_cast<long double>(significand), exponent - kBias - 63);
}

} // namespace ui
