// The DEPARTURE runway and SID pages as the main cycle draws them from the
// edited plan's origin, the SID list and the selections.

#include "mcdu_cycle_fixture.h"
#include "server/cycle/broadcast_frame.h"
#include "tests/support/procedure_records.h"
#include "tests/support/scratch_path.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using testsupport::runway;
using testsupport::sid;

// Gives both plans an origin with runways of their own; the SID list is left to each test. The
// tests set the page and the indexes directly, let one pass() draw the page and compare the texts,
// so the key logic plays no part in them.
class DeparturePages : public McduCycleFixture
{
protected:
    DeparturePages()
    {
        s.ActiveFromAirport.icao = "LFXX";
        // Only 27R has a frequency and a course, so one page shows a row with an ILS and a row
        // without. The secondary origin has a single different runway, which makes a mix-up of the
        // two plans visible.
        s.ActiveFromAirport.runways = {runway("09L", 3900), runway("27R", 2700, 109.9L, 272)};
        s.SecondaryFromAirport.icao = "LFYY";
        s.SecondaryFromAirport.runways = {runway("04", 2000)};
    }
    const std::vector<const char*> leftData{"DATA2L", "DATA3L", "DATA4L", "DATA5L"};
    const std::vector<const char*> rightData{"DATA2R", "DATA3R", "DATA4R", "DATA5R"};
    // A reference, so that the indexes set through it are the ones the cycle reads.
    model::McduListIndexes& x = s.McduListIndexes;
};

TEST_F(DeparturePages, RunwayPageListsTheOriginsRunwaysWithTheirIls)
{
    s.McduPage = fpln::page::DepartureRwy;
    pass();
    // A runway's ILS takes two lines: the course beside the runway in DATA3R, the word ILS and the
    // frequency on the label line below, Label4L and Label4R. 09L has no ILS, so its DATA2R and
    // the labels under it are blank.
    expectScreen({{"TitleLine", "DEPARTURE from              ", "white"},
                  {"TitleRight", "LFXX    ", "green"},
                  {"Label1L", "RWY", "white"},
                  {"Label1R", "TRANS", "white"},
                  {"ViaLabel", "SID", "white"},
                  {"DATA1L", "------", "white"},
                  {"ViaText", "------", "white"},
                  {"DATA1R", "------", "white"},
                  {"Label2L", "     AVAILABLE RUNWAYS", "white"},
                  {"DATA2L", "<- 09L  3900M", "turq"},
                  {"DATA2R", "", "turq"},
                  {"DATA3L", "<- 27R  2700M", "turq"},
                  {"DATA3R", "CRS272", "turq"},
                  {"Label4L", std::string(23, ' ') + "ILS", "turq"},
                  {"Label4R", "109.90", "turq"},
                  {"DATA6L", "<-RETURN", "white"},
                  {"DATA6R", "", "turq"}});
    EXPECT_TRUE(visible("TitleLine") && visible("TitleRight"));
    EXPECT_FALSE(visible("TitleLeft"));
    EXPECT_EQ(lines({"LABEL2R", "Label3L", "Label3R", "DATA4L", "DATA4R", "Label5L", "Label5R",
                     "DATA5L", "DATA5R", "Label6L", "Label6R"}),
              Texts(11, ""));

    // Scrolled past its list (a loaded situation), the page reads nothing
    // beyond it.
    x.RwyTop = 1;
    pass();
    EXPECT_EQ(lines(leftData), (Texts{"<- 27R  2700M", "", "", ""}));
    EXPECT_EQ(lines({"DATA2R", "Label3L", "Label3R", "Label4R"}),
              (Texts{"CRS272", std::string(23, ' ') + "ILS", "109.90", ""}));
}

