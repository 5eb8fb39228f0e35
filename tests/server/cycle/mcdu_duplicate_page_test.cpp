// The DUPLICATE page as the main cycle draws it, and the road to it from a
// fresh FROM/TO on the sample navigation database.

#include "mcdu_cycle_fixture.h"

#include <string>
#include <vector>

using fpln::McduKey;

namespace {

const std::string LatLonFreq = "LAT/LON" + std::string(16, ' ') + "FREQ";

class DuplicatePage : public McduCycleFixture
{
protected:
    DuplicatePage() { s.McduPage = fpln::page::Duplicate; }

    // The aircraft where the cycle's next pass finds it.
    void aircraftAt(long double lat, long double lon)
    {
        // A degree of latitude is 2^32 raw units and a full turn of longitude is 2^48. The long
        // double operand comes first, so the products are formed in long double; 65536 * 65536 on
        // its own would overflow an int.
        fmgs.core.RawLatitude = lat * 65536 * 65536;
        fmgs.core.RawLongitude = lon / 360 * 65536 * 65536 * 65536;
    }
    std::vector<std::string> column(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> r;
        for (const char* name : names)
            r.push_back(text(name).text);
        return r;
    }
    std::vector<std::string> leftData() const
    {
        return column({"DATA1L", "DATA2L", "DATA3L", "DATA4L", "DATA5L"});
    }
};

TEST_F(DuplicatePage, AVorShowsItsDistanceKindPositionAndFrequency)
{
    // The aircraft stands 12.3 minutes of latitude north of the first match, on the same meridian.
    // A minute of latitude is about a nautical mile, hence 12NM; the second match is 47 - 45.705 =
    // 1.295 degrees away, about 77.7 miles, shown as 78NM.
    aircraftAt(45.5L + 12.3L / 60, -3.25L);
    fmgs.navdb.IdentMatches = {{"LGL", "VOR ", 45.5L, -3.25L, "LAIGLE", 115.8L},
                               {"LGL", "NDB ", 47.0L, -3.25L, "LAIGLE", 375}};
    pass();
    expectScreen({{"TitleLine", "DUPLICATE", "white"},
                  {"TitleLeft", "", "green"},
                  {"Label1L", "12NM  VOR ", "white"},
                  {"Label1R", LatLonFreq, "white"},
                  {"DATA1L", "*LGL", "turq"},
                  {"DATA1R", "4530.0N/00315.0W  115,8", "green"},
                  {"Label2L", "78NM  NDB ", "white"},
                  {"LABEL2R", "", "white"},
                  {"DATA2L", "*LGL", "turq"},
                  {"DATA2R", "4700.0N/00315.0W  375", "green"},
                  {"DATA6L", "<RETURN", "white"}});
    EXPECT_TRUE(visible("TitleLine"));
    // Both titles have to be hidden for this to hold. The right one still gets its colour, which
    // the next check reads.
    EXPECT_FALSE(visible("TitleLeft") || visible("TitleRight"));
    EXPECT_EQ(colour("TitleRight"), "turq");
    // Lines 3 to 5 are empty, and so are the rest of line 6.
    EXPECT_EQ(column({"Label3L", "Label3R", "DATA3L", "DATA3R", "Label4L", "DATA4R", "Label5L",
                      "Label5R", "DATA5L", "DATA5R", "Label6L", "Label6R", "DATA6R"}),
              std::vector<std::string>(13, ""));
}

TEST_F(DuplicatePage, SevenMatchesShowTheFiveNearest)
{
    // The matches lie one degree apart, from 45 to 51 north, so the fifth is at 49 north. Its zero
    // frequency is still drawn, as "0".
    for (int i = 0; i < 7; ++i)
        fmgs.navdb.IdentMatches.push_back({"M" + std::to_string(i), "FIX", 45.0L + i, 5, "", 0});
    pass();
    EXPECT_EQ(leftData(), (std::vector<std::string>{"*M0", "*M1", "*M2", "*M3", "*M4"}));
    expectScreen({{"DATA5R", "4900.0N/00500.0E  0", "green"}});
    // The text is compared from "NM" on because this test sets no aircraft position, so the
    // distance in front is left open. If "NM" were missing, substr would throw and the test would
    // fail.
    EXPECT_EQ(text("Label5L").text.substr(text("Label5L").text.find("NM")), "NM  FIX");

    // Down to two: the lines the other matches held are emptied.
    fmgs.navdb.IdentMatches.resize(2);
    pass();
    EXPECT_EQ(leftData(), (std::vector<std::string>{"*M0", "*M1", "", "", ""}));
    EXPECT_EQ(text("DATA6L").text, "<RETURN");
}

TEST_F(DuplicatePage, AnEmptyMatchListDrawsNoEntry)
{
    // A loaded situation can reopen the page without its list.
    pass();
    EXPECT_EQ(text("TitleLine").text, "DUPLICATE");
    EXPECT_EQ(leftData(), std::vector<std::string>(5, ""));
    EXPECT_EQ(column({"Label1L", "Label1R", "DATA1R", "Label2L", "DATA2R"}),
              std::vector<std::string>(5, ""));
    // With no match behind the lines, the two keys must neither insert an element nor leave the
    // page.
    press({McduKey::LSK1, McduKey::LSK2});
    EXPECT_EQ(s.McduPage, fpln::page::Duplicate);
    EXPECT_TRUE(s.ActiveFpln.empty());
}

TEST_F(DuplicatePage, AFirstElementChosenAfterFromToIsTheToWaypoint)
{
    // These values would give the new plan a wrong top line if they survived FROM/TO; the checks
    // on toIndex and firstLine below show that they do not.
    s.ActiveFplnCursor = {0, 3, 2}; // left by the plan FROM/TO replaces
    press({McduKey::INIT});
    enter("LFPG/LFMN");
    press({McduKey::RSK1, McduKey::FPLN});
    enter("AKOPA");
    press({McduKey::LSK2});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Duplicate);
    EXPECT_EQ(leftData(), (std::vector<std::string>{"*AKOPA", "*AKOPA", "", "", ""}));
    EXPECT_EQ(text("Label1L").text.substr(text("Label1L").text.find("NM")), "NM  FIX");
    press({McduKey::LSK1});
    ASSERT_EQ(s.ActiveFpln.size(), 1u);
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 0);
    EXPECT_EQ(s.ActiveFplnCursor.firstLine, -1);
    pass();
    EXPECT_EQ(text("DATA2L").text, "AKOPA");
    EXPECT_EQ(colour("DATA2L"), "white"); // the TO waypoint
}

} // namespace
