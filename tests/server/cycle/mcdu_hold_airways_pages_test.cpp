// The HOLD page's keys and what INSERT* makes of the edited plan and its hold
// list, pressed through the MCDU on the main cycle's manual clock; the HOLD
// and AIRWAYS screens the cycle draws.

#include "common/plan/kinds.h"
#include "mcdu_cycle_fixture.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/plan_edit.h"
#include "server/model/mcdu_boxes.h"

#include <string>
#include <vector>

using fpln::McduKey;

namespace {

using Idents = std::vector<std::string>;
// The case table below stores bare C strings, so the text is kept in a std::string whose c_str()
// is terminated and stays valid as long as the tests run.
const std::string NotAllowed(fpln::NotAllowedText);

class HoldAirwaysPages : public McduCycleFixture
{
protected:
    // The edited plan P0 .. P<n-1>, each leg course 90.
    void planOf(std::size_t n)
    {
        // The plan is chosen by EditingSecondary, so a test must set that flag before it calls
        // this helper. The points lie 0.1 degree of latitude apart, so no two of them coincide.
        std::vector<plan::TFPLN>& f = edited();
        f.clear();
        for (std::size_t i = 0; i < n; ++i) {
            plan::TFPLN e = fpln::newPoint("P" + std::to_string(i), 45 + i * 0.1L, 5);
            e.LegCourse = 90;
            f.push_back(e);
        }
    }
    std::vector<plan::TFPLN>& edited()
    {
        return s.EditingSecondary ? s.SecondaryFpln : s.ActiveFpln;
    }
    std::vector<plan::THold>& holds()
    {
        // This has to follow the same flag as edited(); otherwise a test would compare one plan
        // with the other plan's holds.
        return s.EditingSecondary ? s.SecondaryHolds : s.ActiveHolds;
    }
    Idents idents()
    {
        Idents r;
        for (const plan::TFPLN& e : edited())
            r.push_back(e.Ident);
        return r;
    }
    // The HOLD page at element r, as LAT REV's "<HOLD" opens it.
    void holdAt(std::int32_t r)
    {
        // The page is opened by its key and not by setting McduPage, because that key press also
        // fills EditedHold from the plan. Each call therefore starts from a fresh hold, whatever
        // the previous case entered.
        s.McduPage = fpln::page::LatRev;
        s.RevisedIndex = r;
        press({McduKey::LSK3});
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(s.McduPage, fpln::page::Hold);
    }
    void entry(std::string text, McduKey key)
    {
        // The scratchpad is replaced as a whole, so a message left by an earlier entry cannot mix
        // with the new text. An empty text presses the key with nothing entered.
        s.Scratchpad = std::move(text);
        press({key});
    }
};

TEST_F(HoldAirwaysPages, HoldEntriesChangeTheHoldOrAreNotAllowed)
{
    struct Expected
    {
        std::int32_t course;
        const char* turn;
        long double time;
        long double distance;
        bool isTime;
    };
    // The course of 90 comes from the leg of the element before the revised one; the rest is a
    // right turn with a leg of one minute and no distance.
    const Expected defaults{90, "R", 1, 0, true};
    struct Case
    {
        McduKey key;
        const char* entry;
        const char* scratchpadAfter;
        Expected hold;
    };
    // LSK1 takes a whole course from 0 to 360 and LSK2 exactly "L" or "R". LSK3 takes a time above
    // 0 and up to 5, or after a slash a distance above 0 and up to 10. Time and distance exclude
    // each other: "/4" sets the time to 0 and LegIsTime to false. A refused entry leaves the hold
    // unchanged and puts the message in the scratchpad. An accepted time stays in the scratchpad,
    // whereas the other accepted entries clear it.
    const Case cases[] = {
        {McduKey::LSK1, "360", "", {360, "R", 1, 0, true}},
        {McduKey::LSK1, "0", "", {0, "R", 1, 0, true}},
        {McduKey::LSK1, "361", NotAllowed.c_str(), defaults},
        {McduKey::LSK1, "-1", NotAllowed.c_str(), defaults},
        {McduKey::LSK1, "", NotAllowed.c_str(), defaults},
        {McduKey::LSK1, "12.5", NotAllowed.c_str(), defaults},
        {McduKey::LSK2, "L", "", {90, "L", 1, 0, true}},
        {McduKey::LSK2, "R", "", defaults},
        {McduKey::LSK2, "r", NotAllowed.c_str(), defaults},
        {McduKey::LSK2, "LL", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "1.5", "1.5", {90, "R", 1.5L, 0, true}},
        {McduKey::LSK3, "5", "5", {90, "R", 5, 0, true}},
        {McduKey::LSK3, "/4", "", {90, "R", 0, 4, false}},
        {McduKey::LSK3, "/10", "", {90, "R", 0, 10, false}},
        {McduKey::LSK3, "/10.5", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "/0", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "/", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "5.01", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "0", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "1,5", NotAllowed.c_str(), defaults},
        {McduKey::LSK3, "", NotAllowed.c_str(), defaults},
        // Seven characters after the slash: "10.00" is judged, the rest ignored.
        {McduKey::LSK3, "/10.0001", "", {90, "R", 0, 10, false}},
        {McduKey::LSK3, "/1234567", NotAllowed.c_str(), defaults},
        // Keys the page does not use.
        {McduKey::LSK4, "7", "7", defaults},
        {McduKey::RSK1, "7", "7", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(wire::mcduKeyText(c.key)) + " " + c.entry);
        // Plan and hold are rebuilt for each case, so an accepted entry does not show up in the
        // next one's expected defaults.
        planOf(6);
        holdAt(3);
        entry(c.entry, c.key);
        const plan::THold& h = s.EditedHold;
        EXPECT_EQ(s.Scratchpad, c.scratchpadAfter);
        EXPECT_EQ(h.InboundCourse, c.hold.course);
        EXPECT_EQ(h.Turn, c.hold.turn);
        EXPECT_EQ(h.LegTime, c.hold.time);
        EXPECT_EQ(h.HoldLegDistance, c.hold.distance);
        EXPECT_EQ(h.LegIsTime, c.hold.isTime);
        EXPECT_EQ(s.McduPage, fpln::page::Hold);
    }
}

TEST_F(HoldAirwaysPages, HoldInsertAddsThePatternOnTheEditedPlan)
{
    for (const bool secondary : {false, true}) {
        SCOPED_TRACE(secondary ? "secondary" : "active");
        s.EditingSecondary = secondary;
        planOf(6);
        holds().clear();
        // A nonzero value is set beforehand so that the reset shows. Inserting in the active plan
        // brings it to 0; inserting in the secondary plan must leave the 2 alone.
        fmgs.cycle.HoldState = 2;
        holdAt(3);
        press({McduKey::RSK6});

        // The insertion adds two elements after the fix, taking the plan from 6 to 8: the hold
        // leg, and a second P3 whose trailing space keeps its ident apart from the first.
        EXPECT_EQ(idents(), (Idents{"P0", "P1", "P2", "P3", "HOLD R", "P3 ", "P4", "P5"}));
        const std::vector<plan::TFPLN>& f = edited();
        // The first P3 is marked as the entry and its copy as the exit; the hold leg between them
        // carries neither mark.
        EXPECT_TRUE(f[3].HoldEntry);
        EXPECT_FALSE(f[3].HoldExit);
        EXPECT_TRUE(f[5].HoldExit);
        EXPECT_FALSE(f[5].HoldEntry);
        EXPECT_FALSE(f[4].HoldEntry || f[4].HoldExit);
        ASSERT_EQ(holds().size(), 1u);
        EXPECT_EQ(holds()[0].FixIdent, "P3");
        EXPECT_EQ(holds()[0].InboundCourse, 90);
        EXPECT_EQ(s.McduPage, secondary ? fpln::page::SecFpln : fpln::page::Fpln);
        EXPECT_EQ(fmgs.cycle.HoldState, secondary ? 2 : 0);
    }
}

TEST_F(HoldAirwaysPages, HoldInsertAtAPatternReplacesItsHold)
{
    // At the fix, then at its hold leg.
    for (const std::int32_t at : {3, 4}) {
        SCOPED_TRACE(at);
        planOf(6);
        s.ActiveHolds.clear();
        holdAt(3);
        // This first insertion, with the default right turn, builds the pattern that the second
        // one replaces.
        press({McduKey::RSK6});
        pass();

        holdAt(at);
        entry("L", McduKey::LSK2);
        entry("2", McduKey::LSK3);
        press({McduKey::RSK6});
        // The plan still has 8 elements. The turn is part of the hold leg's ident, so the new
        // direction shows there as well as in the hold list.
        EXPECT_EQ(idents(), (Idents{"P0", "P1", "P2", "P3", "HOLD L", "P3 ", "P4", "P5"}));
        ASSERT_EQ(s.ActiveHolds.size(), 1u);
        const plan::THold& h = s.ActiveHolds[0];
        EXPECT_EQ(h.FixIdent, "P3");
        EXPECT_EQ(h.Turn, "L");
        EXPECT_EQ(h.LegTime, 2);
        EXPECT_TRUE(h.LegIsTime);
        EXPECT_EQ(s.McduPage, fpln::page::Fpln);

        // A further pass must keep the replaced hold and leave its links consistent: the hold
        // points to the fix at index 3, and both the fix and the hold leg point back to entry 0 of
        // the list.
        pass();
        ASSERT_EQ(s.ActiveHolds.size(), 1u);
        EXPECT_EQ(s.ActiveHolds[0].Turn, "L");
        EXPECT_EQ(s.ActiveHolds[0].PlanIndex, 3);
        EXPECT_EQ(s.ActiveFpln[3].HoldIndex, 0);
        EXPECT_EQ(s.ActiveFpln[4].HoldIndex, 0);
    }
}

TEST_F(HoldAirwaysPages, HoldInsertWithAStaleIndexDoesNothingAndLsk6Returns)
{
    planOf(6);
    holdAt(3);
    // Six elements have indexes 0 to 5, so 6 is the first one outside the plan. INSERT* must then
    // change neither the plan nor the hold list, and it stays on the page.
    s.RevisedIndex = 6;
    press({McduKey::RSK6});
    EXPECT_EQ(idents().size(), 6u);
    EXPECT_TRUE(s.ActiveHolds.empty());
    EXPECT_EQ(s.McduPage, fpln::page::Hold);

    press({McduKey::LSK6});
    EXPECT_EQ(s.McduPage, fpln::page::LatRev);
}

TEST_F(HoldAirwaysPages, TheHoldCourseFromAHoldElementIsUnset)
{
    planOf(6);
    // The hold at element 3 takes its inbound course from the leg of element 2. An unset value is
    // passed on as it is and drawn with its sign, without padding.
    s.ActiveFpln[2].LegCourse = plan::Unset;
    holdAt(3);
    EXPECT_EQ(s.EditedHold.InboundCourse, plan::Unset);
    pass();
    EXPECT_EQ(text("DATA1L").text, "-999\xB0");
}

TEST_F(HoldAirwaysPages, HoldScreenShowsTheHoldWithAPointWhateverTheSeparator)
{
    planOf(6);
    holdAt(3);
    struct Case
    {
        std::int32_t course;
        const char* turn;
        long double time;
        long double distance;
        const char* courseText;
        const char* legText;
    };
    // Time and distance are both drawn with one decimal, whichever of them defines the leg. The
    // course is padded to three digits, so 5 becomes "005". The point is fixed here, while the
    // DUPLICATE page writes its frequencies with a comma.
    const Case cases[] = {
        {0, "R", 2, 10, "000\xB0", "2.0/10.0"},   {5, "L", 1.5L, 9, "005\xB0", "1.5/9.0"},
        {95, "R", 0, 4.5L, "095\xB0", "0.0/4.5"}, {270, "R", 1, 0, "270\xB0", "1.0/0.0"},
        {-999, "R", 1, 0, "-999\xB0", "1.0/0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.courseText);
        // The hold is written directly because the keys could not produce every row: an accepted
        // time sets the distance to 0, yet the first case needs 2 and 10 together.
        plan::THold& h = s.EditedHold;
        h.InboundCourse = c.course;
        h.Turn = c.turn;
        h.LegTime = c.time;
        h.HoldLegDistance = c.distance;
        pass();
        expectScreen({
            {"TitleLine", "HOLD AT", "white"},
            {"holdPt", "P3", "green"},
            {"Label1L", "INB CRS", "white"},
            {"DATA1L", c.courseText, "turq"},
            {"Label2L", "TURN", "white"},
            {"DATA2L", c.turn, "turq"},
            {"Label3L", "TIME/DIST", "white"},
            {"DATA3L", c.legText, "turq"},
            {"DATA6L", "<RETURN", "white"},
        });
    }
    // The expected colour is read from the box template in the scene, so this check follows the
    // template instead of naming a colour.
    EXPECT_EQ(colour("Label6R"),
              cycle::TextColorName(*fmgs.scene.find<scene::Lines>(model::McduBoxTemplateName)));
    EXPECT_EQ(lines({"Label6R", "DATA6R", "Label1R", "DATA1R", "Label4L", "DATA5R"}),
              (Idents{"HOLD AT", "INSERT*", "", "", "", ""}));
    EXPECT_EQ(colour("DATA6R"), colour("Label6R"));
    EXPECT_TRUE(visible("TitleRight"));
}

TEST_F(HoldAirwaysPages, HoldScreenOnTheSecondaryPlanAndWithAStaleIndex)
{
    s.EditingSecondary = true;
    planOf(6);
    holdAt(2);
    pass();
    EXPECT_EQ(text("TitleLine").text, "SEC     HOLD AT           ");
    EXPECT_EQ(text("TitleLine").text.size(), 26u);
    EXPECT_EQ(text("holdPt").text, "P2");

    // Only the fix name depends on the index, so it goes blank at 40. The course is drawn from
    // EditedHold and stays.
    s.RevisedIndex = 40;
    pass();
    EXPECT_EQ(text("holdPt").text, "");
    EXPECT_EQ(text("DATA1L").text, "090\xB0");
}

struct Row
{
    // An empty toFix makes the row an open one, which still waits for its end point.
    const char* airway;
    const char* toFix;
};

class AirwaysScreen : public HoldAirwaysPages
{
protected:
    void showRows(std::initializer_list<Row> rows)
    {
        // The rows are put straight into the navigation data, with no key presses. Index 1 makes
        // P1 the fix the airways start from, and clearing the list lets one test show several
        // cases.
        planOf(4);
        s.McduPage = fpln::page::Airways;
        s.RevisedIndex = 1;
        fmgs.navdb.AirwayRows.clear();
        for (const Row& r : rows)
            fmgs.navdb.AirwayRows.push_back({{}, r.airway, r.toFix});
        pass();
    }
    // Line k: left label, left data, right label, right data.
    Idents line(int k)
    {
        const std::string n = std::to_string(k);
        return lines({("Label" + n + "L").c_str(), ("DATA" + n + "L").c_str(),
                      (k == 2 ? std::string("LABEL2R") : "Label" + n + "R").c_str(),
                      ("DATA" + n + "R").c_str()});
    }
};

const Idents EmptyLine{"", "", "", ""};
// This is the line offered for the next airway, drawn when there is no row yet or the last row is
// open.
const Idents OpenVia{"VIA", "[   ]", "", ""};

TEST_F(AirwaysScreen, RowsAreDrawnByCountWithTheirPrompts)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Row> rows;
        std::vector<Idents> lines; // lines 1 to 5
        const char* prompt;
        const char* insert;
    };
    // INSERT* appears once the last row is closed, and an open last row withholds it. With no row
    // the left prompt is <RETURN; otherwise it is <ERASE. After a closed last row no new VIA line
    // is offered.
    const Case cases[] = {
        {"no row", {}, {OpenVia, EmptyLine, EmptyLine, EmptyLine, EmptyLine}, "<RETURN", ""},
        {"one open row",
         {{"A1", ""}},
         {{"VIA", "A1", "TO", "[   ]"}, OpenVia, EmptyLine, EmptyLine, EmptyLine},
         "<ERASE",
         ""},
        {"one closed row",
         {{"A1", "DEF"}},
         {{"VIA", "A1", "TO", "DEF"}, EmptyLine, EmptyLine, EmptyLine, EmptyLine},
         "<ERASE",
         "INSERT*"},
        {"two rows, the last open",
         {{"A1", "X"}, {"A2", ""}},
         {{"VIA", "A1", "TO", "X"}, {"VIA", "A2", "TO", "[   ]"}, OpenVia, EmptyLine, EmptyLine},
         "<ERASE",
         ""},
        {"six rows: the sixth is not drawn",
         {{"A1", "X"}, {"A2", "VWX"}, {"A3", "K2"}, {"A4", "K3"}, {"A5", "K4"}, {"A6", "K5"}},
         {{"VIA", "A1", "TO", "X"},
          {"VIA", "A2", "TO", "VWX"},
          {"VIA", "A3", "TO", "K2"},
          {"VIA", "A4", "TO", "K3"},
          {"VIA", "A5", "TO", "K4"}},
         "<ERASE",
         "INSERT*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showRows(c.rows);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(line(k), c.lines[static_cast<std::size_t>(k - 1)]) << "line " << k;
        EXPECT_EQ(line(6), (Idents{"", c.prompt, "", c.insert}));
        EXPECT_TRUE(visible("awytxt"));
        EXPECT_EQ(text("awyfromtxt").text, "P1");
        EXPECT_EQ(colours({"Label1L", "DATA1L", "DATA6L", "DATA6R"}),
                  (Idents{"white", "turq", "white", "orange"}));
        if (c.rows.size() > 0) {
            EXPECT_EQ(colours({"Label1R", "DATA1R", "Label2L", "DATA2L"}),
                      (Idents{"white", "turq", "white", "turq"}));
        }
        EXPECT_EQ(lines({"TitleLine", "TitleLeft", "TitleRight"}), (Idents{"", "", ""}));
    }
}

TEST_F(AirwaysScreen, AStaleIndexDrawsNoIdentAndLeavingThePageHidesTheTitle)
{
    showRows({{"A1", "DEF"}});
    // The ident needs a valid plan index, but the rows come from the navigation data and are drawn
    // regardless.
    s.RevisedIndex = -3;
    pass();
    EXPECT_EQ(text("awyfromtxt").text, "");
    EXPECT_EQ(line(1), (Idents{"VIA", "A1", "TO", "DEF"}));

    s.McduPage = fpln::page::Fpln;
    pass();
    EXPECT_FALSE(visible("awytxt"));
}

} // namespace