TEST_F(DeparturePages, IlsFrequenciesKeepTwoDecimalsOnTheLabelLineBelow)
{
    // The frequency decides whether a runway has an ILS: runway 04 has one without a course and
    // shows CRS0, while 02 has neither and stays blank. The value 110.05 checks that the zero
    // after the point is kept, and 109.9 that a second decimal is added.
    s.ActiveFromAirport.runways = {runway("01", 1000, 109.9L, 5), runway("02", 1000),
                                   runway("03", 1000, 110.05L, 92), runway("04", 1000, 110.35L)};
    s.McduPage = fpln::page::DepartureRwy;
    pass();
    EXPECT_EQ(lines(rightData), (Texts{"CRS5", "", "CRS92", "CRS0"}));
    EXPECT_EQ(lines({"Label3R", "Label4R", "Label5R", "Label6R"}),
              (Texts{"109.90", "", "110.05", "110.35"}));
    // The fourth row, DATA5, puts its ILS on Label6, so the label line above the RETURN prompt
    // belongs to the list too.
    EXPECT_EQ(lines({"Label4L", "Label6L"}), (Texts{"", std::string(23, ' ') + "ILS"}));
}

TEST_F(DeparturePages, LineOneShowsTheInsertedDepartureAndTheSecondaryTitle)
{
    s.ActiveDeparture = {"27R", "MTD1A", "NO TRANS"};
    s.McduPage = fpln::page::DepartureRwy;
    pass();
    expectScreen(
        {{"DATA1L", "27R", "green"}, {"ViaText", "MTD1A", "green"}, {"DATA1R", "NONE", "green"}});

    s.EditingSecondary = true;
    pass();
    expectScreen({{"TitleLine", "SEC DEPARTURE from                  ", "white"},
                  {"TitleRight", "LFYY    ", "green"},
                  {"DATA1L", "------", "white"},
                  {"DATA2L", "<- 04  2000M", "turq"},
                  {"DATA3L", "", "turq"}});
}

TEST_F(DeparturePages, SidPageListColourFollowsTheRunwayOfLineOne)
{
    fmgs.navdb.SidList = {sid("S1A", {}), sid("S1B", {})};
    s.ActiveDeparture.Runway = "27R";
    s.McduPage = fpln::page::DepartureSid;
    struct Case
    {
        std::int32_t runwayIndex;
        const char* runway;
        const char* colour;
    };
    // Index 1 is the inserted runway and green, index 0 another one and turquoise. Neither -1 nor
    // 2 is an entry of the two-runway list, and both give white dashes although 27R is inserted:
    // the runway on this page doesn't fall back to the departure as the SID does.
    for (const Case& c : {Case{1, "27R", "green"}, Case{0, "09L", "turq"},
                          Case{-1, "------", "white"}, Case{2, "------", "white"}}) {
        SCOPED_TRACE(c.runwayIndex);
        x.RwySel = c.runwayIndex;
        x.SidSel = -1;
        pass();
        expectScreen({{"DATA1L", c.runway, c.colour}});
        EXPECT_EQ(lines(leftData), (Texts{"<-S1A", "<-S1B", "", ""}));
        // The rows without a SID take the colour as well, so all four are compared. The SIDs
        // listed are the same in each case; the runway index changes nothing but the colour.
        EXPECT_EQ(colours(leftData), Texts(4, c.colour));
    }
}

