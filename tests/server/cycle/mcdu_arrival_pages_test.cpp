// The APPR, STAR and APPR VIAS pages as the main cycle draws them from the
// edited plan's destination and arrival, the procedure lists and the
// selections.

#include "mcdu_cycle_fixture.h"
#include "tests/support/procedure_records.h"

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using testsupport::runway;
using testsupport::star;

// Builds one entry of the approach list. NO VIA is put in first, so a VIA index of 0 means no VIA
// and the named ones start at 1: with V1 to V4 the list has five entries and index 2 is V2. Course
// and frequency are filled in for non-ILS approaches too, so a row that leaves them out does so
// because of the ILS marking, not because the values are empty.
model::TAPPR approach(const std::string& name, const std::string& runwayIdent,
                      const Texts& vias = {}, bool ils = false)
{
    model::TAPPR a;
    a.Name = name;
    a.Runway = runwayIdent;
    a.IsIls = ils;
    a.Kind = ils ? "ILS" : "RNAV";
    a.Course = "273";
    a.Frequency = "110.30";
    a.Vias.push_back({"NO VIA", {}});
    for (const std::string& v : vias)
        a.Vias.push_back({v, {}});
    return a;
}

// Sets up a destination, an approach list and a STAR list that the tests share. A test writes the
// page and the list indexes straight into the state, calls pass() so that the cycle redraws, and
// then reads the scene texts. Nothing changes on the screen between a write and the next pass().
class ArrivalPages : public McduCycleFixture
{
protected:
    ArrivalPages()
    {
        s.ActiveToAirport.icao = "LFXX";
        // The approach rows find their length through the runway ident: ILS27R gets 3600M and
        // VOR09L 2700M. RNV04 names runway 04, which is missing here on purpose of the row without
        // a length.
        s.ActiveToAirport.runways = {runway("09L", 2700), runway("27R", 3600)};
        s.SecondaryToAirport.icao = "LFYY";
        fmgs.navdb.ApprList = {approach("ILS27R", "27R", {"V1", "V2", "V3", "V4"}, true),
                               approach("VOR09L", "09L", {"V1"}), approach("RNV04", "04")};
        // S1 has transitions and S2 has none, which gives the two forms of the page. The
        // transition list begins with NO TRANS, so for S1 index 0 is NO TRANS, 1 is T1 and 3 is
        // T3.
        fmgs.navdb.StarList = {star("S1", {"T1", "T2", "T3"}), star("S2", {}), star("S3", {"T1"}),
                               star("S4", {})};
    }
    const std::vector<const char*> starRows{"DATA3L", "DATA4L", "DATA5L"};
    const std::vector<const char*> transRows{"DATA3R", "DATA4R", "DATA5R"};
    // A reference into the state, so that setting x.StarSel is what the next cycle pass reads. A
    // copy would leave the screen unchanged.
    model::McduListIndexes& x = s.McduListIndexes;
};

TEST_F(ArrivalPages, StarPageWithNoStarChosenShowsThePlansArrival)
{
    s.McduPage = fpln::page::Star;
    x.StarSel = -1;
    x.ViaSel = 0;
    pass();
    expectScreen({{"TitleLine", "ARRIVAL TO           ", "white"},
                  {"TitleRight", "LFXX    ", "green"},
                  {"TitleLeft", "", "turq"},
                  {"Label1L", "APPR", "white"},
                  {"ViaLabel", "VIA", "white"},
                  {"Label1R", "STAR", "white"},
                  {"DATA1L", "ILS27R", "turq"},
                  {"ViaText", "------", "white"},
                  {"DATA1R", "------", "white"},
                  {"Label2L", " APPR", "white"},
                  {"DATA2L", "<VIAS", "white"},
                  {"LABEL2R", "TRANS", "white"},
                  {"DATA2R", "------", "white"},
                  {"Label3L", "STAR                                 AVAILABLE", "white"},
                  {"Label3R", "TRANS", "white"},
                  {"DATA6L", "<RETURN", "white"},
                  {"DATA6R", "", "orange"}});
    EXPECT_TRUE(visible("TitleLine") && visible("TitleRight"));
    // Three rows show entries StarTop to StarTop + 2, so S4 stays out of sight until the list is
    // scrolled. The arrow marks a row that can still be chosen.
    EXPECT_EQ(lines(starRows), (Texts{"<-S1", "<-S2", "<-S3"}));
    EXPECT_EQ(colours(starRows), Texts(3, "turq"));
    EXPECT_EQ(lines(transRows), Texts(3, ""));
    EXPECT_EQ(lines({"Label4L", "Label5L", "Label6L", "Label4R", "Label5R", "Label6R"}),
              Texts(6, ""));

    // The inserted arrival: its STAR and transition in green, the matching
    // approach and VIA green too.
    s.ActiveArrival = {"ILS27R", "V2", "S9", "NO TRANS", "27R", true};
    // Index 2 is V2, the VIA of the inserted arrival, hence green. Index 3 below is V3, which
    // differs from it and goes back to turquoise.
    x.ViaSel = 2;
    pass();
    expectScreen({{"DATA1L", "ILS27R", "green"},
                  {"ViaText", "V2", "green"},
                  {"DATA1R", "S9", "green"},
                  {"DATA2R", "NONE", "green"},
                  {"DATA6R", "", "orange"}});
    x.ViaSel = 3;
    pass();
    expectScreen({{"ViaText", "V3", "turq"}});
}

