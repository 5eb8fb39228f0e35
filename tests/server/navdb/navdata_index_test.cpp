/*
 * Checks how NavdataIndex finds the lines for an ident in wpNavAID.txt and wpNavFIX.txt, and that
 * it follows changes to those files. The fixture gives each test a folder of its own, and the
 * tests write files there and compare the lines that come back. Navaid idents are matched over a
 * padded four-column field, fix idents over the first five columns without padding.
 */
#include "server/navdb/navdata_index.h"
#include "tests/support/scratch_path.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace navdb;

namespace {

class NavdataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture running at the same time
        // do not share files.
        folder = testsupport::scratchPath(
            "navdata-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that was broken off would otherwise be found by the index.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::vector<std::string>& lines)
    {
        // Binary mode writes the CR LF exactly as given on any platform. The file is closed on
        // return, so a following lookup sees it whole.
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines)
            out << l << "\r\n";
    }

    fs::path folder;
};

std::vector<std::string> asStrings(const std::vector<navdata::KeyedLines::Match>& matches)
{
    std::vector<std::string> out;
    for (const auto& m : matches)
        out.emplace_back(m.line);
    return out;
}

// Name (24), ident field (4), blank, type (4): enough for the key columns.
std::string navaid(const std::string& name, const std::string& identField)
{
    std::string l = name;
    l.resize(24, ' ');
    return l + identField + " VOR  45.000000 005.000000116.000";
}

} // namespace

TEST_F(NavdataFolder, NavaidIdentsArePaddedToFourColumns)
{
    // The last line ends after two of the four ident columns. "AB" is padded to "AB" and two
    // blanks before comparing, so it does not match this line.
    write("wpNavAID.txt", {
                              "; ABC  comment lines never match",
                              navaid("TWO", "KO  "),
                              navaid("THREE", "ABC "),
                              navaid("FOUR", "ABCD"),
                              navaid("AGAIN", "ABC "),
                              "SHORT LINE              AB",
                          });
    NavdataIndex db(folder);
    // Matches come back in file order.
    EXPECT_EQ(asStrings(db.navaidMatches("ABC")),
              (std::vector{navaid("THREE", "ABC "), navaid("AGAIN", "ABC ")}));
    EXPECT_EQ(asStrings(db.navaidMatches("ABCD")), (std::vector{navaid("FOUR", "ABCD")}));
    EXPECT_EQ(asStrings(db.navaidMatches("KO")), (std::vector{navaid("TWO", "KO  ")}));
    EXPECT_TRUE(db.navaidMatches("AB").empty());
    EXPECT_TRUE(db.navaidMatches("A").empty());
    // An ident too long for the field matches nothing; it is not shortened to ABCD.
    EXPECT_TRUE(db.navaidMatches("ABCDE").empty());
    EXPECT_TRUE(db.navaidMatches("").empty());
}

TEST_F(NavdataFolder, FixIdentsAreTheFirstFiveColumns)
{
    write("wpNavFIX.txt", {";ABCDE", "ABCDE                   ABCDE 45.000000 005.000000",
                           "ABC                     ABC   45.000000 005.000000", "", "KO"});
    NavdataIndex db(folder);
    EXPECT_EQ(db.fixMatches("ABCDE").size(), 1u);
    // Unlike a navaid ident, the ident asked for is not padded, so a fix with a three-letter name
    // cannot be found.
    EXPECT_TRUE(db.fixMatches("ABC").empty()); // "ABC  " holds blanks
    EXPECT_EQ(db.fixMatches("KO").size(), 1u); // a line of two characters
    EXPECT_TRUE(db.fixMatches("").empty());    // would match the empty line
}

// The same index is used throughout, and every lookup has to reflect the folder as it is at that
// moment.
TEST_F(NavdataFolder, SeesFilesChangedAddedAndRemovedOnDisk)
{
    NavdataIndex db(folder);
    EXPECT_TRUE(db.navaidMatches("ABC").empty()); // no file yet

    write("WPNAVAID.TXT", {navaid("FIRST", "ABC ")}); // any letter case
    EXPECT_EQ(db.navaidMatches("ABC").size(), 1u);

    // The second line makes the file longer, so the size alone gives the change away.
    write("WPNAVAID.TXT", {navaid("FIRST", "ABC "), navaid("SECOND", "ABC ")});
    EXPECT_EQ(db.navaidMatches("ABC").size(), 2u);

    // Same size, new content: the modification time tells.
    write("WPNAVAID.TXT", {navaid("THIRD", "ABC "), navaid("SECOND", "XYZ ")});
    // Moved on by two seconds because both writes may fall within one step of the file system's
    // clock, which would leave the time unchanged.
    fs::last_write_time(folder / "WPNAVAID.TXT",
                        fs::last_write_time(folder / "WPNAVAID.TXT") + std::chrono::seconds(2));
    EXPECT_EQ(asStrings(db.navaidMatches("ABC")), (std::vector{navaid("THIRD", "ABC ")}));

    fs::remove(folder / "WPNAVAID.TXT");
    EXPECT_TRUE(db.navaidMatches("ABC").empty());
}
