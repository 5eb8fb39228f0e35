/*
 * Checks both directions between decimal degrees and position text. Degrees go through the two
 * formatters and must give exact strings; entry texts go through the parser and must give degrees
 * within a small tolerance, or be refused.
 */
#include "server/navdb/position_text.h"

#include <gtest/gtest.h>

using namespace navdb;

// For 7.125 the fraction gives 0.125 * 60 = 7.5 minutes, hence 0707.5N. The row with -122.375 also
// goes through the latitude formatter, which must write 122 degrees without a range check.
TEST(PositionText, FormatsTruncatedMinutes)
{
    struct Case
    {
        long double deg;
        const char* lat;
        const char* lon;
    } cases[] = {
        {7.125L, "0707.5N", "00707.5E"},
        {-33.25L, "3315.0S", "03315.0W"},
        {0, "0000.0N", "00000.0E"},
        {-122.375L, "12222.5S", "12222.5W"},
        {9.5L, "0930.0N", "00930.0E"},
        {45.99999L, "4559.9N", "04559.9E"}, // tenths truncated, never rounded up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLatitude(c.deg), c.lat);
        EXPECT_EQ(FormatLongitude(c.deg), c.lon);
    }
}

TEST(PositionText, LatLonEntryTable)
{
    struct Case
    {
        const char* text;
        bool found;
        long double lat, lon;
    } cases[] = {
        {"N4530.0/E00512.5", true, 45.5L, 5 + 12.5L / 60},
        {"N5130.0/W00007.5", true, 51.5L, -0.125L},
        {"S3352.2/E15112.6", true, -(33 + 52.2L / 60), 151 + 12.6L / 60},
        {"N45/E5", true, 0.75L, 5.0L / 60}, // DDMM.m: 45 and 5 minutes
        {"N4530.0E00512.5", false, 0, 0},   // no "/"
        {"N51/30/W7", false, 0, 0},         // two "/"
        {"N0000.0/E00010.0", false, 0, 0},  // on the equator
        {"N4530.0/E00000.0", false, 0, 0},  // on the prime meridian
        {"4530.0/E00512.5", false, 0, 0},   // no hemisphere letter
        {"X4530.0/E00512.5", false, 0, 0},
        {"N45A0.0/E00512.5", false, 0, 0},
        {"", false, 0, 0},
        {"/", false, 0, 0},
    };
    for (const auto& c : cases) {
        const TLatLonEntry e = ParseLatLonEntry(c.text);
        EXPECT_EQ(e.found, c.found) << c.text;
        // A refused text promises nothing about lat and lon, so the zeros in those rows are not
        // compared.
        if (!c.found) continue;
        EXPECT_NEAR(e.lat, c.lat, 1e-12L) << c.text;
        EXPECT_NEAR(e.lon, c.lon, 1e-12L) << c.text;
    }
}
