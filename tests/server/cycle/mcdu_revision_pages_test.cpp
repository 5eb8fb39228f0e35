// The LAT REV and VERT REV pages and the LAT REV pages of the airports: the
// keys on the sample navigation database, and the screens the main cycle
// draws on its manual clock.

#include "common/plan/kinds.h"
#include "mcdu_cycle_fixture.h"
#include "server/fpln/plan_edit.h"
#include "server/model/hold_list.h"

#include <string>
#include <vector>

using fpln::McduKey;

namespace {

// Stands for a discontinuity in the ident lists below: planOf turns it into a real discontinuity
// element, and the expected lists name it where one must appear.
const std::string Disc(plan::DiscontinuityIdent);
using Idents = std::vector<std::string>;

// Puts a plan and a revision page straight into the state, then lets the tests press keys and read
// back the plan, the page and the scratchpad. Keys act on the state at once, while screen texts
// are read after pass() has drawn them. The helpers work on whichever plan EditingSecondary
// selects, so a test that wants the secondary plan sets the flag before it calls planOf.
class RevisionPages : public McduCycleFixture
{
protected:
    // The edited plan with these idents, a leg course on each element.
    void planOf(const Idents& idents)
    {
        std::vector<plan::TFPLN>& f = edited();
        f.clear();
        for (std::size_t i = 0; i < idents.size(); ++i) {
            // Element i lies at 45 + i * 0.5 degrees north and 5 degrees east. Element 1 is thus
            // at 45.5 N, which the screens show as 4530.0N/00500.0E.
            plan::TFPLN e = idents[i] == Disc ? fpln::newDiscontinuity()
                                              : fpln::newPoint(idents[i], 45 + i * 0.5L, 5);
            e.LegCourse = 90;
            f.push_back(e);
        }
    }
    // Returns a reference, so planOf writes into the state itself. The choice is made anew on
    // every call: once EditingSecondary is set, idents() reads the secondary plan too.
    std::vector<plan::TFPLN>& edited()
    {
        return s.EditingSecondary ? s.SecondaryFpln : s.ActiveFpln;
    }
    Idents idents()
    {
        Idents r;
        for (const plan::TFPLN& e : edited())
            r.push_back(e.Ident);
        return r;
    }
    // Skips the key presses that would lead to the page. The index is stored unchecked, which lets
    // the tests use stale values such as -1 or the plan size. The scratchpad keeps what it held.
    void open(std::string_view page, std::int32_t revised)
    {
        s.McduPage = page;
        s.RevisedIndex = revised;
    }
};

// The entry is first looked for behind the revised element, and the last match there wins: with A,
// B, D, C, D, E revised at B, entering D drops B's next three elements and leaves A, B, D, E.
// Without a later match the navigation database decides. One match goes in behind the revised
// element, followed by a discontinuity; several open the Duplicate page; none leaves the plan
// alone and puts NOT IN DATABASE in the scratchpad.
TEST_F(RevisionPages, NextWaypointCutsToTheLastLaterElementOrInsertsADatabasePoint)
{
    struct Case
    {
        const char* what;
        Idents plan;
        // Index of the revised element in the plan before the key, counted from 0.
        std::int32_t r;
        std::string entry;
        Idents after;
        // The page after the key. A plan that was changed, or whose next element was already the
        // one entered, returns to F-PLN; a refused entry stays on LAT REV.
        std::string_view page;
        std::string scratchpad;
    };
    // The database cases rest on the sample data: ABADO and AALTE must have one match there, AKOPA
    // several and QQQQQ none. Single letters such as A must not be in it either, or the case with
    // an earlier element would insert a point.
    const std::vector<Case> cases{
        {"cut to D",
         {"A", "ABADO", "C", "D", "E"},
         1,
         "D",
         {"A", "ABADO", "D", "E"},
         fpln::page::Fpln,
         ""},
        {"the revised element's own ident is looked up",
         {"A", "ABADO", "C", "D", "E"},
         1,
         "ABADO",
         {"A", "ABADO", "ABADO", Disc, "C", "D", "E"},
         fpln::page::Fpln,
         ""},
        {"the later of two",
         {"A", "B", "D", "C", "D", "E"},
         1,
         "D",
         {"A", "B", "D", "E"},
         fpln::page::Fpln,
         ""},
        {"the next element: nothing cut",
         {"A", "B", "C"},
         1,
         "C",
         {"A", "B", "C"},
         fpln::page::Fpln,
         ""},
        {"one database match",
         {"A", "B", "C"},
         1,
         "AALTE",
         {"A", "B", "AALTE", Disc, "C"},
         fpln::page::Fpln,
         ""},
        {"after the last element",
         {"A", "B"},
         1,
         "AALTE",
         {"A", "B", "AALTE", Disc},
         fpln::page::Fpln,
         ""},
        {"several matches",
         {"A", "B", "C"},
         1,
         "AKOPA",
         {"A", "B", "C"},
         fpln::page::Duplicate,
         ""},
        {"no match",
         {"A", "B", "C"},
         1,
         "QQQQQ",
         {"A", "B", "C"},
         fpln::page::LatRev,
         "NOT IN DATABASE"},
        {"an earlier element is not a next waypoint",
         {"A", "B", "C"},
         1,
         "A",
         {"A", "B", "C"},
         fpln::page::LatRev,
         "NOT IN DATABASE"},
        {"on a discontinuity", {"A", Disc, "C"}, 1, "C", {"A", Disc, "C"}, fpln::page::LatRev, "C"},
        {"an empty scratchpad", {"A", "B", "C"}, 1, "", {"A", "B", "C"}, fpln::page::LatRev, ""},
        {"a revised index past the plan",
         {"A", "B", "C"},
         3,
         "C",
         {"A", "B", "C"},
         fpln::page::LatRev,
         "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plan is rebuilt for every case, since the key of the case before may have cut or
        // extended it.
        planOf(c.plan);
        open(fpln::page::LatRev, c.r);
        s.Scratchpad = c.entry;
        press({McduKey::RSK3});
        EXPECT_EQ(idents(), c.after);
        EXPECT_EQ(s.McduPage, c.page);
        EXPECT_EQ(s.Scratchpad, c.scratchpad);
        // Runs a full cycle on the state the key left behind, so the resulting page is drawn as
        // well, including Duplicate with its list of matches.
        pass();
    }
}

// With several matches the insertion is only prepared by the first key: the place and the
// discontinuity wish are stored, and the choice on the Duplicate page completes it. The plan must
// then look as it does after a single match.
TEST_F(RevisionPages, SeveralMatchesGoThroughDuplicateToTheSameShape)
{
    // A pilot waypoint of that name makes a third match.
    s.PilotWaypoints.push_back(fpln::newPoint("AKOPA", 46, 6));
    planOf({"A", "B", "C"});
    open(fpln::page::LatRev, 1);
    s.Scratchpad = "AKOPA";
    press({McduKey::RSK3});
    ASSERT_EQ(s.McduPage, fpln::page::Duplicate);
    ASSERT_EQ(fmgs.navdb.IdentMatches.size(), 3u);
    // The revised index 1 plus one. Together with DuplicateInsertBefore it means in front of C,
    // which is the same place as behind B.
    EXPECT_EQ(s.DuplicateInsertIndex, 2);
    EXPECT_TRUE(s.DuplicateInsertBefore && s.DuplicateAddDiscontinuity);
    EXPECT_EQ(s.Scratchpad, "");
    pass();
    EXPECT_EQ(text("DATA3L").text, "*AKOPA");

    // Taken before the key, so the expected position does not depend on what the choice does to
    // the match list. Passing it through newPoint gives coordinates in the type the plan stores,
    // and they can be compared exactly.
    const plan::TFPLN third =
        fpln::newPoint("AKOPA", fmgs.navdb.IdentMatches[2].lat, fmgs.navdb.IdentMatches[2].lon);
    // The key's row picks the match: the third left key takes the third entry.
    press({McduKey::LSK3});
    EXPECT_EQ(idents(), (Idents{"A", "B", "AKOPA", Disc, "C"}));
    EXPECT_EQ(s.ActiveFpln[2].Lat, third.Lat);
    EXPECT_EQ(s.ActiveFpln[2].Lon, third.Lon);
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);
}

// A hold takes up three plan elements and one entry in ActiveHolds, and both must stay in step
// when a cut removes part of them. Three cuts are tried: across the whole hold, from its fix
// onwards, and in front of it.
TEST_F(RevisionPages, ACutAcrossAHoldLeavesNoHoldFlagBehind)
{
    // A, FIX (hold), HOLD R, FIX (exit), E.
    const auto withHold = [this] {
        // planOf leaves ActiveHolds as it is. The list must therefore be empty before each call,
        // which the checks at the end of the first two cuts confirm.
        planOf({"A", "FIX", "E"});
        plan::THold hold;
        hold.Turn = "R";
        hold.FixIdent = "FIX";
        const std::int32_t at = 1;
        // Index and hold are passed as spans over one local each. The insertion adds the hold leg
        // and the exit behind the fix, so three elements become five.
        ASSERT_TRUE(model::InsertHolds(s.ActiveFpln, s.ActiveHolds, {&at, 1}, {&hold, 1}));
        ASSERT_EQ(s.ActiveFpln.size(), 5u);
    };
    withHold();
    // From A at 0 to E at 4: the fix, the leg and the exit all go, and the entry in the hold list
    // has to go with them.
    open(fpln::page::LatRev, 0);
    s.Scratchpad = "E";
    press({McduKey::RSK3});
    EXPECT_EQ(idents(), (Idents{"A", "E"}));
    EXPECT_TRUE(s.ActiveHolds.empty());

    // From the hold fix: its leg and exit go, the fix stays a plain point.
    withHold();
    open(fpln::page::LatRev, 1);
    s.Scratchpad = "E";
    press({McduKey::RSK3});
    ASSERT_EQ(idents(), (Idents{"A", "FIX", "E"}));
    // A flag or index left on the fix would point to a hold that is no longer in the list.
    EXPECT_FALSE(s.ActiveFpln[1].HoldEntry);
    EXPECT_EQ(s.ActiveFpln[1].HoldIndex, plan::Unset);
    EXPECT_TRUE(s.ActiveHolds.empty());

    // A cut behind the hold keeps it and moves its index.
    withHold();
    // B goes into the vector directly, which moves FIX from 1 to 2 without the hold list knowing.
    // ActualizeHold has to run before the key so that the stored index fits the plan again.
    s.ActiveFpln.insert(s.ActiveFpln.begin() + 1, fpln::newPoint("B", 45, 5));
    model::ActualizeHold(s.ActiveFpln, s.ActiveHolds);
    open(fpln::page::LatRev, 0);
    s.Scratchpad = "FIX";
    press({McduKey::RSK3});
    // The exit's ident carries a trailing space. That is why the entry FIX finds the hold fix as
    // its last match and not the exit behind it, which would have cut the hold away.
    ASSERT_EQ(idents(), (Idents{"A", "FIX", "HOLD R", "FIX ", "E"}));
    ASSERT_EQ(s.ActiveHolds.size(), 1u);
    // Removing B moves the fix back from 2 to 1, and the hold entry has to follow.
    EXPECT_EQ(s.ActiveHolds[0].PlanIndex, 1);
    EXPECT_TRUE(s.ActiveFpln[1].HoldEntry && s.ActiveFpln[3].HoldExit);
    pass();
}

// A leg course is stored on the element where the leg starts. The hold's inbound course therefore
// comes from the element before the revised one: for index 3 it is read from element 2.
TEST_F(RevisionPages, HoldPromptPreparesTheDefaultHoldOnTheLegArrivingAtTheElement)
{
    planOf({"A", "B", "C", "D"});
    s.ActiveFpln[2].LegCourse = 123.5L; // as the map worker computes it
    // A marker that shows the key fills in the position but does not write the fix ident.
    s.EditedHold.FixIdent = "KEPT";
    open(fpln::page::LatRev, 3);
    s.Scratchpad = "XYZ";
    press({McduKey::LSK3});
    EXPECT_EQ(s.McduPage, fpln::page::Hold);
    const plan::THold& h = s.EditedHold;
    EXPECT_EQ(h.InboundCourse, 124);
    EXPECT_EQ(h.Turn, "R");
    EXPECT_TRUE(h.LegIsTime);
    EXPECT_EQ(h.LegTime, 1);
    EXPECT_EQ(h.HoldLegDistance, 0);
    EXPECT_EQ(h.PlanIndex, 3);
    EXPECT_EQ(h.FixLat, s.ActiveFpln[3].Lat);
    EXPECT_EQ(h.FixLon, s.ActiveFpln[3].Lon);
    EXPECT_EQ(h.FixIdent, "KEPT");
    EXPECT_EQ(s.Scratchpad, "XYZ");
    pass();

    // 122.5 becomes 122, while 123.5 above became 124. Only the two together tell this rounding
    // from plain rounding up, which would give 123 here.
    s.ActiveFpln[1].LegCourse = 122.5L; // halves go to the even neighbour
    open(fpln::page::LatRev, 2);
    press({McduKey::LSK3});
    EXPECT_EQ(s.EditedHold.InboundCourse, 122);
    open(fpln::page::LatRev, 0); // no leg arrives at the first element
    press({McduKey::LSK3});
    EXPECT_EQ(s.EditedHold.InboundCourse, 0);
    EXPECT_EQ(s.EditedHold.PlanIndex, 0);
    open(fpln::page::LatRev, 4); // a stale index does nothing
    press({McduKey::LSK3});
    EXPECT_EQ(s.McduPage, fpln::page::LatRev);
    // Still the 0 of the press before, so the stale index 4 has not been written into the edited
    // hold.
    EXPECT_EQ(s.EditedHold.PlanIndex, 0);
}

TEST_F(RevisionPages, AirwaysAndReturnLeaveTheScratchpadAlone)
{
    planOf({"A", "B"});
    // Three leftover rows, so that an empty list after the key proves the key cleared it.
    fmgs.navdb.AirwayRows.resize(3);
    open(fpln::page::LatRev, 1);
    s.Scratchpad = "UN852";
    press({McduKey::RSK5});
    EXPECT_EQ(s.McduPage, fpln::page::Airways);
    EXPECT_TRUE(fmgs.navdb.AirwayRows.empty());
    pass();
    open(fpln::page::LatRev, 1);
    press({McduKey::RSK1, McduKey::LSK1, McduKey::RSK4}); // no key logic
    EXPECT_EQ(s.McduPage, fpln::page::LatRev);
    press({McduKey::LSK6});
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);
    // RETURN leads back to the plan being edited, so the same key now has to end on the secondary
    // page.
    s.EditingSecondary = true;
    open(fpln::page::LatRev, 1);
    press({McduKey::LSK6});
    EXPECT_EQ(s.McduPage, fpln::page::SecFpln);
    EXPECT_EQ(s.Scratchpad, "UN852");
}

