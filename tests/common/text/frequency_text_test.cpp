/*
 * Pins the two forms of frequencyText: one returns text for a value in MHz, with NaN as zero, the
 * other writes an integer count of hundredths into the caller's string.
 */
#include "common/text/frequency_text.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

TEST(FrequencyText, AlwaysTwoDecimals)
{
    struct Case
    {
        long double mhz;
        const char* text;
    } cases[] = {
        {109.9L, "109.90"},  {110.05L, "110.05"}, {110.35L, "110.35"}, {108.0L, "108.00"},
        {117.95L, "117.95"}, {0, "0.00"},         {-1.5L, "-1.50"},    {NAN, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::frequencyText(c.mhz), c.text) << static_cast<double>(c.mhz);
    // From a double as the files give it.
    EXPECT_EQ(text::frequencyText(static_cast<long double>(110.05)), "110.05");

    std::string out;
    // This minimum has no positive counterpart in 64 bits, so simply negating it would overflow.
    text::frequencyText(std::numeric_limits<std::int64_t>::min(), out);
    EXPECT_EQ(out, "-92233720368547758.08");
}
