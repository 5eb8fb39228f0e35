// The record encodings and the two record grammars.

#include "common/wire/record_writer.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

std::string real(long double v)
{
    std::string s;
    wire::appendReal(s, v);
    return s;
}

std::string rounded(long double v)
{
    std::string s;
    wire::appendRounded(s, v);
    return s;
}

TEST(FrameEncoding, RealsRoundedIntegersBooleansAndTexts)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    // Reals carry up to 15 significant digits without trailing zeros. Small values stay plain down
    // to 0.00001 and turn to an exponent at 1E-6, large ones at 1E15. NaN and the infinities go
    // out as 0.
    const struct
    {
        long double value;
        const char* text;
    } reals[] = {
        {250.0L, "250"},
        {12.5L, "12.5"},
        {-12.5L, "-12.5"},
        {0.00005L, "0.00005"},
        {0.00001L, "0.00001"},
        {1E-6L, "1E-6"},
        {0.1f, "0.100000001490116"}, // a 32-bit scene value, widened
        {0.196078434586525L, "0.196078434586525"},
        {1E15L, "1E15"},
        {0, "0"},
        {std::numeric_limits<long double>::quiet_NaN(), "0"},
        {inf, "0"},
        {-inf, "0"},
    };
    for (const auto& c : reals)
        EXPECT_EQ(real(c.value), c.text) << c.text;

    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    const struct
    {
        long double value;
        const char* text;
    } roundings[] = {
        {2.5L, "2"},    {3.5L, "4"},     {-2.5L, "-2"},
        {-999, "-999"}, {249.7L, "250"}, {std::numeric_limits<long double>::quiet_NaN(), "0"},
    };
    for (const auto& c : roundings)
        EXPECT_EQ(rounded(c.value), c.text) << c.text;

    std::string s;
    wire::appendBool(s, true);
    s += '|';
    wire::appendBool(s, false);
    s += '|';
    wire::appendInt(s, -999);
    s += '|';
    // Each "@" and "#" inside a text becomes one blank, so it cannot be taken for a separator:
    // "##" turns into two blanks.
    wire::appendText(s, "A@B##C");
    s += '|';
    wire::appendText(s, "");
    EXPECT_EQ(s, "-1|0|-999|A B  C|");
}

TEST(FrameEncoding, PlainAndGroupRecordGrammar)
{
    std::string s;
    // A plain record ends each value with "@", so an empty text leaves "@@" and keeps its place.
    wire::Record(s, "#KEY@").b(true).i(7).t("").f(0.5L).fin();
    // A group puts each value behind its own key and closes with "#fin#". Records written one
    // after another meet as "##", the boundary where readers cut.
    wire::Group(s).t("#A@", "x").t("#B@", "").i("#C@", 3).fin();
    wire::Group(s).i("#HOLDlength@", 0).fin();
    EXPECT_EQ(s, "#KEY@-1@7@@0.5@fin##A@x#B@#C@3#fin##HOLDlength@0#fin#");
}

} // namespace
