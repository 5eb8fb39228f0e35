/*
 * Checks the conversion between long double and a ten-byte extended format from several sides:
 * round trips, fixed byte patterns, the machine's own representation and encodings that the
 * encoder is not expected to produce. The comparison with the machine runs only where long double
 * has that same format.
 */
#include "platform/ui/extended80.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using ui::decodeExtended80;
using ui::encodeExtended80;
using ui::Extended80;

namespace {

// Both limits are needed: 64 significand digits tell the format from double and from quadruple
// precision, and the exponent limit confirms the range.
constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                  std::numeric_limits<long double>::max_exponent == 16384;

// Shared by the round trip and the machine comparison. Signed zero, the largest value and the
// smallest normal and denormal ones cover the ends of the range.
const long double kValues[] = {0.0L,
                               -90.0L,
                               90.0L,
                               180.0L,
                               270.0L,
                               1e-3L,
                               -1e300L,
                               -0.0L,
                               1.0L,
                               -1.0L,
                               0.1L,
                               1.0L / 3,
                               1e4000L,
                               -2.5e-4940L,
                               std::numeric_limits<long double>::max(),
                               std::numeric_limits<long double>::min(),
                               std::numeric_limits<long double>::denorm_min()};

} // namespace

TEST(Extended80, RoundTripsKeepValueAndSign)
{
    for (long double v : kValues) {
        const long double back = decodeExtended80(encodeExtended80(v));
        EXPECT_EQ(back, v) << static_cast<double>(v);
        // 0.0 and -0.0 compare equal, so a lost sign would pass the check above.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << static_cast<double>(v);
    }
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(decodeExtended80(encodeExtended80(inf)), inf);
    EXPECT_EQ(decodeExtended80(encodeExtended80(-inf)), -inf);
    // NaN is unequal to itself and needs isnan.
    EXPECT_TRUE(std::isnan(decodeExtended80(encodeExtended80(NAN))));
}

TEST(Extended80, KnownBytes)
{
    // Rows for a value and its negative differ only in the top bit of the last byte, as 0x40 and
    // 0xc0 for 90 and -90, so the sign is stored there.
    struct Case
    {
        long double value;
        Extended80 bytes;
    } cases[] = {
        {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
        {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
        {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f}},
        {90.0L, {0, 0, 0, 0, 0, 0, 0, 0xb4, 0x05, 0x40}},
        {-90.0L, {0, 0, 0, 0, 0, 0, 0, 0xb4, 0x05, 0xc0}},
        {270.0L, {0, 0, 0, 0, 0, 0, 0, 0x87, 0x07, 0x40}},
        {std::numeric_limits<long double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeExtended80(c.value), c.bytes) << static_cast<double>(c.value);
        EXPECT_EQ(decodeExtended80(c.bytes), c.value) << static_cast<double>(c.value);
    }
}

TEST(Extended80, AgreesWithTheMachineFormatWhereItIsX87)
{
    if (!kLongDoubleIsX87) GTEST_SKIP() << "long double is not the x87 format here";
    // Room for the table and 64 generated values: square roots scaled by powers of two from -3000
    // to 3111, every second one negative.
    long double values[std::size(kValues) + 64];
    std::size_t n = 0;
    for (long double v : kValues)
        values[n++] = v;
    // Values with every significand bit in play.
    for (int i = 0; i < 64; ++i)
        values[n++] = std::ldexp(std::sqrt(2.0L + i), i * 97 - 3000) * (i % 2 ? -1 : 1);
    for (std::size_t i = 0; i < n; ++i) {
        Extended80 native{};
        // Copies just the ten bytes of the format. A long double usually takes more room, and its
        // padding has no defined content to compare.
        std::memcpy(native.data(), &values[i], native.size());
        EXPECT_EQ(encodeExtended80(values[i]), native) << static_cast<double>(values[i]);
        EXPECT_EQ(decodeExtended80(native), values[i]) << static_cast<double>(values[i]);
    }
}

TEST(Extended80, NonCanonicalEncodings)
{
    // Integer bit clear with a non-zero exponent: an unnormal, invalid.
    const Extended80 unnormal{0, 0, 0, 0, 0, 0, 0, 0x40, 0xff, 0x3f};
    EXPECT_TRUE(std::isnan(decodeExtended80(unnormal)));
    // Pseudo-infinity.
    const Extended80 pseudoInf{0, 0, 0, 0, 0, 0, 0, 0x00, 0xff, 0x7f};
    // Differs from the infinity in KnownBytes only in the missing integer bit, yet must read as
    // NaN.
    EXPECT_TRUE(std::isnan(decodeExtended80(pseudoInf)));
    // Pseudo-denormal: integer bit set with a zero exponent reads as 2^-16382.
    const Extended80 pseudoDenormal{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00};
    // The zero exponent counts as 1, giving 2^(1 - 16383).
    EXPECT_EQ(decodeExtended80(pseudoDenormal), std::ldexp(1.0L, -16382));
}