TEST_F(DeparturePages, SidPageBeforeAndAfterTheChoices)
{
    // The transitions are stored after NO TRANS, so S1A has six entries, 0 to 5, with A at 1 and E
    // at 5. S1N has NO TRANS alone.
    fmgs.navdb.SidList = {sid("S1A", {"A", "B", "C", "D", "E"}), sid("S1N", {})};
    s.McduPage = fpln::page::DepartureSid;
    x.RwySel = 0;
    x.SidSel = -1;
    pass();
    expectScreen({{"TitleLine", "DEPARTURE from              ", "white"},
                  {"ViaText", "------", "white"},
                  {"DATA1R", "------", "white"},
                  {"Label2L", "SIDS                                  AVAILABLE", "white"},
                  {"LABEL2R", "TRANS", "white"},
                  {"DATA6L", "<-RETURN", "white"},
                  {"DATA6R", "", "turq"}});
    EXPECT_EQ(lines(rightData), Texts(4, ""));

    // A SID and its transition chosen; the column scrolled by two.
    x.SidSel = 0;
    // Index 3 is C, and a top of 2 makes the four rows show entries 2 to 5, B to E. C is thus in
    // the second row, with spaces for its arrow.
    x.SidTransSel = 3;
    x.SidTransTop = 2;
    pass();
    expectScreen(
        {{"ViaText", "S1A", "turq"}, {"DATA1R", "C", "turq"}, {"DATA6R", "INSERT*", "orange"}});
    // The chosen SID keeps two spaces where its arrow was, unlike the STAR list, which shows the
    // chosen name bare.
    EXPECT_EQ(lines(leftData), (Texts{"  S1A", "<-S1N", "", ""}));
    EXPECT_EQ(lines(rightData), (Texts{"B->", "C  ", "D->", "E->"}));
    EXPECT_EQ(colours(rightData), Texts(4, "turq"));
    EXPECT_EQ(lines({"Label3L", "Label3R", "Label6L", "Label6R"}), Texts(4, ""));

    // NO TRANS reads NONE on line 1 and in the column.
    x.SidTransSel = 0;
    x.SidTransTop = 0;
    pass();
    expectScreen({{"DATA1R", "NONE", "turq"}});
    EXPECT_EQ(lines(rightData), (Texts{"NONE  ", "A->", "B->", "C->"}));

    // A SID whose only transition is NO TRANS has no column.
    x.SidSel = 1;
    pass();
    expectScreen({{"ViaText", "S1N", "turq"}, {"DATA1R", "NONE", "turq"}});
    EXPECT_EQ(lines(rightData), Texts(4, ""));

    // The inserted departure turns the matching names green.
    s.ActiveDeparture = {"09L", "S1N", "NO TRANS"};
    pass();
    expectScreen({{"DATA1L", "09L", "green"},
                  {"ViaText", "S1N", "green"},
                  {"DATA1R", "NONE", "green"},
                  {"DATA2L", "<-S1A", "green"}});

    // With no SID chosen the inserted one shows.
    x.SidSel = -1;
    pass();
    expectScreen(
        {{"ViaText", "S1N", "green"}, {"DATA1R", "NONE", "green"}, {"DATA6R", "", "turq"}});
}

TEST_F(DeparturePages, StaleIndexesDrawDashesAndOfferNothing)
{
    fmgs.navdb.SidList = {sid("S1A", {"A", "B"})};
    s.ActiveDeparture = {"09L", "S1A", "A"};
    s.McduPage = fpln::page::DepartureSid;
    x.RwySel = 0;
    x.SidSel = 4; // from a longer list
    pass();
    expectScreen({{"ViaText", "------", "white"},
                  {"DATA1R", "------", "white"},
                  {"DATA2L", "<-S1A", "green"},
                  {"DATA6R", "", "turq"}});
    EXPECT_EQ(lines(rightData), Texts(4, ""));

    // A transition index or top beyond the chosen SID's list.
    x.SidSel = 0;
    x.SidTransSel = 5;
    x.SidTransTop = 3;
    pass();
    expectScreen({{"ViaText", "S1A", "green"}, {"DATA1R", "------", "white"}});
    EXPECT_EQ(lines(rightData), Texts(4, ""));
    x.SidTransTop = 1;
    pass();
    EXPECT_EQ(lines(rightData), (Texts{"A->", "B->", "", ""}));
}

TEST_F(DeparturePages, TheSecondaryPlanShowsNoTransitionColumn)
{
    fmgs.navdb.SidList = {sid("S4", {"A", "B"})};
    s.EditingSecondary = true;
    s.McduPage = fpln::page::DepartureSid;
    x.SecRwySel = 0;
    x.SecSidSel = 0;
    x.SecSidTransSel = 2;
    x.SidSel = -1;
    pass();
    expectScreen({{"TitleLine", "SEC DEPARTURE from                  ", "white"},
                  {"TitleRight", "LFYY    ", "green"},
                  {"DATA1L", "04", "turq"},
                  {"ViaText", "S4", "turq"},
                  {"DATA1R", "B", "turq"},
                  {"DATA6R", "INSERT*", "orange"}});
    EXPECT_EQ(text("LABEL2R").text, "");
    EXPECT_EQ(lines(rightData), Texts(4, ""));
}

} // namespace