TEST_F(ArrivalPages, StarPageWithAStarAndItsTransitions)
{
    s.McduPage = fpln::page::Star;
    // With the top at 1 the rows show entries 1, 2 and 3. The chosen entry 1 is therefore the
    // first row, and it loses its arrow.
    x.StarTop = 1;
    x.StarSel = 1;
    pass();
    // The chosen STAR bare; its one transition is NO TRANS: NONE, no column.
    EXPECT_EQ(lines(starRows), (Texts{"S2", "<-S3", "<-S4"}));
    expectScreen(
        {{"DATA1R", "S2", "turq"}, {"DATA2R", "NONE", "turq"}, {"DATA6R", "INSERT*", "orange"}});
    EXPECT_EQ(lines(transRows), Texts(3, ""));

    x.StarSel = 0;
    x.StarTransSel = 2;
    x.StarTransTop = 1;
    s.ActiveArrival.StarName = "S1";
    s.ActiveArrival.TransName = "T2";
    pass();
    EXPECT_EQ(lines(starRows), (Texts{"<-S2", "<-S3", "<-S4"}));
    expectScreen({{"DATA1R", "S1", "green"}, {"DATA2R", "T2", "green"}});
    EXPECT_EQ(lines(transRows), (Texts{"T1->", "T2  ", "T3->"}));
    EXPECT_EQ(colours(transRows), Texts(3, "turq"));
    x.StarTransTop = 0;
    x.StarTransSel = 0;
    pass();
    EXPECT_EQ(lines(transRows), (Texts{"NONE  ", "T1->", "T2->"}));
    expectScreen({{"DATA2R", "NONE", "turq"}});
}

