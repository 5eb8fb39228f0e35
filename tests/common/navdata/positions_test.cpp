/*
 * Checks how positions are read from fixed columns of airport, navaid and fix lines, and how an
 * index keeps them beside its lines. A second reader of the airport columns serves as a
 * comparison: it must agree with the real one on the sample file, and one line shows where the two
 * part. The last tests build a KeyedLines with a position function and ask it for the lines near a
 * latitude and for the placed lines, where a position that cannot be read stays on its line as an
 * error.
 */
#include "common/navdata/positions.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/numbers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using navdata::KeyedLines;

namespace {

std::string_view cols(std::string_view line, std::size_t first, std::size_t last)
{
    // Columns count from 1 and both ends are included: 9 to 14 is offset 8, length 6. A range that
    // runs past the end is cut short, but one that starts beyond it makes substr throw
    // std::out_of_range.
    return line.substr(first - 1, last - first + 1);
}

// The older reading of airports.dat: degrees in 5-7 and 16-18, millionths in
// 9-14 and 20-25, the sign only in column 5 and in 16-17.
KeyedLines::Place byDegreeColumns(std::string_view line)
{
    const long double latSign = cols(line, 5, 5) == "-" ? -1 : 1;
    // The sign is taken from the text because the degrees may be zero: "  -0.461389" has " -" in
    // columns 16-17, and the number -0 would not pass its sign on to the millionths added to it.
    const long double lonSign = cols(line, 16, 17).find('-') != std::string_view::npos ? -1 : 1;
    return {text::parseFloat(cols(line, 5, 7)) +
                latSign * text::parseFloat(cols(line, 9, 14)) / 1e6L,
            text::parseFloat(cols(line, 16, 18)) +
                lonSign * text::parseFloat(cols(line, 20, 25)) / 1e6L};
}

} // namespace

TEST(AirportPosition, SignedDecimalsInColumns5To14And15To25)
{
    // The cases cover a minus after a blank, a minus before zero degrees, a latitude that follows
    // the ident directly, text after column 25 and a decimal comma.
    const struct
    {
        const char* line;
        long double lat, lon;
    } cases[] = {
        {"ABCD -5.123456-122.461389", -5.123456L, -122.461389L},
        {"EGLL 51.477500  -0.461389", 51.4775L, -0.461389L},
        {"SCEL-33.392975 -70.785803", -33.392975L, -70.785803L},
        {"NZAA-37.008056 174.791667 trailing text", -37.008056L, 174.791667L},
        {"LFXX 45,500000   2,250000", 45.5L, 2.25L},
    };
    for (const auto& c : cases) {
        const KeyedLines::Place p = navdata::airportPosition(c.line);
        EXPECT_NEAR(static_cast<double>(p.lat), static_cast<double>(c.lat), 1e-12) << c.line;
        EXPECT_NEAR(static_cast<double>(p.lon), static_cast<double>(c.lon), 1e-12) << c.line;
    }
    // The older column reading gets the first line wrong on both counts.
    const KeyedLines::Place old = byDegreeColumns("ABCD -5.123456-122.461389");
    // Column 5 is blank and the minus stands in column 6, so the millionths are added with a plus:
    // -5 + 0.123456 = -4.876544.
    EXPECT_NEAR(static_cast<double>(old.lat), -4.876544, 1e-12);
    // The minus stands in column 15, just outside the degrees in 16-18, so west becomes east.
    EXPECT_NEAR(static_cast<double>(old.lon), 122.461389, 1e-12);

    // A longitude one digit short, a bare ident, an empty line and a stray letter in either number
    // must all end in the same exception type.
    for (const char* bad : {"ABCD -5.123456-122.46138", "ABCD", "", "ABCD 4x.000000   2.000000",
                            "ABCD 45.000000   2.0000x0"})
        EXPECT_THROW(navdata::airportPosition(bad), text::ConversionError) << bad;
}

TEST(AirportPosition, AgreesWithTheDegreeColumnsOnEveryLineOfTheSampleFile)
{
    const auto file = text::findFileNoCase(
        std::filesystem::path(A320_SOURCE_DIR) / "data" / "sample" / "navdata", "airports.dat");
    // ASSERT ends the test here, because the next statements dereference the result.
    ASSERT_TRUE(file);
    const auto lines = text::readTextLines(*file);
    ASSERT_TRUE(lines);
    std::size_t read = 0;
    for (const std::string& line : *lines) {
        if (line.empty() || line.front() == ';') continue;
        const KeyedLines::Place p = navdata::airportPosition(line);
        const KeyedLines::Place old = byDegreeColumns(line);
        EXPECT_NEAR(static_cast<double>(p.lat), static_cast<double>(old.lat), 1e-12) << line;
        EXPECT_NEAR(static_cast<double>(p.lon), static_cast<double>(old.lon), 1e-12) << line;
        ++read;
    }
    // A sample that is cut down or skipped altogether would otherwise pass with nothing compared.
    EXPECT_GT(read, 800u);
}