// Both limits lie outside the accepted range: speeds run from 141 to 339 and altitudes from 1 to
// 39999. Leading blanks are accepted and trailing ones refused. CLR with its four blanks resets
// the altitude to 0 but is refused as a speed. An accepted entry empties the scratchpad, a refused
// one is replaced by NOT ALLOWED.
TEST_F(RevisionPages, VertRevConstraintsWithinTheirRanges)
{
    struct Case
    {
        McduKey key;
        std::string entry;
        std::int32_t speed;    // after, from 250 kt
        std::int32_t altitude; // after, from 5000 ft
        std::string scratchpad;
    };
    const std::vector<Case> cases{
        {McduKey::LSK3, "140", 250, 5000, "NOT ALLOWED"},
        {McduKey::LSK3, "141", 141, 5000, ""},
        {McduKey::LSK3, "339", 339, 5000, ""},
        {McduKey::LSK3, "340", 250, 5000, "NOT ALLOWED"},
        {McduKey::LSK3, " +300", 300, 5000, ""},
        {McduKey::LSK3, "300 ", 250, 5000, "NOT ALLOWED"},
        {McduKey::LSK3, "CLR    ", 250, 5000, "NOT ALLOWED"},
        {McduKey::LSK3, "", 250, 5000, "NOT ALLOWED"},
        {McduKey::RSK3, "0", 250, 5000, "NOT ALLOWED"},
        {McduKey::RSK3, "1", 250, 1, ""},
        {McduKey::RSK3, "39999", 250, 39999, ""},
        {McduKey::RSK3, "40000", 250, 5000, "NOT ALLOWED"},
        {McduKey::RSK3, "FL350", 250, 5000, "NOT ALLOWED"},
        {McduKey::RSK3, "CLR    ", 250, 0, ""},
        {McduKey::RSK3, "", 250, 5000, "NOT ALLOWED"},
        {McduKey::RSK1, "300", 250, 5000, "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        planOf({"A", "B", "C"});
        // Values that no accepted entry in the table repeats, so an unchanged constraint can be
        // told from a rewritten one. The kind MIN has to survive even when the altitude is
        // cleared.
        s.ActiveFpln[1].SpeedCstr = 250;
        s.ActiveFpln[1].AltCstr = 5000;
        s.ActiveFpln[1].AltCstrKind = "MIN";
        open(fpln::page::VertRev, 1);
        s.Scratchpad = c.entry;
        press({c.key});
        EXPECT_EQ(s.ActiveFpln[1].SpeedCstr, c.speed);
        EXPECT_EQ(s.ActiveFpln[1].AltCstr, c.altitude);
        EXPECT_EQ(s.ActiveFpln[1].AltCstrKind, "MIN");
        EXPECT_EQ(s.Scratchpad, c.scratchpad);
        EXPECT_EQ(s.McduPage, fpln::page::VertRev);
    }
    // A stale index changes nothing and fails nothing.
    open(fpln::page::VertRev, 7);
    // Index 7 lies past the three elements. The entry stays in the scratchpad and is not answered
    // with NOT ALLOWED, although 250 would be a valid speed.
    s.Scratchpad = "250";
    press({McduKey::LSK3});
    EXPECT_EQ(s.Scratchpad, "250");
    pass();
}

TEST_F(RevisionPages, OnTheSecondaryPlanTheActivePlanIsUntouched)
{
    // Fills the active plan while the flag is still off; the second planOf then goes to the
    // secondary plan.
    planOf({"A", "B", "C"});
    s.EditingSecondary = true;
    planOf({"S0", "S1", "S2", "S3"});
    open(fpln::page::VertRev, 2);
    s.Scratchpad = "12000";
    press({McduKey::RSK3});
    EXPECT_EQ(s.SecondaryFpln[2].AltCstr, 12000);
    s.Scratchpad = "S3";
    open(fpln::page::LatRev, 0);
    press({McduKey::RSK3});
    EXPECT_EQ(idents(), (Idents{"S0", "S3"}));
    EXPECT_EQ(s.McduPage, fpln::page::SecFpln);
    ASSERT_EQ(s.ActiveFpln.size(), 3u);
    // Catches an altitude written to the wrong plan, as the size check before it catches a cut
    // there.
    for (const plan::TFPLN& e : s.ActiveFpln)
        EXPECT_EQ(e.AltCstr, 0);
}

// ---- screens ------------------------------------------------------------

const std::string Position = "4530.0N/00500.0E"; // element 1 of planOf

TEST_F(RevisionPages, LatRevShowsTheElementAndItsPrompts)
{
    planOf({"A", "WPT01", "C"});
    open(fpln::page::LatRev, 1);
    pass();
    expectScreen({{"TitleLine", "LAT REV FROM      ", "white"},
                  {"TitleLeft", "", "turq"},
                  {"TitleRight", "WPT01", "green"},
                  {"Label1L", std::string(29, ' ') + Position, "green"},
                  {"Label3R", "NEXT WPT", "white"},
                  {"DATA3L", "<HOLD", "white"},
                  {"DATA3R", "[   ]", "turq"},
                  {"Label4L", "ENABLE", "turq"},
                  {"Label4R", "NEW DEST", "white"},
                  {"DATA4L", "<ALTN", "turq"},
                  {"DATA4R", "[   ]", "turq"},
                  {"DATA5R", "AIRWAYS>", "white"},
                  {"DATA6L", "<RETURN", "white"}});
    EXPECT_TRUE(visible("TitleRight"));
    EXPECT_FALSE(visible("TitleLeft"));
    for (const char* name :
         {"Label1R", "DATA1L", "DATA1R", "Label2L", "LABEL2R", "DATA2L", "DATA2R", "Label3L",
          "Label5L", "Label5R", "DATA5L", "Label6L", "Label6R", "DATA6R"})
        EXPECT_EQ(text(name).text, "") << name;

    s.EditingSecondary = true;
    // WPT01 and SEC01 share index 1, so the page stays open on a valid element and the position is
    // the same in both plans.
    planOf({"S0", "SEC01"});
    pass();
    expectScreen({{"TitleLine", "SEC LAT REV FROM  ", "white"},
                  {"TitleRight", "SEC01", "green"},
                  {"Label1L", std::string(29, ' ') + Position, "green"}});

    // An index the plan no longer has draws no element.
    open(fpln::page::LatRev, 2);
    // Index 2 is one past the two elements. The ident and the position have to be blanked, not
    // left over from the pass before, while the prompts are still drawn.
    pass();
    expectScreen({{"TitleRight", "", "green"}, {"Label1L", "", "green"}});
    EXPECT_EQ(text("DATA6L").text, "<RETURN");
}

TEST_F(RevisionPages, VertRevShowsTheConstraintsOfThePlanBeingEdited)
{
    planOf({"A", "WPT01", "C"});
    open(fpln::page::VertRev, 1);
    pass();
    expectScreen({{"TitleLine", "VERT REV AT      ", "white"},
                  {"TitleLeft", "", "turq"},
                  {"TitleRight", "WPT01", "green"},
                  {"Label2L", "CLB SPD LIM", "white"},
                  {"Label3L", "SPD CSTR", "white"},
                  {"Label3R", "ALT CSTR", "white"},
                  {"DATA3L", "[   ]", "turq"},
                  {"DATA3R", "[   ]", "turq"},
                  {"DATA6L", "<RETURN", "white"}});
    EXPECT_TRUE(visible("TitleRight"));
    for (const char* name : {"Label1L", "Label1R", "DATA1L", "DATA1R", "LABEL2R", "DATA2L",
                             "DATA2R", "Label4L", "DATA4L", "DATA5R", "Label6L", "DATA6R"})
        EXPECT_EQ(text(name).text, "") << name;

    // A constraint of 0 counts as not set and shows turquoise brackets; a set one shows its number
    // in purple. The altitude is still 0, so the two sides differ.
    s.ActiveFpln[1].SpeedCstr = 250;
    pass();
    expectScreen({{"DATA3L", "250", "purple"}, {"DATA3R", "[   ]", "turq"}});

    s.EditingSecondary = true;
    planOf({"S0", "SEC01"});
    s.SecondaryFpln[1].AltCstr = 12000;
    pass();
    expectScreen({{"TitleLine", "SEC VERT REV AT   ", "white"},
                  {"TitleRight", "SEC01", "green"},
                  {"DATA3L", "[   ]", "turq"},
                  {"DATA3R", "12000", "purple"}});

    open(fpln::page::VertRev, -1);
    // A negative index must be caught as well as one past the end. The 12000 of element 1
    // disappears again.
    pass();
    expectScreen(
        {{"TitleRight", "", "green"}, {"DATA3L", "[   ]", "turq"}, {"DATA3R", "[   ]", "turq"}});
}

TEST_F(RevisionPages, TheAirportPagesShowTheAirportOfThePlanBeingEdited)
{
    // The departure page takes the origin and the arrival page the destination. 49.25 N and 2.5 E
    // become 4915.0N/00230.0E, the fraction of a degree turning into minutes.
    s.ActiveFromAirport = {true, "", "LFPG", {}, 49.25L, 2.5L};
    s.ActiveToAirport = {true, "", "LFMN", {}, 43.75L, 7.125L};
    s.SecondaryToAirport = {true, "", "LFLL", {}, 45.625L, 5.0625L};
    s.McduPage = fpln::page::LatRevDep;
    pass();
    expectScreen({{"TitleLine", "LAT REV from      ", "white"},
                  {"TitleRight", "LFPG    ", "green"},
                  {"Label1L", std::string(24, ' ') + "4915.0N/00230.0E", "green"},
                  {"DATA1L", "<DEPARTURE", "white"},
                  {"DATA1R", "", "white"},
                  {"DATA6L", "<RETURN", "white"}});
    EXPECT_TRUE(visible("TitleRight"));
    EXPECT_FALSE(visible("TitleLeft"));

    s.McduPage = fpln::page::LatRevArr;
    pass();
    expectScreen({{"TitleLine", "LAT REV from      ", "white"},
                  {"TitleRight", "LFMN    ", "green"},
                  {"Label1L", std::string(23, ' ') + "4345.0N/00707.5E", "green"},
                  {"DATA1L", "", "white"},
                  {"DATA1R", "ARRIVAL>", "white"}});
    for (const char* name :
         {"Label1R", "Label2L", "DATA2L", "DATA3L", "DATA3R", "Label6L", "DATA6R"})
        EXPECT_EQ(text(name).text, "") << name;

    // The arrival page now reads the secondary destination. 5.0625 degrees are 5 degrees and 3.75
    // minutes, shown as 3.7, so the tenth is not rounded up.
    s.EditingSecondary = true;
    pass();
    expectScreen({{"TitleLine", "SEC LAT REV from          ", "white"},
                  {"TitleRight", "LFLL    ", "green"},
                  {"Label1L", std::string(23, ' ') + "4537.5N/00503.7E", "green"}});
}

} // namespace
