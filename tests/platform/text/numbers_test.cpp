/*
 * Pins down the conversions between numbers and text, the rounding rules and the guard that ends
 * an event on a bad number. Tables fix the exact texts and edge values, while two tests with
 * random values compare against the C library's own reading and printing. The parse functions
 * throw ConversionError with a fixed message, and their try forms return an empty optional for the
 * same kind of text. Random tests use a fixed seed, so a failing value comes up again on the next
 * run.
 */
#include "platform/text/guard.h"
#include "platform/text/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>

using namespace text;

// The general form has at most fifteen significant digits and drops trailing zeros.
// 123456789012345 is written out, but 1e15 needs sixteen digits and takes an exponent. On the
// small side 0.00001 is written out and 0.000001 becomes 1E-6. Negative zero loses its sign.
TEST(FormatFloat, GeneralFormTable)
{
    struct Case
    {
        // Wide enough to keep the error of a narrower type: 0.1f, widened, shows as
        // 0.100000001490116, while 0.1L reads 0.1.
        long double value;
        char sep;
        const char* text;
    } cases[] = {
        {0, '.', "0"},
        {-0.0L, '.', "0"},
        {1, '.', "1"},
        {-2.5L, '.', "-2.5"},
        {1.5L, ',', "1,5"},
        {0.1L, '.', "0.1"},
        {1.0L / 3, '.', "0.333333333333333"},
        {2.0L / 3, '.', "0.666666666666667"},
        {0.00001L, '.', "0.00001"},
        {0.000012345L, '.', "0.000012345"},
        {0.000001L, '.', "1E-6"},
        {-1.5e-7L, ',', "-1,5E-7"},
        {123456789012345.0L, '.', "123456789012345"},
        {1e15L, '.', "1E15"},
        {1.25e20L, '.', "1.25E20"},
        {static_cast<long double>(0.1f), '.', "0.100000001490116"},
        {static_cast<long double>(-5.0f), '.', "-5"},
        {29.92L, ',', "29,92"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(c.value, c.sep), c.text) << c.text;
    EXPECT_EQ(formatFloat(std::numeric_limits<long double>::quiet_NaN()), "NAN");
    EXPECT_EQ(formatFloat(-std::numeric_limits<long double>::infinity()), "-INF");
}

TEST(ParseFloat, AcceptsBothSeparatorsWhenToldWhich)
{
    // Digits may be absent on one side of the separator, and spaces around the number are skipped.
    // 1e-5000 is too small for a long double and reads as 0 instead of being refused.
    struct Case
    {
        const char* text;
        char sep;
        long double value;
    } cases[] = {
        {"1.5", '.', 1.5L}, {"1,5", ',', 1.5L}, {"  -2.25  ", '.', -2.25L},
        {"+3", '.', 3},     {"1e3", '.', 1000}, {"1.5E-2", '.', 0.015L},
        {"5.", '.', 5},     {".5", '.', 0.5L},  {"1e-5000", '.', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFloat(c.text, c.sep), c.value) << c.text;
}

TEST(ParseFloat, BadTextsGiveTheExactMessage)
{
    // A lone separator, an exponent without digits and a space inside are refused. So are 1e5000,
    // which is out of range, and NAN, although formatFloat writes that word.
    for (const char* bad : {"", "abc", "1,5", "1.5.2", "1e", "-", ".", "1 2", "1e5000", "NAN"}) {
        try {
            parseFloat(bad, '.');
            // Reached only if parseFloat returned instead of throwing.
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + bad + "' is not a valid floating point value");
        }
    }
    // The comma form is not a number under the point separator, and vice versa.
    EXPECT_FALSE(tryParseFloat("1.5", ','));
    // Too large to hold is an infinity of its sign in the unbounded reading.
    EXPECT_EQ(tryParseFloatUnbounded("-1,5e5000", ','),
              -std::numeric_limits<long double>::infinity());
}

// Read as a C string, the message would end at the NUL.
TEST(ConversionErrors, ANulInTheTextKeepsTheMessageWhole)
{
    using namespace std::string_view_literals;
    try {
        // The sv suffix gives the text its full length of four characters; a plain literal would
        // already be cut at the NUL when turned into a string_view.
        parseInt("nu\0l"sv);
        ADD_FAILURE();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'nu\\x00l' is not a valid integer value");
    }
}

TEST(ParseInt, GrammarTable)
{
    // A leading space is skipped but a trailing one is refused. Hex digits after $, x or 0X fill
    // the 32 bits as they are, so $FFFFFFFF is -1 and $80000000 the smallest value, while decimal
    // 2147483648 is out of range. A sign before $ is refused, and so are nine hex digits.
    struct Case
    {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {" 12", 12},
        {"12 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+7", 7},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"$1F", 31},
        {"x1f", 31},
        {"0X10", 16},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$123456789", std::nullopt},
        {"$", std::nullopt},
        {"-$10", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tryParseInt(c.text), c.value) << c.text;
    try {
        parseInt("12a");
        ADD_FAILURE();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}

TEST(ParseBool, NumbersAndWordsInAnyCase)
{
    // Any number but zero counts as true, and -1 is also what formatBool writes for true, so its
    // text reads back.
    EXPECT_EQ(tryParseBool("-1"), true);
    EXPECT_EQ(tryParseBool("0"), false);
    EXPECT_EQ(tryParseBool("2.5"), true);
    EXPECT_EQ(tryParseBool("TRUE"), true);
    EXPECT_EQ(tryParseBool("false"), false);
    EXPECT_EQ(tryParseBool("yes"), std::nullopt);
    EXPECT_THROW(parseBool(""), ConversionError);
    EXPECT_STREQ(formatBool(true), "-1");
}

TEST(Rounding, HalfToEvenTruncationAndSaturation)
{
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0. Truncation goes
    // toward zero, so -1.7 gives -1 and not -2.
    struct Case
    {
        long double value;
        std::int64_t rounded, truncated;
    } cases[] = {
        {0.5L, 0, 0}, {1.5L, 2, 1},  {2.5L, 2, 2}, {-2.5L, -2, -2},
        {3.5L, 4, 3}, {-0.4L, 0, 0}, {2.6L, 3, 2}, {-1.7L, -2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
        EXPECT_EQ(truncToInt(c.value), c.truncated) << static_cast<double>(c.value);
    }
    const auto nan = std::numeric_limits<long double>::quiet_NaN();
    // NaN gives 0 and values out of range stop at the nearest limit. A plain C++ cast of such
    // values to an integer is undefined.
    EXPECT_EQ(roundHalfEven32(nan), 0);
    EXPECT_EQ(truncToInt32(nan), 0);
    EXPECT_EQ(roundHalfEven32(1e300L), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundHalfEven32(-1e300L), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundHalfEven(1e300L), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(truncToInt32(std::numeric_limits<long double>::infinity()),
              std::numeric_limits<std::int32_t>::max());
    // The low 32 bits of 2^40 are all zero, so mere narrowing would give 0 here.
    EXPECT_EQ(saturate32(std::int64_t(1) << 40), std::numeric_limits<std::int32_t>::max());
}

TEST(Guard, EndsTheEventAndKeepsWhatWasStored)
{
    int stored = 0;
    bool ok = guarded("reader", [&] {
        stored = parseInt("5");
        // parseInt throws before the addition is stored, so stored keeps the 5 from the line above
        // and the 99 is never reached.
        stored += parseInt("oops");
        stored = 99;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(stored, 5);
    EXPECT_TRUE(guarded("fine", [] {}));
}

// The value is first brought to its fifteen-digit text and then cut, never rounded: 85.97 to one
// decimal is 85.9. Cutting the exact binary value of 85.8 would give 85.7 instead. Missing
// decimals are filled with zeros, a negative count acts as 0, and 1e15 is written out without an
// exponent.
TEST(FormatTruncated, CutsFromTheFifteenDigitText)
{
    struct Case
    {
        long double value;
        int decimals;
        char sep;
        const char* text;
    } cases[] = {
        {85.97L, 1, '.', "85.9"},
        {85.8, 1, '.', "85.8"}, // the double just below 85.8 still reads 85.8
        {99.99, 1, '.', "99.9"},
        {89.5, 1, '.', "89.5"},
        {85, 1, '.', "85.0"},
        {0, 2, ',', "0,00"},
        {0.05L, 1, '.', "0.0"},
        {-0.05L, 1, '.', "0.0"}, // cut to zero: no sign
        {-1.25L, 1, '.', "-1.2"},
        {0.000001L, 7, '.', "0.0000010"},
        {1234.5678L, 0, '.', "1234"},
        {1234.5678L, -3, '.', "1234"},
        {1e15L, 1, '.', "1000000000000000.0"},
        {12.7L, 3, ',', "12,700"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTruncated(c.value, c.decimals, c.sep), c.text)
            << static_cast<double>(c.value) << " to " << c.decimals;
    EXPECT_EQ(formatTruncated(std::numeric_limits<long double>::quiet_NaN(), 1, '.'), "NAN");
    EXPECT_EQ(formatTruncated(-std::numeric_limits<long double>::infinity(), 1, '.'), "-INF");
}

// Reals a double cannot hold, many of them a few long-double steps from a
// point halfway between two 15-digit texts, where reading the digits off the
// nearest double would round the other way. The oracle is the C library's
// own 15-digit rounding of the long double, written back and read again: a
// text that lies on the 15-digit grid formats unambiguously.
TEST(FormatFloat, RoundsLongDoublesAsTheirOwnFifteenDigitsEvenNearHalfway)
{
    std::mt19937_64 rng(92);
    std::vector<long double> values;
    for (int i = 0; i < 4000; ++i) {
        // The first factor lies from 0 up to 16 and the second from 1e-8 to 1e15, so the values
        // fall on both sides of the limits where the general form changes to an exponent.
        const long double v = std::ldexp(static_cast<long double>(rng()), -60) *
                              std::pow(10.0L, static_cast<int>(rng() % 24) - 8);
        values.push_back(i % 2 ? v : -v);
        // Its 15-digit text with a 5 after it: a halfway point, then the
        // long doubles around it.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14Le", v);
        std::string half(buf);
        // The 5 becomes a sixteenth digit: 1.23456789012345e+02 turns into 1.234567890123455e+02,
        // halfway between two neighbouring fifteen-digit texts.
        half.insert(half.find('e'), "5");
        long double h = std::strtold(half.c_str(), nullptr);
        // Gives seven values, the halfway point as read and three neighbours on either side, so
        // that rounding down and rounding up are both tried.
        for (int step = -3; step <= 3; ++step) {
            long double w = h;
            for (int k = 0; k < std::abs(step); ++k)
                w = std::nextafter(w, step < 0 ? -INFINITY : INFINITY);
            values.push_back(w);
        }
    }
    for (const long double v : values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14Le", v);
        const std::string expected = text::formatFloat(std::strtold(buf, nullptr));
        ASSERT_EQ(text::formatFloat(v), expected) << buf;
    }
}

// Every text the short path reads must give the value of the full reading
// (the C library's own, correctly rounded), and long or far texts still read.
TEST(ParseFloat, ReadsTheCorrectlyRoundedValueOfShortAndLongTexts)
{
    std::mt19937_64 rng(92);
    for (int i = 0; i < 4000; ++i) {
        // Up to 21 digits, one more than the largest 64-bit integer has.
        const int digits = 1 + static_cast<int>(rng() % 21);
        std::string t = i % 3 == 0 ? "-" : "";
        for (int k = 0; k < digits; ++k)
            t += static_cast<char>('0' + rng() % 10);
        // The point goes in with 0 to digits - 1 digits after it, so at least one digit stands
        // before it. With 0 the text ends in the point, as in "12.".
        if (i % 4 != 0) t.insert(t.size() - static_cast<std::size_t>(rng() % digits), ".");
        if (i % 5 == 0) t += "E" + std::to_string(static_cast<int>(rng() % 70) - 35);
        const long double expected = std::strtold(t.c_str(), nullptr);
        const long double read = text::parseFloat(t, '.');
        // The sign bit is compared as well, because -0.0 == 0.0 holds and would hide a lost minus
        // sign.
        ASSERT_TRUE(read == expected && std::signbit(read) == std::signbit(expected)) << t;
    }
    EXPECT_EQ(text::parseFloat(" 45,5 ", ','), 45.5L);
    EXPECT_TRUE(std::signbit(text::parseFloat("-0.000", '.')));
}

// The digits are those of the general form, with zeros in place of the exponent: 1.5E-7 becomes
// 0.00000015. Rounding to fifteen digits still applies, so 123456789012345.6 ends in 346.
TEST(FormatPlain, TheGeneralFormsDigitsWithoutAnExponent)
{
    const struct
    {
        long double value;
        const char* text;
    } cases[] = {
        {1.5e-7L, "0.00000015"},
        {-1e-7L, "-0.0000001"},
        {1e15L, "1000000000000000"},
        {-1.25e16L, "-12500000000000000"},
        {43.5L, "43.5"},
        {0, "0"},
        {123456789012345.6L, "123456789012346"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPlain(c.value), c.text);
        // Read back as the general form's text reads.
        EXPECT_EQ(parseFloat(formatPlain(c.value)), parseFloat(formatFloat(c.value))) << c.text;
    }
    EXPECT_EQ(formatPlain(1.5e-20L, ','), "0,000000000000000000015");
    // The zeros in front are not significant digits, so the fifteen-digit limit does not cut them:
    // 36 zeros follow the point before the 1.
    EXPECT_EQ(formatPlain(1e-37L), "0." + std::string(36, '0') + "1");
}