TEST_F(ArrivalPages, ApproachPageListsRunwayLengthAndIls)
{
    s.McduPage = fpln::page::Appr;
    x.ViaSel = 1;
    pass();
    // An ILS frequency stands on the label line below its row: ILS27R is in DATA3L and its 110.30
    // in Label4R. The labels under the other two rows must be blank.
    expectScreen({{"TitleLine", "ARRIVAL TO           ", "white"},
                  {"TitleRight", "LFXX    ", "green"},
                  {"Label1R", "STAR", "white"},
                  {"DATA1L", "------", "white"},
                  {"ViaText", "V1", "turq"},
                  {"DATA1R", "------", "white"},
                  {"LABEL2R", "TRANS", "white"},
                  {"DATA2R", "------", "white"},
                  {"Label3L", "APPR AVAILABLE", "white"},
                  {"DATA3L", "<-ILS27R    3600M   CRS273", "turq"},
                  {"Label4R", "110.30" + std::string(22, ' '), "turq"},
                  {"DATA4L", "<-VOR09L    2700M", "turq"},
                  {"Label5R", "", "turq"},
                  {"DATA5L", "<-RNV04", "turq"},
                  {"Label6R", "", "turq"},
                  {"DATA6L", "<RETURN", "white"}});
    // The APPR, STAR and APPR VIAS pages draw into the same text objects, so each page has to
    // blank those it doesn't use, or text from the page shown before would remain.
    EXPECT_EQ(lines({"Label2L", "DATA2L", "Label3R", "Label4L", "Label5L", "Label6L", "DATA3R",
                     "DATA4R", "DATA5R", "DATA6R"}),
              Texts(10, ""));

    // The plan's arrival on line 1, stored names as they are; the active
    // plan's VIA green once an arrival with a VIA is inserted.
    s.ActiveArrival = {"ILS27R", "V4", "S1", "NO TRANS", "27R", true};
    pass();
    // The inserted VIA is V4 and the selected one V1, yet V1 is green: this page doesn't compare
    // the two names as the STAR page does. NO TRANS also stays as stored here, where the STAR page
    // reads NONE.
    expectScreen({{"DATA1L", "ILS27R", "green"},
                  {"ViaText", "V1", "green"},
                  {"DATA1R", "S1", "green"},
                  {"DATA2R", "NO TRANS", "white"}});
    x.ViaSel = 0;
    pass();
    expectScreen({{"ViaText", "------", "white"}});

    // The list scrolled to its last entry.
    x.ApprTop = 2;
    pass();
    // Entry 2 is the last of three, so the two rows after it must be emptied and not read past the
    // end of the list.
    EXPECT_EQ(lines(starRows), (Texts{"<-RNV04", "", ""}));
    EXPECT_EQ(lines({"Label4R", "Label5R", "Label6R"}), Texts(3, ""));
}

TEST_F(ArrivalPages, SecondaryPlanTitlesAndVias)
{
    // This flag moves the pages to the secondary destination, the secondary arrival and the
    // indexes that start with Sec. The active plan's indexes must neither be shown nor changed.
    s.EditingSecondary = true;
    s.SecondaryArrival = {"VOR09L", "V1", "S3", "T1", "09L", false};
    x.SecApprSel = 1;
    x.SecViaSel = 1;
    x.SecStarSel = -1;
    s.McduPage = fpln::page::Appr;
    pass();
    expectScreen({{"TitleLine", "SEC ARRIVAL TO               ", "white"},
                  {"TitleRight", "LFYY    ", "green"},
                  {"DATA1L", "VOR09L", "green"},
                  {"ViaText", "V1", "green"},
                  {"DATA1R", "S3", "green"},
                  {"DATA2R", "T1", "white"}});
    EXPECT_EQ(text("DATA3L").text, "<-ILS27R"); // the secondary destination has no runways

    s.McduPage = fpln::page::Star;
    pass();
    expectScreen({{"TitleLine", "ARRIVAL TO           ", "white"},
                  {"TitleRight", "LFYY    ", "green"},
                  {"Label2L", " APPR", "white"},
                  {"DATA2L", "<VIAS", "white"},
                  {"DATA2R", "T1", "green"}});

    // The prompt opens APPR VIAS, which lists the VIAs of the secondary
    // approach; the line key beside a row chooses the VIA that row shows.
    fpln::pressMcduKey(ctx, fpln::McduKey::LSK2);
    EXPECT_EQ(s.McduPage, fpln::page::ApprVias);
    x.SecStarSel = 1;
    x.SecViaSel = 0;
    pass();
    expectScreen({{"TitleLine", "APPROACH VIAS", "white"},
                  {"TitleRight", "", "green"},
                  {"Label2L", "APPR VIAS", "white"},
                  {"DATA1R", "S2", "turq"}});
    const std::vector<const char*> viaRows{"DATA2L", "DATA3L", "DATA4L", "DATA5L"};
    // VOR09L has two entries, NO VIA and V1. Index 0 is chosen, so NO VIA is the bare row and V1
    // in DATA3L is the one that line key 3 picks.
    EXPECT_EQ(lines(viaRows), (Texts{"NO VIA", "<-V1", "", ""}));
    EXPECT_EQ(lines({"LABEL2R", "DATA2R"}), Texts(2, ""));
    fpln::pressMcduKey(ctx, fpln::McduKey::LSK3);
    EXPECT_EQ(x.SecViaSel, 1);
    EXPECT_EQ(x.ViaSel, 0) << "the active plan's VIA";
    EXPECT_EQ(s.McduPage, fpln::page::Star);
}

