/*
 * Checks LookupIdent, which gathers the navaids, fixes and pilot waypoints bearing an ident and
 * puts the nearest to the aircraft first. Navaids come from wpNavAID.txt and fixes from
 * wpNavFIX.txt through a NavdataIndex, while pilot waypoints are passed in by the caller. One form
 * returns the matches; the other fills a vector of the caller's, which keeps the earlier matches
 * when a bad line throws. The data comes from the fixture folder, the sample database or files
 * written on the spot.
 */
#include "platform/text/errors.h"
#include "server/navdb/ident_lookup.h"
#include "temp_navdata.h"
#include "tests/support/scratch_path.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using model::TNAVAID;
using navdb::LookupIdent;
using navdb::NavdataIndex;

namespace {

// A320_FIXTURES and A320_SOURCE_DIR are macros that must be defined as path strings when this is
// compiled.
const fs::path Fixture = fs::path(A320_FIXTURES) / "navdata";
const fs::path Sample = fs::path(A320_SOURCE_DIR) / "data/sample/navdata";
constexpr long double AcLat = 45, AcLon = 5; // the fixture's aircraft
const std::vector<plan::TFPLN> NoPilotWaypoints;

// Strips the blanks that pad navaid names to 24 columns. For a name that is empty or all blanks,
// find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty string.
std::vector<std::string> names(const std::vector<TNAVAID>& v)
{
    std::vector<std::string> out;
    for (const auto& n : v)
        out.push_back(n.name.substr(0, n.name.find_last_not_of(' ') + 1));
    return out;
}

plan::TFPLN pilotPoint(const std::string& ident, long double lat, long double lon)
{
    plan::TFPLN p;
    p.Ident = ident;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

} // namespace

TEST(LookupIdent, NavaidsByPaddedIdentWithTheirFields)
{
    NavdataIndex db(Fixture);
    // Two VORs ABC 300 NM and 20 NM away: the near one first. Neither the
    // comment line, ABCD, nor the three-letter fix ABC is among them.
    const auto abc = LookupIdent(db, "ABC", AcLat, AcLon, NoPilotWaypoints);
    // Fatal on a mismatch, because the lines below index both elements.
    ASSERT_EQ(names(abc), (std::vector<std::string>{"NEAR ABC", "FAR ABC"}));
    EXPECT_EQ(abc[0].name, "NEAR ABC                "); // columns 1-24 as they stand
    EXPECT_EQ(abc[0].ident, "ABC");
    EXPECT_EQ(abc[0].type, "VORD");
    EXPECT_NEAR(abc[0].lat, 45.333333L, 1e-12L);
    EXPECT_NEAR(abc[0].lon, 5, 1e-12L);
    EXPECT_NEAR(abc[0].frequency, 116.25L, 1e-12L);
    EXPECT_NEAR(abc[1].frequency, 113.9L, 1e-12L); // 61 characters without the CR

    const auto abcd = LookupIdent(db, "ABCD", AcLat, AcLon, NoPilotWaypoints);
    ASSERT_EQ(abcd.size(), 1u);
    EXPECT_EQ(abcd[0].ident, "ABCD");

    const auto ko = LookupIdent(db, "KO", AcLat, AcLon, NoPilotWaypoints);
    ASSERT_EQ(ko.size(), 1u);
    EXPECT_EQ(ko[0].ident, "KO");
    EXPECT_EQ(ko[0].type, "NDB ");
    EXPECT_NEAR(ko[0].frequency, 345.5L, 1e-12L); // 62 characters: four whole digits
    EXPECT_NEAR(ko[0].lat, -0.5L, 1e-12L);        // "-00" with a fraction is south
    EXPECT_NEAR(ko[0].lon, -1.5L, 1e-12L);

    // Idents are compared with their letter case.
    EXPECT_TRUE(LookupIdent(db, "abc", AcLat, AcLon, NoPilotWaypoints).empty());
    EXPECT_TRUE(LookupIdent(db, "ZZZ", AcLat, AcLon, NoPilotWaypoints).empty());
}

TEST(LookupIdent, FrequencyColumnsDoNotDependOnLineEnds)
{
    // The fixture with LF alone: the same frequencies as with CR LF.
    const fs::path folder = testsupport::scratchPath("navdata-lf");
    // Clears what an earlier run may have left: a failed ASSERT below returns before the removal
    // at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"wpNavAID.txt", "wpNavFIX.txt"}) {
        // Binary mode on both sides keeps the platform from translating line ends, so the CR is
        // removed here and nowhere else.
        std::ifstream in(Fixture / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        std::erase(text, '\r');
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the index reads it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    NavdataIndex db(folder);
    const auto abc = LookupIdent(db, "ABC", AcLat, AcLon, NoPilotWaypoints);
    ASSERT_EQ(abc.size(), 2u);
    EXPECT_NEAR(abc[1].frequency, 113.9L, 1e-12L);
    EXPECT_NEAR(LookupIdent(db, "KO", AcLat, AcLon, NoPilotWaypoints).at(0).frequency, 345.5L,
                1e-12L);
    fs::remove_all(folder);
}

TEST(LookupIdent, FixesAndPilotWaypointsNearestFirst)
{
    NavdataIndex db(Fixture);
    // The unnamed point lies exactly at the aircraft. If the empty ident could match, this point
    // would be the nearest.
    const std::vector<plan::TFPLN> pilot = {pilotPoint("LL01", 45.1L, 5.1L),
                                            pilotPoint("ABCDE", 45.05L, 5), pilotPoint("", 45, 5)};
    const auto fixes = LookupIdent(db, "ABCDE", AcLat, AcLon, pilot);
    ASSERT_EQ(fixes.size(), 3u);
    EXPECT_EQ(fixes[0].type, "PILOT"); // 3 NM
    EXPECT_EQ(fixes[1].type, "FIX");   // 15 NM
    EXPECT_NEAR(fixes[1].lat, 44.75L, 1e-12L);
    EXPECT_NEAR(fixes[2].lon, -0.5L, 1e-12L); // 230 NM
    EXPECT_EQ(fixes[2].name, "ABCDE");
    EXPECT_EQ(fixes[2].frequency, 0);

    const auto ll01 = LookupIdent(db, "LL01", AcLat, AcLon, pilot);
    ASSERT_EQ(ll01.size(), 1u);
    EXPECT_EQ(ll01[0].ident, "LL01");
    EXPECT_EQ(ll01[0].name, "LL01");
    EXPECT_EQ(ll01[0].type, "PILOT");
    EXPECT_EQ(ll01[0].frequency, 0);
    EXPECT_EQ(ll01[0].lat, 45.1L);

    // The empty ident matches nothing, not even an unnamed point.
    EXPECT_TRUE(LookupIdent(db, "", AcLat, AcLon, pilot).empty());
    // A single match needs no aircraft position.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(LookupIdent(db, "SOUTH", nan, nan, pilot).size(), 1u);
}

TEST(LookupIdent, EqualDistancesKeepTheExchangeOrder)
{
    // A VOR and a DME at one spot, then an NDB nearer: the exchange sort gives
    // NDB, DME, VOR, where a stable sort would give NDB, VOR, DME.
    NavdataIndex db(Fixture);
    // The file order is VOR, DME, NDB. The VOR and DME tie and stay put, then the nearer NDB
    // changes places with the VOR in front, which carries the VOR behind the DME.
    EXPECT_EQ(names(LookupIdent(db, "TIE", AcLat, AcLon, NoPilotWaypoints)),
              (std::vector<std::string>{"TIE NDB", "TIE DME", "TIE VOR"}));
}

TEST(LookupIdent, BadMatchingLineEndsTheLookupWithWhatCameBefore)
{
    NavdataIndex db(Fixture);
    // Two blank entries show that the vector is emptied before it is filled.
    std::vector<TNAVAID> matches{TNAVAID{}, TNAVAID{}};
    try {
        // The form with an output vector is needed here, since a returned vector would be lost
        // with the exception.
        LookupIdent(db, "BAD", AcLat, AcLon, NoPilotWaypoints, matches);
        FAIL() << "no conversion error";
    } catch (const text::ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "' 4X' is not a valid floating point value");
    }
    EXPECT_EQ(names(matches), (std::vector<std::string>{"BAD GOOD"}));
    // The bad line of XYZ is never read for other idents.
    EXPECT_NO_THROW(LookupIdent(db, "ABC", AcLat, AcLon, NoPilotWaypoints));
}

using CutLines = TempNavdata;

// A cut number can still look like a valid one: "005.12" converts well but is the wrong longitude.
// The line must therefore be refused for its length.
TEST_F(CutLines, NavaidOrFixLineCutShortOfItsColumnsIsABadLine)
{
    const std::string fix = "ABCDE" + std::string(24, ' ') + " 45.123456 005.123456";
    const std::string navaid =
        "TEST VOR" + std::string(16, ' ') + "TST  VOR  45.123456 005.123456113.500";
    // The cuts below count from these lengths. In the fix line the latitude ends at column 39 and
    // the longitude at 50; in the navaid line the longitude ends at 54 and the frequency at 61.
    ASSERT_EQ(fix.size(), 50u);
    ASSERT_EQ(navaid.size(), 61u);
    const struct
    {
        const char* file;
        std::string line;
        const char* ident;
    } cases[] = {
        {"wpNavFIX.txt", fix.substr(0, 46), "ABCDE"},
        {"wpNavFIX.txt", fix.substr(0, 38), "ABCDE"},
        {"wpNavAID.txt", navaid.substr(0, 50), "TST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts each case with an empty folder, or the cut fix file would still be there in the
        // navaid case.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        write(c.file, {c.line});
        NavdataIndex db(folder);
        EXPECT_THROW(LookupIdent(db, c.ident, AcLat, AcLon, NoPilotWaypoints),
                     text::ConversionError);
    }
    write("wpNavFIX.txt", {fix});
    write("wpNavAID.txt", {navaid});
    NavdataIndex db(folder);
    std::vector<TNAVAID> matches;
    LookupIdent(db, "ABCDE", AcLat, AcLon, NoPilotWaypoints, matches);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_NEAR(matches[0].lon, 5.123456L, 1e-12);
    LookupIdent(db, "TST", AcLat, AcLon, NoPilotWaypoints, matches);
    // One match and not two: the second call replaced the result of the first.
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_NEAR(matches[0].frequency, 113.5L, 1e-9);
}

// These expectations rest on the contents of data/sample/navdata, so a change to those files may
// need a change here.
TEST(LookupIdent, SampleDatabase)
{
    NavdataIndex db(Sample);
    constexpr long double lfpgLat = 49.0097L, lfpgLon = 2.5478L;

    // Two navaids TUR: the NDB lies nearer to Paris than the DME.
    const auto tur = LookupIdent(db, "TUR", lfpgLat, lfpgLon, NoPilotWaypoints);
    ASSERT_EQ(tur.size(), 2u);
    EXPECT_EQ(tur[0].type, "NDB ");
    EXPECT_NEAR(tur[0].frequency, 331, 1e-12L);
    EXPECT_EQ(tur[1].type, "DME ");

    const auto ol = LookupIdent(db, "OL", lfpgLat, lfpgLon, NoPilotWaypoints);
    ASSERT_EQ(ol.size(), 1u);
    EXPECT_NEAR(ol[0].frequency, 111.2L, 1e-12L);

    // LPD is an NDB and also a three-letter fix, which the lookup cannot find.
    const auto lpd = LookupIdent(db, "LPD", lfpgLat, lfpgLon, NoPilotWaypoints);
    ASSERT_EQ(lpd.size(), 1u);
    EXPECT_EQ(lpd[0].type, "NDB ");

    const auto okrix = LookupIdent(db, "OKRIX", lfpgLat, lfpgLon, NoPilotWaypoints);
    ASSERT_EQ(okrix.size(), 1u);
    EXPECT_EQ(okrix[0].type, "FIX");
    EXPECT_NEAR(okrix[0].lat, 47.96611L, 1e-12L);
    EXPECT_NEAR(okrix[0].lon, 3.5675L, 1e-12L);
}
