/*
 * Checks an index of text lines by key, where one function gives a line its key or skips it and an
 * optional second one checks the line. Lines are looked up by whole key and by prefix. A failed
 * check is kept as text beside its own line, and line numbers count from zero over the whole text,
 * skipped lines included.
 */
#include "common/navdata/keyed_lines.h"
#include "platform/text/numbers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using navdata::KeyedLines;

namespace {

// Key: the first three columns; the number in columns 5-8 must convert.
std::optional<std::string_view> keyOf(std::string_view line)
{
    // The empty test comes first, since front() on an empty view is undefined.
    if (line.empty() || line.front() == ';') return std::nullopt;
    return line.substr(0, 3);
}

void checkNumber(std::string_view line)
{
    // Offset 4 and length 4 are columns 5-8, so "ABC 1x.5" gives "1x.5". The parsed value is
    // dropped; a failure leaves this function only as an exception.
    text::parseFloat(line.substr(4, 4), '.');
}

} // namespace

TEST(KeyedLines, EachLineKeepsItsOwnConversionError)
{
    const KeyedLines lines("ABC 12.5\r\nABC 1x.5\r\n; ABC comment\r\nXYZ 0.25\r\nABC 3.00", keyOf,
                           checkNumber);
    const auto abc = lines.matchesWithKey("ABC");
    ASSERT_EQ(abc.size(), 3u);
    EXPECT_EQ(abc[0].line, "ABC 12.5");
    EXPECT_EQ(abc[0].error, "");
    EXPECT_EQ(abc[1].line, "ABC 1x.5");
    EXPECT_EQ(abc[1].error, "'1x.5' is not a valid floating point value");
    EXPECT_EQ(abc[2].line, "ABC 3.00"); // the last line, without its end
    EXPECT_EQ(abc[2].error, "");

    // A bad line costs only itself: its neighbours and other keys read on.
    ASSERT_EQ(lines.matchesWithKey("XYZ").size(), 1u);
    EXPECT_EQ(lines.matchesWithKey("XYZ")[0].error, "");
    EXPECT_EQ(lines.linesWithKey("ABC").size(), 3u);
    EXPECT_EQ(lines.linesWithKeyPrefix("A").size(), 3u);
    // An empty prefix matches the keyed lines, three ABC and one XYZ, but not the comment.
    EXPECT_EQ(lines.linesWithKeyPrefix("").size(), 4u);
    EXPECT_TRUE(lines.matchesWithKey("ABCDEFGH").empty());
}

TEST(KeyedLines, PrefixMatchesComeInFileOrderWithTheirNumbersAndErrors)
{
    const KeyedLines lines("ABD 1.00\n; comment\nABC 1x.5\nXYZ 0.25\nABD 2.00", keyOf, checkNumber);
    const auto ab = lines.matchesWithKeyPrefix("AB");
    ASSERT_EQ(ab.size(), 3u);
    EXPECT_EQ(ab[0].number, 0u);
    EXPECT_EQ(ab[1].number, 2u);
    EXPECT_EQ(ab[1].error, "'1x.5' is not a valid floating point value");
    EXPECT_EQ(ab[2].number, 4u);
    EXPECT_EQ(ab[2].line, "ABD 2.00");
    EXPECT_EQ(lines.matchesWithKey("XYZ")[0].number, 3u);
}

TEST(KeyedLines, WithoutACheckNoLineHasAnError)
{
    const KeyedLines lines("ABC 1x.5\n", keyOf);
    ASSERT_EQ(lines.matchesWithKey("ABC").size(), 1u);
    EXPECT_EQ(lines.matchesWithKey("ABC")[0].error, "");
    // A file that cannot be read gives an index without lines, not an exception.
    EXPECT_TRUE(KeyedLines::read("/nonexistent/file.txt", keyOf).linesWithKeyPrefix("").empty());
}