TEST_F(ArrivalPages, ViasPageOfTheChosenApproach)
{
    s.McduPage = fpln::page::ApprVias;
    x.ViaSel = 2;
    x.StarSel = 0;
    pass();
    expectScreen({{"TitleLine", "APPROACH VIAS", "white"},
                  {"TitleRight", "", "green"},
                  {"Label1L", "APPR", "white"},
                  {"ViaLabel", "VIA", "white"},
                  {"Label1R", "", "white"},
                  {"DATA1L", "ILS27R", "turq"},
                  {"ViaText", "V2", "turq"},
                  {"DATA1R", "S1", "turq"},
                  {"Label2L", "APPR VIAS", "white"},
                  {"DATA6L", "<RETURN", "white"}});
    const std::vector<const char*> viaRows{"DATA2L", "DATA3L", "DATA4L", "DATA5L"};
    // Four rows show entries ViaTop to ViaTop + 3 of the five, so V4 is missing at first. With the
    // top at 2 below, entries 2 to 4 fill three rows and the fourth is blank.
    EXPECT_EQ(lines(viaRows), (Texts{"<-NO VIA", "<-V1", "V2", "<-V3"}));
    EXPECT_EQ(colours(viaRows), Texts(4, "turq"));
    EXPECT_EQ(lines({"LABEL2R", "DATA2R", "DATA3R", "DATA6R", "Label3L", "Label3R"}), Texts(6, ""));
    x.ViaTop = 2;
    pass();
    EXPECT_EQ(lines(viaRows), (Texts{"V2", "<-V3", "<-V4", ""}));
}

TEST_F(ArrivalPages, ChoicesOutsideTheirListsDrawDashes)
{
    s.ActiveArrival = {"ILS27R", "V1", "S1", "T1", "27R", true};
    s.McduPage = fpln::page::Star;
    // The list has three approaches, so index 5 has no entry. The VIA index 1 would be valid by
    // itself but has no approach to be looked up in. The inserted arrival isn't used as a
    // substitute: that happens for a STAR index of -1, not for one past the end.
    x.ApprSel = 5; // from a longer list
    x.ViaSel = 1;
    x.StarSel = 7;
    pass();
    expectScreen({{"DATA1L", "------", "white"},
                  {"ViaText", "------", "white"},
                  {"DATA1R", "------", "white"},
                  {"DATA2R", "------", "white"},
                  {"DATA6R", "", "orange"}});
    EXPECT_EQ(lines(transRows), Texts(3, ""));

    // A transition index or top beyond the chosen STAR's list; a VIA index
    // beyond the approach's.
    x.ApprSel = 1;
    // Index 4 was V4 under ILS27R, but VOR09L ends at index 1. A VIA index must be checked against
    // the approach chosen now.
    x.ViaSel = 4;
    x.StarSel = 0;
    x.StarTransSel = 9;
    // S1 has four transition entries, 0 to 3, so a top of 3 leaves T3 alone in the column. The
    // index 9 matches no row, and T3 keeps its arrow.
    x.StarTransTop = 3;
    pass();
    expectScreen({{"DATA1L", "VOR09L", "turq"},
                  {"ViaText", "------", "white"},
                  {"DATA2R", "------", "white"},
                  {"DATA6R", "INSERT*", "orange"}});
    EXPECT_EQ(lines(transRows), (Texts{"T3->", "", ""}));

    // An empty approach list.
    fmgs.navdb.ApprList.clear();
    // Index 0 is out of range as well once the list is empty, so each of the three pages has to
    // check the size before reading the first entry.
    x.ApprSel = 0;
    for (std::string_view page : {fpln::page::Star, fpln::page::ApprVias, fpln::page::Appr}) {
        s.McduPage = page;
        pass();
        expectScreen({{"ViaText", "------", "white"}});
    }
    // The loop ends on the APPR page, so these rows hold its approach list here and not the STARs.
    EXPECT_EQ(lines(starRows), Texts(3, ""));
    s.McduPage = fpln::page::ApprVias;
    pass();
    expectScreen({{"DATA1L", "------", "white"}, {"DATA2L", "", "turq"}});
}

} // namespace