namespace {

// The sample navigation files, with lines added at the end of LFMN's SID
// file as a hand or another program would add them.
std::filesystem::path sampleWithAddedSids(const std::vector<std::string>& lines)
{
    const auto folder = testsupport::scratchPath("mcdu-added-sids-navdata");
    // A folder left by an earlier run has to go first, since copy() fails on files that already
    // exist.
    std::filesystem::remove_all(folder);
    std::filesystem::copy(A320_SOURCE_DIR "/data/sample/navdata", folder);
    // Binary mode writes the line ends exactly as given on each platform. Each added line starts
    // with its own line end, so it can't run on from the last line of the sample file. The stream
    // closes when the function returns, so the file is complete before the fixture reads it.
    std::ofstream out(folder / "LFMN.SID.txt", std::ios::binary | std::ios::app);
    for (const std::string& l : lines)
        out << "\r\n" << l;
    out << "\r\n";
    return folder;
}

class AddedSids : public McduCycleFixture
{
protected:
    // The files are written while the base class argument is evaluated, so they are ready before
    // the fixture opens them. EXT1X has a latitude that isn't a number, LONG1X a point name of
    // 1,048,576 characters and the third SID a NUL in its name. That string is given its length of
    // 17, since it would otherwise end at the NUL. AFTER1X is well formed and comes last, to show
    // that reading goes on after the bad ones.
    AddedSids()
        : McduCycleFixture(sampleWithAddedSids({
              "SID|04L|EXT1X|",
              "NIZ|OVFY|1|4x.77|7.254389|",
              "SID|04L|LONG1X|",
              std::string(1 << 20, 'W') + "|OVFY|1|43.770639|7.254389|",
              std::string("SID|04L|NUL\0NAME|", 17),
              "NIZ|OVFY|1|43.770639|7.254389|",
              "SID|04L|AFTER1X|",
              "NIZ|OVFY|1|43.770639|7.254389|",
          }))
    {
    }
    // Runs before the base class is destroyed, so the database member and its folder path can
    // still be used.
    ~AddedSids() override { std::filesystem::remove_all(database.folder); }
};

} // namespace

TEST_F(AddedSids, SidsWithABadLineAreLeftOutAndTheOthersListed)
{
    using fpln::McduKey;
    press({McduKey::INIT});
    enter("LFMN/LFPG");
    // The plan from LFMN; LAT REV at the origin, DEPARTURE, runway 04L.
    press({McduKey::RSK1, McduKey::FPLN, McduKey::LSK1, McduKey::LSK1, McduKey::LSK2});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::DepartureSid);
    ASSERT_EQ(text("DATA1L").text, "04L");
    EXPECT_EQ(lines({"DATA2L", "DATA3L", "DATA4L", "DATA5L"}),
              (Texts{"<-NIZ1N", "<-AFTER1X", "", ""}));

    // Every SID offered inserts with its points, and the frame every client
    // gets stays the size it was.
    std::string frame;
    // Runs a pass first, so that the frame measured reflects the keys just pressed and not the
    // page drawn before them.
    const auto frameSize = [&] {
        pass();
        cycle::buildFrame(fmgs, cycle::bindNdFrameObjects(fmgs), cycle::bindMcduScreen(fmgs),
                          frame);
        return frame.size();
    };
    const std::size_t before = frameSize();
    // AFTER1X is in DATA3L, so line key 3 chooses it and the right key 6 inserts it.
    press({McduKey::LSK3, McduKey::RSK6});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Fpln);
    EXPECT_EQ(s.ActiveDeparture.Sid, "AFTER1X");
    // The two frames show different pages, so their sizes may differ a little. The margin of 4096
    // bytes allows for that, but is far below the length of the long point name, had it reached
    // the frame.
    EXPECT_LT(frameSize(), before + 4096);
}