TEST(NavaidAndFixPositions, DegreesAndMillionthsWithTheSignOfTheDegrees)
{
    // The longitude 001.854694 runs straight into the next field, 108.450, so only the column
    // width separates them.
    const KeyedLines::Place vor =
        navdata::navaidPosition("ABBEVILLE               ABB  VORD 50.135139 001.854694108.450");
    EXPECT_NEAR(static_cast<double>(vor.lat), 50.135139, 1e-12);
    EXPECT_NEAR(static_cast<double>(vor.lon), 1.854694, 1e-12);
    // The degrees read -00, which is zero as a number, so the minus has to be carried over to the
    // millionths to give -0.5.
    const KeyedLines::Place south =
        navdata::navaidPosition("SOUTH                   SO   NDB -00.500000-122.250000350.000");
    EXPECT_NEAR(static_cast<double>(south.lat), -0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(south.lon), -122.25, 1e-12);
    const KeyedLines::Place fix =
        navdata::fixPosition("DF080                   DF080 49.977810 008.870267");
    EXPECT_NEAR(static_cast<double>(fix.lat), 49.97781, 1e-12);
    EXPECT_NEAR(static_cast<double>(fix.lon), 8.870267, 1e-12);
    EXPECT_THROW(navdata::fixPosition("DF080                   DF080 49.977810 008.87026"),
                 text::ConversionError);
}

// The latitude band of a search: open at both edges, file order kept across
// unsorted latitudes, every line with an error included wherever it lies.
TEST(PlacedLines, NearALatitudeInFileOrderWithEveryError)
{
    // The line numbers and latitudes are AAAA 0 at 50, BBBB 1 at 48, BAD 2 with none, CCCC 3 at
    // 49, DDDD 4 at 51 and EEEE 5 at 49. The empty third argument leaves out the line check, so
    // errors come from the position alone.
    const KeyedLines file(
        "AAAA 50.000000   1.000000\nBBBB 48.000000   1.000000\nBAD  12\n"
        "CCCC 49.000000   1.000000\nDDDD 51.000000   1.000000\n"
        "EEEE 49.000000   9.000000\n",
        [](std::string_view line) { return std::optional(line.substr(0, 4)); }, {},
        navdata::airportPosition);
    using Near = std::vector<std::uint32_t>;
    EXPECT_EQ(file.placedNear(49.5L, 1), (Near{0, 2, 3, 5})) << "50 and 49 in, 48 and 51 out";
    EXPECT_EQ(file.placedNear(49.5L, 0.5L), (Near{2})) << "the edges are out";
    // The band runs from 48.5 to 51.5 and leaves out only BBBB at 48.
    EXPECT_EQ(file.placedNear(50, 1.5L), (Near{0, 2, 3, 4, 5}));
    EXPECT_EQ(file.placedNear(-30, 10), (Near{2}));
    // Comparisons with NaN are false, so no latitude counts as near, and the line with the error
    // still comes back.
    EXPECT_EQ(file.placedNear(std::numeric_limits<long double>::quiet_NaN(), 90), (Near{2}));
    EXPECT_TRUE(KeyedLines().placedNear(0, 90).empty());
}

TEST(PlacedLines, EveryKeyedLineInFileOrderWithItsOwnError)
{
    const KeyedLines file(
        "; header\nEGLL 51.477500  -0.461389\nBAD  51.4\nLFPG 49.009742   2.562619\n",
        [](std::string_view line) -> std::optional<std::string_view> {
            if (!line.empty() && line.front() == ';') return std::nullopt;
            return line.substr(0, 4);
        },
        {}, navdata::airportPosition);
    const auto& placed = file.placedLines();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].number, 1u);
    EXPECT_EQ(file.lineText(placed[0].number), "EGLL 51.477500  -0.461389");
    EXPECT_NEAR(static_cast<double>(placed[0].place.lon), -0.461389, 1e-12);
    // Zero stands for no error, and errorOf gives an empty text for such a line.
    EXPECT_EQ(placed[0].error, 0u);
    // The line ends at column 9, well before the 25 columns a position needs.
    EXPECT_NE(file.errorOf(placed[1]).find("cut short"), std::string_view::npos);
    EXPECT_EQ(placed[2].number, 3u);
    EXPECT_EQ(file.errorOf(placed[2]), "");
    EXPECT_EQ(file.linesWithKey("LFPG").size(), 1u) << "the key index is unchanged";

    // Without a position function nothing is placed, although the line has a key.
    EXPECT_TRUE(KeyedLines("A 1\n", [](std::string_view l) { return std::optional(l); })
                    .placedLines()
                    .empty());
}
