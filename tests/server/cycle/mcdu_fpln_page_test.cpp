// The F-PLN pages as the main cycle draws them, and the path from the INIT A
// entry through the F-PLN key to inserted fixes.

#include "common/plan/kinds.h"
#include "mcdu_cycle_fixture.h"
#include "server/fpln/plan_edit.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/mcdu_screen_objects.h"

using fpln::McduKey;

namespace {

// The marker right after the origin of an empty plan is indented by 17 spaces, one more than the
// marker that follows a plan's last element.
const std::string EndAfterOrigin = std::string(17, ' ') + "--- END OF F-PLN ---";
const std::string EndOfPlan = std::string(16, ' ') + "--- END OF F-PLN ---";

class FplnPage : public McduCycleFixture
{
protected:
    FplnPage()
    {
        // The page takes its origin line and its DEST line from this block, not from the plan, so
        // both are drawn even when the plan is empty. The flight number goes to the right title.
        s.ActiveInitA.FromIcao = "LFPG";
        s.ActiveInitA.ToIcao = "LFMN";
        s.ActiveInitA.FlightNumber = "AF7700";
        s.McduPage = fpln::page::Fpln;
    }
    // Points P0 .. P<n-1> with leg values that show, flying to `a` with `t`
    // on line 1.
    void plan(int n, int a, int t)
    {
        // The plan is emptied first so that a test can call this once per case in a loop.
        s.ActiveFpln.clear();
        for (int i = 0; i < n; ++i) {
            plan::TFPLN p = fpln::newPoint("P" + std::to_string(i), 45, 5);
            // Both leg values must differ from Unset, because an unset course or distance draws an
            // empty label.
            p.LegCourse = 90;
            p.LegDistance = 10;
            s.ActiveFpln.push_back(p);
        }
        s.ActiveFplnCursor.toIndex = a;
        s.ActiveFplnCursor.firstLine = t;
    }
    std::vector<std::string> leftData() const
    {
        std::vector<std::string> r;
        for (const char* name : {"DATA1L", "DATA2L", "DATA3L", "DATA4L", "DATA5L"})
            r.push_back(text(name).text);
        return r;
    }
    std::vector<std::string> leftColours() const
    {
        std::vector<std::string> r;
        for (const char* name : {"DATA1L", "DATA2L", "DATA3L", "DATA4L", "DATA5L"})
            r.push_back(colour(name));
        return r;
    }
    // The text alone is not enough: a hidden title may still hold "FROM" from an earlier pass.
    bool fromShown() const { return visible("TitleLeft") && text("TitleLeft").text == "FROM"; }
};

TEST_F(FplnPage, AnEmptyPlanShowsTheOriginTheEndMarkerAndTheDestination)
{
    pass();
    expectScreen({{"TitleLine", "", "green"},
                  {"TitleRight", "AF7700", "white"},
                  {"Label1L", std::string(22, ' ') + "UTC", "white"},
                  {"Label1R", "SPD/ALT" + std::string(9, ' '), "white"},
                  {"Label2L", "", "white"},
                  {"Label6L", "  DEST      UTC", "white"},
                  {"Label6R", "DIST        EFOB", "white"},
                  {"DATA1L", "LFPG", "green"},
                  {"DATA2L", EndAfterOrigin, "white"},
                  {"DATA6L", "LFMN", "white"}});
    EXPECT_TRUE(visible("TitleRight"));
    EXPECT_EQ(leftData(), (std::vector<std::string>{"LFPG", EndAfterOrigin, "", "", ""}));
    // The right side stays empty on the six lines, so neither the origin nor the destination draws
    // a constraint or a prompt here.
    for (const char* name : {"DATA1R", "DATA2R", "DATA3R", "DATA4R", "DATA5R", "DATA6R"})
        EXPECT_EQ(text(name).text, "") << name;
    EXPECT_FALSE(visible("flechehaut") || visible("flechebas"));
}

TEST_F(FplnPage, TwoElementsFromTheOriginWithTheirLegBetweenThem)
{
    plan(2, 0, -1);
    s.ActiveFpln[1].SpeedCstr = 250;
    s.ActiveFpln[1].AltCstr = 10000;
    pass();
    EXPECT_TRUE(fromShown());
    EXPECT_EQ(colour("TitleLeft"), "white");
    EXPECT_EQ(leftData(), (std::vector<std::string>{"LFPG", "P0", "P1", EndOfPlan, ""}));
    EXPECT_EQ(leftColours(),
              (std::vector<std::string>{"green", "white", "green", "white", "white"}));
    expectScreen({{"DATA1R", "", "white"},
                  {"DATA2R", "0/0", "white"},
                  {"DATA3R", "250/10000", "green"},
                  {"Label2L", "", "white"}, // no leg from the origin line
                  {"Label3L", std::string(22, ' ') + "TRK090\xB0", "white"},
                  {"LABEL2R", "", "white"},
                  {"Label3R", "10NM" + std::string(33, ' '), "white"},
                  {"Label4L", std::string(22, ' ') + "TRK090\xB0", "green"},
                  {"Label5L", "", "white"}});
    EXPECT_FALSE(visible("flechehaut") || visible("flechebas"));
}

TEST_F(FplnPage, SlewKeysMoveTheRowsAndTheArrowsFollowTheirLimits)
{
    plan(7, 2, 1);
    const struct
    {
        int top;
        std::vector<std::string> rows;
        bool from, up, down;
    } steps[] = {
        {1, {"P1", "P2", "P3", "P4", "P5"}, true, true, false},
        {2, {"P2", "P3", "P4", "P5", "P6"}, false, true, true},
        {3, {"P3", "P4", "P5", "P6", EndOfPlan}, false, false, true},
        {3, {"P3", "P4", "P5", "P6", EndOfPlan}, false, false, true}, // refused
    };
    bool first = true;
    for (const auto& step : steps) {
        // The first step checks the page as plan() left it; each later step presses UP once before
        // its pass.
        if (!first) press({McduKey::UP});
        first = false;
        pass();
        SCOPED_TRACE(step.top);
        EXPECT_EQ(s.ActiveFplnCursor.firstLine, step.top);
        EXPECT_EQ(leftData(), step.rows);
        EXPECT_EQ(fromShown(), step.from);
        EXPECT_EQ(visible("flechehaut"), step.up);
        EXPECT_EQ(visible("flechebas"), step.down);
    }
    EXPECT_EQ(colour("DATA1L"), "green");
    press({McduKey::DOWN});
    pass();
    EXPECT_EQ(text("DATA1L").text, "P2");
    EXPECT_EQ(colour("DATA1L"), "white"); // the element flown to
    // The line 5 element draws no leg: line 6 is the destination.
    EXPECT_EQ(text("Label6L").text, "  DEST      UTC");
}

TEST_F(FplnPage, LegLabelsShowThreeDigitsOfCourseAndWholeMilesRoundedHalfToEven)
{
    plan(2, 0, 0);
    const struct
    {
        long double course, distance;
        std::string courseLabel, distanceLabel;
    } cases[] = {
        {5.4L, 12.5L, std::string(20, ' ') + "TRK005\xB0", "12NM" + std::string(33, ' ')},
        {45, 13.5L, std::string(22, ' ') + "TRK045\xB0", "14NM" + std::string(33, ' ')},
        {9.7L, 0.4L, std::string(22, ' ') + "TRK010\xB0", "0NM" + std::string(33, ' ')},
        {270, 250, std::string(22, ' ') + "TRK270\xB0", "250NM" + std::string(33, ' ')},
        {plan::Unset, plan::Unset, "", ""},
    };
    for (const auto& c : cases) {
        s.ActiveFpln[0].LegCourse = c.course;
        s.ActiveFpln[0].LegDistance = c.distance;
        pass();
        EXPECT_EQ(text("Label2L").text, c.courseLabel);
        EXPECT_EQ(text("LABEL2R").text, c.distanceLabel);
    }
}

TEST_F(FplnPage, AHoldLegOffersItsExitOrItsResumeByTheActiveLeg)
{
    // Element 2 is the hold leg, on line 3 from the top.
    const struct
    {
        int active;
        std::string prompt;
    } cases[] = {{0, ""}, {1, "IMM EXIT*"}, {2, "IMM EXIT*"}, {3, "RESUME HOLD*"}, {4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        plan(5, c.active, 0);
        // Changing the ident is enough for the page to treat the element as a hold leg; nothing
        // else in the point is altered.
        s.ActiveFpln[2].Ident = plan::holdLegIdent("R");
        pass();
        EXPECT_EQ(text("DATA3L").text, "HOLD R");
        EXPECT_EQ(text("DATA3R").text, c.prompt);
        if (!c.prompt.empty()) {
            // The amber is in the text's own emission, while colour() still reports white, so the
            // two are checked separately.
            EXPECT_EQ(text("DATA3R").material.emission, model::McduBoxAmber);
            EXPECT_EQ(colour("DATA3R"), "white");
        }
    }
}

TEST_F(FplnPage, ADiscontinuityIsWhiteWithNothingOnItsRight)
{
    plan(3, 0, 0);
    s.ActiveFpln[1].Ident = std::string(plan::DiscontinuityIdent);
    s.ActiveFpln[1].LegCourse = plan::Unset;
    s.ActiveFpln[1].LegDistance = plan::Unset;
    pass();
    expectScreen({{"DATA2L", std::string(plan::DiscontinuityIdent), "white"},
                  {"DATA2R", "", "green"},
                  {"Label3L", "", "white"},
                  {"Label3R", "", "white"}});
    // The marker fills a fixed width of 41 characters; a shortened constant would still pass the
    // comparison above, which uses the same constant.
    EXPECT_EQ(text("DATA2L").text.size(), 41u);
}

TEST_F(FplnPage, TheSecondaryPageDrawsItsOwnPlanAllInWhite)
{
    s.SecondaryInitA.FromIcao = "LFMN";
    s.SecondaryInitA.ToIcao = "LFPG";
    s.SecondaryInitA.FlightNumber = "AF7701";
    plan(4, 1, 0);
    s.ActiveFpln[2].Ident = plan::holdLegIdent("L");
    // plan() fills the active plan and cursor, so both are swapped over. The active plan is then
    // empty, and a page that drew it by mistake would fail on the rows.
    std::swap(s.ActiveFpln, s.SecondaryFpln);
    std::swap(s.ActiveFplnCursor, s.SecondaryFplnCursor);
    s.McduPage = fpln::page::SecFpln;
    pass();
    EXPECT_EQ(leftData(), (std::vector<std::string>{"P0", "P1", "HOLD L", "P3", EndOfPlan}));
    EXPECT_EQ(text("DATA3R").text, "IMM EXIT*");
    EXPECT_EQ(text("TitleRight").text, "AF7701");
    EXPECT_EQ(text("DATA6L").text, "LFPG");
    EXPECT_TRUE(fromShown());
    EXPECT_EQ(colour("TitleLine"), "green");
    for (std::size_t n = 0; n < model::McduLines; ++n)
        for (const auto* names : {&model::LabelLeftNames, &model::LabelRightNames,
                                  &model::DataLeftNames, &model::DataRightNames}) {
            const scene::Text& t = text((*names)[n]);
            EXPECT_EQ(t.material.emission, model::McduWhite) << t.name();
        }
    // Empty secondary plan: white as well.
    s.SecondaryFpln.clear();
    pass();
    EXPECT_EQ(leftData(), (std::vector<std::string>{"LFMN", EndAfterOrigin, "", "", ""}));
    EXPECT_EQ(colour("DATA1L"), "white");
}

TEST_F(FplnPage, ACursorOutsideThePlanIsDrawnFromTheNearestTopLine)
{
    plan(3, 1, 7);
    pass();
    EXPECT_EQ(leftData(), (std::vector<std::string>{"P2", EndOfPlan, "", "", ""}));
    s.ActiveFplnCursor.firstLine = -5;
    pass();
    EXPECT_EQ(leftData(), (std::vector<std::string>{"LFPG", "P0", "P1", "P2", EndOfPlan}));
}

// From the INIT A entry through the F-PLN key to two fixes, by keys and
// main-cycle passes only.
class McduFlow : public McduCycleFixture
{
};

TEST_F(McduFlow, InitAEntryThenFplnThenTwoFixesInPlanOrder)
{
    // No page is set here: the fixture starts on INIT A, which this first pass shows.
    pass();
    EXPECT_EQ(text("TitleLine").text, "INIT");
    EXPECT_EQ(text("Label1R").text, "FROM/TO  ");

    enter("LFPG/LFMN");
    pass();
    EXPECT_EQ(text("scratchTxt").text, "LFPG/LFMN");
    press({McduKey::RSK1});
    pass();
    EXPECT_EQ(text("DATA1R").text, "LFPG/LFMN");
    EXPECT_EQ(colour("DATA1R"), "turq");
    // FROM/TO has removed boxes 19 to 26 from the set a fresh block shows. The remaining ones mark
    // entries that are still missing.
    EXPECT_EQ(shownBoxes(), (std::vector<int>{10, 11, 12, 27, 28, 29, 30, 31, 32, 33, 34}));

    press({McduKey::FPLN});
    pass();
    expectScreen({{"DATA1L", "LFPG", "green"},
                  {"DATA2L", EndAfterOrigin, "white"},
                  {"DATA6L", "LFMN", "white"}});
    // The boxes and the right arrow belong to the INIT page, so opening F-PLN has to hide them
    // even though some entries are still missing.
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_FALSE(visible("flechedroite"));

    enter("ABADO");
    press({McduKey::LSK2});
    enter("ABAMI");
    press({McduKey::LSK3});
    // The size must be right before element 0 is written below. On failure the scratchpad is
    // printed, since a refused entry leaves its message there.
    ASSERT_EQ(s.ActiveFpln.size(), 2u) << s.Scratchpad;
    // The map worker computes the legs later; here the leg of ABADO is given.
    s.ActiveFpln[0].LegCourse = 123.5L;
    s.ActiveFpln[0].LegDistance = 47.5L;
    pass();
    EXPECT_EQ(text("DATA1L").text, "LFPG");
    EXPECT_EQ(text("DATA2L").text, "ABADO");
    EXPECT_EQ(text("DATA3L").text, "ABAMI");
    EXPECT_EQ(text("DATA4L").text, EndOfPlan);
    EXPECT_EQ(text("Label3L").text, std::string(22, ' ') + "TRK124\xB0");
    EXPECT_EQ(text("Label3R").text, "48NM" + std::string(33, ' '));
    EXPECT_EQ(text("scratchTxt").text, "");
}

} // namespace
