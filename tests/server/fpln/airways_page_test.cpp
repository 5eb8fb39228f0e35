// The AIRWAYS page's keys on a small airway file: rows entered by VIA and TO,
// the messages and the entries ignored, ERASE and RETURN, and the route
// INSERT* splices behind the revised element.
//
//   A1  ABC MID DEF X GHI        A2  PQR X STU VWX
//   A3  VWX K1 K2   A4 K2 K3   A5 K3 K4   A6 K4 K5   A7 K5 K6
//   B9  ZZZ QQQ (neither through ABC nor across A1)

#include "common/plan/kinds.h"
#include "mcdu_fixture.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/plan_edit.h"

#include <string>
#include <vector>

using fpln::McduKey;

namespace {

using Idents = std::vector<std::string>;
const std::string Disc(plan::DiscontinuityIdent);
const std::string Mismatch(fpln::AwyWptMismatchText);
const std::string NotInDb(fpln::NotInDatabaseText);

class AirwaysPage : public McduFixture
{
protected:
    AirwaysPage() : McduFixture(A320_SOURCE_DIR "/tests/fixtures/airways") {}

    // The edited plan of these idents ("-" a discontinuity), AIRWAYS open at
    // element r as LAT REV opens it.
    void open(const Idents& plan, std::int32_t r)
    {
        // Going through the LAT REV key instead of setting the page lets the program prepare its
        // own state. The tests count on that: cases share one fixture, and each one expects to
        // start without the rows the last case left.
        std::vector<plan::TFPLN>& f = edited();
        f.clear();
        for (const std::string& i : plan)
            f.push_back(i == "-" ? fpln::newDiscontinuity() : fpln::newPoint(i, 45, 5));
        s.McduPage = fpln::page::LatRev;
        s.RevisedIndex = r;
        press({McduKey::RSK5});
        ASSERT_EQ(s.McduPage, fpln::page::Airways);
    }
    std::vector<plan::TFPLN>& edited()
    {
        // Follows EditingSecondary at the moment of the call, so a test must set that flag before
        // open fills the plan.
        return s.EditingSecondary ? s.SecondaryFpln : s.ActiveFpln;
    }
    Idents idents()
    {
        Idents r;
        for (const plan::TFPLN& e : edited())
            r.push_back(plan::isDiscontinuity(e) ? "-" : e.Ident);
        return r;
    }
    // Each step: an entry, then a key.
    struct Step
    {
        const char* entry;
        McduKey key;
    };
    void steps(std::initializer_list<Step> list)
    {
        for (const Step& st : list) {
            // The scratchpad is overwritten at each step, so a message or a refused entry from one
            // step does not reach the next key. Only what the last step leaves can be checked
            // afterwards.
            s.Scratchpad = st.entry;
            press({st.key});
        }
    }
    // The rows as "airway>to" with the idents of their points.
    Idents rows() const
    {
        Idents r;
        // A row whose TO has not been entered has an empty toFix and no points, and reads as
        // "A1>:".
        for (const model::TAWY& row : fmgs.navdb.AirwayRows) {
            std::string t = row.airway + ">" + row.toFix + ":";
            for (const plan::TFPLN& p : row.points)
                t += " " + p.Ident;
            r.push_back(t);
        }
        return r;
    }
};

TEST_F(AirwaysPage, RowsFollowTheirViaAndToEntries)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Step> steps;
        Idents rows;
        // Tells three outcomes apart: empty when the entry was taken, the entry itself when the
        // key ignored it, and a message when it was refused.
        std::string scratchpad;
    };
    // A row holds the points after its start fix up to and including its TO. In the case against
    // the file's order, A2 is PQR X STU VWX and is joined at X, so going to PQR runs backwards and
    // gives PQR alone. With five rows, each new VIA closes the row above at the crossing: A4
    // entered at K2 and left at K3 gives just K3.
    const Case cases[] = {
        {"an airway through the start fix opens row 1", {{"A1", McduKey::LSK1}}, {"A1>:"}, ""},
        {"a fix on the airway closes it",
         {{"A1", McduKey::LSK1}, {"DEF", McduKey::RSK1}},
         {"A1>DEF: MID DEF"},
         ""},
        {"a row may run against the file's order",
         {{"A1", McduKey::LSK1}, {"A2", McduKey::LSK2}, {"PQR", McduKey::RSK2}},
         {"A1>X: MID DEF X", "A2>PQR: PQR"},
         ""},
        {"an airway not through the start fix", {{"B9", McduKey::LSK1}}, {}, Mismatch},
        {"an unknown airway", {{"Q99", McduKey::LSK1}}, {}, NotInDb},
        {"a TO off the airway",
         {{"A1", McduKey::LSK1}, {"PQR", McduKey::RSK1}},
         {"A1>:"},
         Mismatch},
        {"a TO equal to the start fix is ignored",
         {{"A1", McduKey::LSK1}, {"ABC", McduKey::RSK1}},
         {"A1>:"},
         "ABC"},
        {"a crossing airway closes the row above at the crossing",
         {{"A1", McduKey::LSK1}, {"A2", McduKey::LSK2}},
         {"A1>X: MID DEF X", "A2>:"},
         ""},
        {"row 1's TO has no effect once row 2 exists",
         {{"A1", McduKey::LSK1}, {"A2", McduKey::LSK2}, {"GHI", McduKey::RSK1}},
         {"A1>X: MID DEF X", "A2>:"},
         "GHI"},
        {"row 2's TO equal to row 1's is ignored",
         {{"A1", McduKey::LSK1}, {"A2", McduKey::LSK2}, {"X", McduKey::RSK2}},
         {"A1>X: MID DEF X", "A2>:"},
         "X"},
        {"row 2 closed by a fix of its airway",
         {{"A1", McduKey::LSK1}, {"A2", McduKey::LSK2}, {"VWX", McduKey::RSK2}},
         {"A1>X: MID DEF X", "A2>VWX: STU VWX"},
         ""},
        {"row 3's TO equal to row 2's is ignored",
         {{"A1", McduKey::LSK1},
          {"A2", McduKey::LSK2},
          {"A3", McduKey::LSK3},
          {"VWX", McduKey::RSK3}},
         {"A1>X: MID DEF X", "A2>VWX: STU VWX", "A3>:"},
         "VWX"},
        {"airways that do not cross",
         {{"A1", McduKey::LSK1}, {"B9", McduKey::LSK2}},
         {"A1>:"},
         Mismatch},
        {"an unknown crossing airway",
         {{"A1", McduKey::LSK1}, {"Q99", McduKey::LSK2}},
         {"A1>:"},
         NotInDb},
        {"no VIA below a closed row",
         {{"A1", McduKey::LSK1}, {"DEF", McduKey::RSK1}, {"A2", McduKey::LSK2}},
         {"A1>DEF: MID DEF"},
         "A2"},
        {"no VIA or TO on a row that is not the next",
         {{"A1", McduKey::LSK2},
          {"A1", McduKey::LSK1},
          {"A2", McduKey::LSK3},
          {"DEF", McduKey::RSK2}},
         {"A1>:"},
         "DEF"},
        {"no key acts on an empty scratchpad", {{"", McduKey::LSK1}}, {}, ""},
        {"five rows are the most",
         {{"A1", McduKey::LSK1},
          {"A2", McduKey::LSK2},
          {"A3", McduKey::LSK3},
          {"A4", McduKey::LSK4},
          {"A5", McduKey::LSK5},
          {"K4", McduKey::RSK5}},
         {"A1>X: MID DEF X", "A2>VWX: STU VWX", "A3>K2: K1 K2", "A4>K3: K3", "A5>K4: K4"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The revised element is ABC, the start fix of row 1. A1 runs through it and B9 does not,
        // which is what separates the accepted VIA from the mismatch.
        open({"ORIG", "ABC", "NXT", "END"}, 1);
        steps(c.steps);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(s.Scratchpad, c.scratchpad);
        EXPECT_EQ(s.McduPage, fpln::page::Airways);
    }
}

TEST_F(AirwaysPage, InsertSplicesTheRowsBehindTheRevisedElement)
{
    struct Case
    {
        const char* what;
        bool secondary;
        Idents plan;
        std::int32_t r;
        std::initializer_list<Step> steps;
        Idents after;
    };
    // The new points go in after element r and before what followed it. A discontinuity closes
    // them off, also when r was the last element, but an existing one is reused: ABC, "-", END
    // becomes ABC, MID, DEF, "-", END. The row joints ABC, X and VWX appear once, because a row
    // leaves out its start fix.
    const Case cases[] = {
        {"one row, then a discontinuity and what followed",
         false,
         {"ORIG", "ABC", "NXT", "END"},
         1,
         {{"A1", McduKey::LSK1}, {"DEF", McduKey::RSK1}},
         {"ORIG", "ABC", "MID", "DEF", "-", "NXT", "END"}},
        {"no second discontinuity",
         false,
         {"ORIG", "ABC", "-", "END"},
         1,
         {{"A1", McduKey::LSK1}, {"DEF", McduKey::RSK1}},
         {"ORIG", "ABC", "MID", "DEF", "-", "END"}},
        {"the rows in page order",
         false,
         {"ORIG", "ABC", "NXT"},
         1,
         {{"A1", McduKey::LSK1},
          {"A2", McduKey::LSK2},
          {"A3", McduKey::LSK3},
          {"K1", McduKey::RSK3}},
         {"ORIG", "ABC", "MID", "DEF", "X", "STU", "VWX", "K1", "-", "NXT"}},
        {"the last element of the plan",
         false,
         {"ORIG", "ABC"},
         1,
         {{"A1", McduKey::LSK1}, {"DEF", McduKey::RSK1}},
         {"ORIG", "ABC", "MID", "DEF", "-"}},
        {"the secondary plan",
         true,
         {"ORIG", "NXT", "ABC", "END"},
         2,
         {{"A1", McduKey::LSK1}, {"GHI", McduKey::RSK1}},
         {"ORIG", "NXT", "ABC", "MID", "DEF", "X", "GHI", "-", "END"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before open, which fills whichever plan this flag selects.
        s.EditingSecondary = c.secondary;
        open(c.plan, c.r);
        steps(c.steps);
        press({McduKey::RSK6});
        EXPECT_EQ(idents(), c.after);
        EXPECT_EQ(s.McduPage, c.secondary ? fpln::page::SecFpln : fpln::page::Fpln);
        EXPECT_FALSE(fmgs.navdb.AirwayRows.empty()); // INSERT* keeps the rows
    }
}

TEST_F(AirwaysPage, InsertedPointsCarryNothingOfTheElementsTheyPushDown)
{
    open({"ORIG", "ABC", "HLD", "END"}, 1);
    // HLD holds with the second hold of the list, and has a speed constraint.
    std::vector<plan::TFPLN>& f = s.ActiveFpln;
    f[2].SpeedCstr = 250;
    f[2].HoldIndex = 1;
    // The hold leg and exit are copied from the fix before it is marked as the hold entry, so only
    // the fix carries HoldEntry. They do inherit its hold index and speed constraint.
    plan::TFPLN leg = f[2];
    plan::TFPLN exit = f[2];
    f[2].HoldEntry = true;
    leg.Ident = plan::holdLegIdent("R");
    exit.Ident = plan::holdExitIdent("HLD");
    exit.HoldExit = true;
    f.insert(f.begin() + 3, {leg, exit});
    // The hold at index 0 belongs to another fix, so an inserted point with HoldIndex 0 differs
    // visibly from the HLD elements with index 1.
    s.ActiveHolds.assign(2, plan::THold{});
    s.ActiveHolds[0].FixIdent = "OTHER";
    s.ActiveHolds[1].FixIdent = "HLD";

    steps({{"A1", McduKey::LSK1}, {"DEF", McduKey::RSK1}});
    press({McduKey::RSK6});
    // The hold exit has the ident of its fix with a blank behind it, which is how the list tells
    // "HLD " from "HLD".
    ASSERT_EQ(idents(), (Idents{"ORIG", "ABC", "MID", "DEF", "-", "HLD", "HOLD R", "HLD ", "END"}));
    // These are MID, DEF and the new discontinuity, standing where HLD and its two hold elements
    // stood before. Values kept in place while idents moved would show up here.
    for (std::size_t i : {2u, 3u, 4u}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(f[i].HoldEntry);
        EXPECT_FALSE(f[i].HoldExit);
        EXPECT_EQ(f[i].HoldIndex, 0);
        EXPECT_EQ(f[i].SpeedCstr, 0);
    }
    // DEF takes its position from the airway file, not from the 45 / 5 that open gives the plan's
    // points.
    EXPECT_NEAR(static_cast<double>(f[3].Lat), 45.2, 1e-9);
    EXPECT_NEAR(static_cast<double>(f[3].Lon), 5.2, 1e-9);
    EXPECT_TRUE(f[5].HoldEntry);
    EXPECT_TRUE(f[7].HoldExit);
    // The index still points at the second entry of ActiveHolds, so that list must neither shrink
    // nor be reordered by the insertion.
    EXPECT_EQ(f[5].HoldIndex, 1);
    EXPECT_EQ(s.ActiveHolds.size(), 2u);
}

// The same key has two meanings, chosen by whether rows exist: with rows it clears them and stays
// on the page, without rows it goes back to the flight plan page. The plan is untouched either
// way.
TEST_F(AirwaysPage, Lsk6ErasesTheRowsThenReturns)
{
    for (const bool secondary : {false, true}) {
        SCOPED_TRACE(secondary ? "secondary" : "active");
        s.EditingSecondary = secondary;
        open({"ORIG", "ABC", "NXT"}, 1);
        // Three rows with the last one open, so erasing is shown to work on open and closed rows
        // alike.
        steps({{"A1", McduKey::LSK1}, {"A2", McduKey::LSK2}, {"A3", McduKey::LSK3}});
        ASSERT_EQ(fmgs.navdb.AirwayRows.size(), 3u);
        press({McduKey::LSK6});
        EXPECT_TRUE(fmgs.navdb.AirwayRows.empty());
        EXPECT_EQ(s.McduPage, fpln::page::Airways);
        press({McduKey::LSK6});
        EXPECT_EQ(s.McduPage, secondary ? fpln::page::SecFpln : fpln::page::Fpln);
        EXPECT_EQ(idents(), (Idents{"ORIG", "ABC", "NXT"}));
    }
}

TEST_F(AirwaysPage, InsertNeedsAClosedLastRowAndARevisedElementInThePlan)
{
    open({"ORIG", "ABC", "NXT"}, 1);
    press({McduKey::RSK6}); // no row
    steps({{"A1", McduKey::LSK1}});
    press({McduKey::RSK6}); // row 1 open
    EXPECT_EQ(idents(), (Idents{"ORIG", "ABC", "NXT"}));
    EXPECT_EQ(s.McduPage, fpln::page::Airways);

    steps({{"DEF", McduKey::RSK1}});
    // The plan has elements 0 to 2, so 3 is one past the end. The row is complete by now, which
    // leaves the index as the only reason for INSERT* to do nothing.
    s.RevisedIndex = 3; // the plan got shorter behind the page
    press({McduKey::RSK6});
    EXPECT_EQ(idents(), (Idents{"ORIG", "ABC", "NXT"}));
    EXPECT_EQ(s.McduPage, fpln::page::Airways);

    // A VIA with a stale index has no start fix to check.
    press({McduKey::LSK6});
    steps({{"A1", McduKey::LSK1}});
    EXPECT_TRUE(fmgs.navdb.AirwayRows.empty());
    // The entry stays and no message replaces it: the key is ignored, not answered with a
    // mismatch.
    EXPECT_EQ(s.Scratchpad, "A1");
}

} // namespace
