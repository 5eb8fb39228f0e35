// F-PLN editing, the DUPLICATE choice and pilot waypoints through the MCDU
// keys, on the sample navigation database.

#include "common/plan/kinds.h"
#include "mcdu_fixture.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/scratchpad.h"
#include "server/model/hold_list.h"

#include <string>
#include <vector>

using fpln::McduKey;

constexpr int Clr = 8; // the CLR key's virtual-key code

namespace {

class FplnPage : public McduFixture
{
protected:
    // A plan LFPG -> LFMN through the given points, shown from the origin.
    void planThrough(std::vector<std::string> idents)
    {
        // The FROM/TO entry empties the active plan, so a second call in one test starts afresh,
        // and the points must be pushed after RSK1, not before.
        press({McduKey::INIT});
        enter("LFPG/LFMN");
        press({McduKey::RSK1});
        for (std::size_t i = 0; i < idents.size(); ++i)
            s.ActiveFpln.push_back(fpln::newPoint(idents[i], 45 + i * 0.1L, 5));
        press({McduKey::FPLN});
        // Set after the FPLN key, which places the top itself and would overwrite it.
        s.ActiveFplnCursor.firstLine = -1;
    }
    std::vector<std::string> idents() const
    {
        std::vector<std::string> r;
        for (const auto& e : s.ActiveFpln)
            r.push_back(e.Ident);
        return r;
    }
};

// LSK3 is element 1, past the end of an empty plan, so the text stays for another try. LSK2 is
// element 0, equal to the size, and appends.
TEST_F(FplnPage, AFixTypedOnAnEmptyPlanBecomesItsFirstElementAndTheTripGrows)
{
    planThrough({});
    const std::int32_t direct = s.ActiveInitB.TripDistance;
    enter("ABADO");
    press({McduKey::LSK3}); // nothing before the first element from this line
    EXPECT_TRUE(s.ActiveFpln.empty());
    EXPECT_EQ(s.Scratchpad, "ABADO");

    press({McduKey::LSK2});
    ASSERT_EQ(idents(), std::vector<std::string>{"ABADO"});
    EXPECT_NEAR(static_cast<double>(s.ActiveFpln[0].Lat), 45.655833, 1e-6);
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 0);
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_GT(s.ActiveInitB.TripDistance, direct);
}

TEST_F(FplnPage, LineKeysAppendOrInsertBeforeTheirElement)
{
    planThrough({"P1", "P2"});
    s.Scratchpad = "ABADO";
    press({McduKey::LSK3}); // before element 1
    EXPECT_EQ(idents(), (std::vector<std::string>{"P1", "ABADO", "P2"}));
    EXPECT_EQ(s.ActiveFpln[1].Overfly, false);
    s.Scratchpad = "ABADO";
    press({McduKey::LSK5}); // line 5 is element 3: the end
    EXPECT_EQ(idents(), (std::vector<std::string>{"P1", "ABADO", "P2", "ABADO"}));
    EXPECT_EQ(s.ActiveFplnCursor.firstLine, 0);
    // Line 2 holds the TO element after the F-PLN key: nothing goes there.
    planThrough({"P1", "P2", "P3"});
    // TO is element 1 and the top is element 0, so LSK2 is the TO element. The entry is refused
    // without a message.
    s.ActiveFplnCursor = {0, 1, 0};
    s.Scratchpad = "ABADO";
    press({McduKey::LSK2});
    EXPECT_EQ(idents(), (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(s.Scratchpad, "ABADO");
}

// The fix does not enter the plan at once: the insertion index, 1 for LSK3, waits in the state
// while DUPLICATE is shown, and the line key pressed there picks the match.
TEST_F(FplnPage, AnIdentWithSeveralMatchesOpensDuplicateAndTheChoiceIsInserted)
{
    planThrough({"P1", "P2", "P3", "P4"});
    enter("AKOPA");
    press({McduKey::LSK3});
    EXPECT_EQ(s.McduPage, fpln::page::Duplicate);
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_TRUE(s.DuplicateInsertBefore);
    EXPECT_EQ(s.DuplicateInsertIndex, 1);
    ASSERT_EQ(fmgs.navdb.IdentMatches.size(), 2u);

    press({McduKey::LSK3, McduKey::LSK4}); // no third or fourth match
    EXPECT_EQ(s.McduPage, fpln::page::Duplicate);
    const long double lon = fmgs.navdb.IdentMatches[1].lon;
    press({McduKey::LSK2});
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);
    EXPECT_EQ(idents(), (std::vector<std::string>{"P1", "AKOPA", "P2", "P3", "P4"}));
    EXPECT_EQ(s.ActiveFpln[1].Lon, lon);
    EXPECT_EQ(s.ActiveFplnCursor.firstLine, -1);
}

// The state that DUPLICATE works from is set by hand, to try a discontinuity and a top of 0. AKOPA
// goes in at index 1 with the discontinuity right behind it, two elements from one key.
TEST_F(FplnPage, DuplicateChoiceWithADiscontinuityAndThePageTopFollowingTheEnd)
{
    planThrough({"P1", "P2", "P3"});
    fmgs.navdb.IdentMatches = {{"AKOPA", "FIX", 41.6L, 1.7L, "", 0},
                               {"AKOPA", "FIX", 41.7L, -1.8L, "", 0}};
    s.McduPage = fpln::page::Duplicate;
    s.ActiveFplnCursor.firstLine = 0;
    s.DuplicateInsertBefore = true;
    s.DuplicateInsertIndex = 1;
    s.DuplicateAddDiscontinuity = true;
    press({McduKey::LSK1});
    EXPECT_EQ(idents(), (std::vector<std::string>{
                            "P1", "AKOPA", std::string(plan::DiscontinuityIdent), "P2", "P3"}));
    EXPECT_EQ(s.ActiveFplnCursor.firstLine, 1); // five elements from top 0

    s.McduPage = fpln::page::Duplicate;
    press({McduKey::LSK6});
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);
    EXPECT_EQ(s.ActiveFpln.size(), 5u);
}

// N4530.0 is 45 degrees 30.0 minutes, 45 + 30/60 = 45.5, and E00512.5 is 5 + 12.5/60 = 5.208333.
// The numbering runs on across both kinds of waypoint, hence LL01 and then PBD02.
TEST_F(FplnPage, PilotWaypointsFromCoordinatesAndFromAPlaceBearingDistance)
{
    planThrough({"P1", "P2"});
    enter("N4530.0/E00512.5");
    press({McduKey::LSK3});
    ASSERT_EQ(idents(), (std::vector<std::string>{"P1", "LL01", "P2"}));
    EXPECT_NEAR(static_cast<double>(s.ActiveFpln[1].Lat), 45.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(s.ActiveFpln[1].Lon), 5.208333, 1e-6);
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 0);

    enter("NIZ/090/10");
    press({McduKey::LSK5}); // line 5 is element 3, the end
    ASSERT_EQ(s.ActiveFpln.size(), 4u);
    EXPECT_EQ(s.ActiveFpln[3].Ident, "PBD02");
    // Bearing 090 runs east, so the latitude hardly changes and the longitude grows.
    EXPECT_NEAR(static_cast<double>(s.ActiveFpln[3].Lat), 43.77, 0.01);
    EXPECT_GT(s.ActiveFpln[3].Lon, 7.254389L);
    ASSERT_EQ(s.PilotWaypoints.size(), 2u);

    // Found by name afterwards.
    enter("LL01");
    press({McduKey::LSK4}); // element 3, as the page now starts at element 0
    EXPECT_EQ(s.ActiveFpln[3].Ident, "LL01");
    EXPECT_EQ(s.PilotWaypoints.size(), 2u);
}

// Here a message replaces the typed text, unlike a key beside a line that takes no entry, which
// leaves the text in place.
TEST_F(FplnPage, AnEntryThatIsNeitherAnIdentNorAPositionIsNotAllowed)
{
    planThrough({"P1", "P2"});
    enter("QQQQQ");
    press({McduKey::LSK3});
    EXPECT_EQ(s.Scratchpad, "NOT ALLOWED");
    EXPECT_EQ(s.ActiveFpln.size(), 2u);
    EXPECT_TRUE(s.PilotWaypoints.empty());
}

// CLR on an empty scratchpad turns the next line key into a deletion, and a deletion that works
// uses it up, so CLR is typed again before the next one.
TEST_F(FplnPage, ClrDeletesAPointAndADiscontinuity)
{
    planThrough({"P1", "P2", "P3"});
    s.ActiveFpln.insert(s.ActiveFpln.begin() + 2, fpln::newDiscontinuity());
    type({Clr});
    press({McduKey::LSK4}); // element 2, the discontinuity
    EXPECT_EQ(idents(), (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(s.Scratchpad, "");
    type({Clr});
    press({McduKey::LSK2});
    EXPECT_EQ(idents(), (std::vector<std::string>{"P2", "P3"}));
    type({Clr});
    press({McduKey::LSK5}); // no element there
    EXPECT_EQ(s.ActiveFpln.size(), 2u);
}

// InsertHolds turns the single FIX into entry fix, hold leg and exit fix. From top -1, LSK2 is P1,
// LSK3 the entry fix, LSK4 the hold leg and LSK5 the exit fix.
class FplnHold : public FplnPage
{
protected:
    // P1, FIX (hold entry), HOLD R, FIX (exit), P3 with the hold in the list.
    FplnHold()
    {
        planThrough({"P1", "FIX", "P3"});
        plan::THold hold;
        hold.Turn = "R";
        hold.FixIdent = "FIX";
        const std::int32_t at = 1;
        // EXPECT, because ASSERT returns from the function it stands in, which does not compile in
        // a constructor.
        EXPECT_TRUE(model::InsertHolds(s.ActiveFpln, s.ActiveHolds, {&at, 1}, {&hold, 1}));
    }
};

TEST_F(FplnHold, ClrBesideTheHoldLegLeavesTheExitFixAsAPlainPoint)
{
    ASSERT_EQ(s.ActiveFpln[2].Ident, "HOLD R");
    type({Clr});
    press({McduKey::LSK5}); // the exit fix
    EXPECT_EQ(s.Scratchpad, "NOT ALLOWED");
    EXPECT_EQ(s.ActiveFpln.size(), 5u);

    // The first CLR removes the NOT ALLOWED message, and the second arms the deletion.
    type({Clr, Clr});
    press({McduKey::LSK4}); // the hold leg
    ASSERT_EQ(s.ActiveFpln.size(), 3u);
    EXPECT_EQ(s.ActiveFpln[1].Ident.substr(0, 3), "FIX");
    EXPECT_FALSE(s.ActiveFpln[1].HoldEntry);
    EXPECT_FALSE(s.ActiveFpln[1].HoldExit);
    EXPECT_TRUE(s.ActiveHolds.empty());
}

// Deleting the entry fix takes the hold leg and the list entry with it and leaves the exit fix as
// a plain point, so five elements become three.
TEST_F(FplnHold, ClrBesideTheHoldFixOrAnOrphanedExit)
{
    type({Clr});
    press({McduKey::LSK3}); // the hold fix
    ASSERT_EQ(s.ActiveFpln.size(), 3u);
    EXPECT_FALSE(s.ActiveFpln[1].HoldExit);
    EXPECT_TRUE(s.ActiveHolds.empty());

    // A hold fix whose leg is gone is a plain point; so is an exit fix.
    s.ActiveFpln[0].HoldEntry = true;
    // No leg stands between the two flagged points, so the exit flag does not block the deletion
    // as it does beside a real hold.
    s.ActiveFpln[1].HoldExit = true;
    type({Clr});
    press({McduKey::LSK3});
    EXPECT_EQ(s.ActiveFpln.size(), 2u);
    type({Clr});
    press({McduKey::LSK2});
    EXPECT_EQ(s.ActiveFpln.size(), 1u);
}

// RSK4 from top -1 is element 2, the hold leg. With the leg as TO the key moves TO on to the exit
// fix, and from there it moves TO back.
TEST_F(FplnHold, RightKeyBesideTheHoldLegStepsOutOfAndBackIntoTheHold)
{
    s.ActiveFplnCursor.toIndex = 2;
    press({McduKey::RSK4});
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 3);
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);
    press({McduKey::RSK4});
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 2);
    press({McduKey::RSK5}); // the exit fix: VERT REV
    EXPECT_EQ(s.McduPage, fpln::page::VertRev);
    EXPECT_EQ(s.RevisedIndex, 3);
}

// DELTA arms the overfly change, and the arming survives a key that changes nothing, as LSK1 does
// on element 0. LSK3 then sets the flag on element 2 and disarms.
TEST_F(FplnPage, EmptyScratchpadOpensLatRevOrTogglesOverflyAfterTheActiveLeg)
{
    planThrough({"P1", "P2", "P3", "P4"});
    press({McduKey::FPLN}); // top = TO - 1 = -1
    s.ActiveFplnCursor = {0, 1, 0};
    press({McduKey::DELTA, McduKey::LSK1}); // the FROM point: nothing
    EXPECT_TRUE(fpln::overflyShown(fmgs));
    EXPECT_FALSE(s.ActiveFpln[0].Overfly);
    press({McduKey::LSK3});
    EXPECT_TRUE(s.ActiveFpln[2].Overfly);
    EXPECT_FALSE(fpln::overflyShown(fmgs));
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);

    press({McduKey::LSK2}); // the TO element, in flight
    EXPECT_EQ(s.McduPage, fpln::page::Fpln);
    // This flag is the sole difference between the two LSK2 presses: with it set, the TO element
    // opens LAT REV.
    ctx.aircraft.LocApprArmInhibit = true;
    press({McduKey::LSK2});
    EXPECT_EQ(s.McduPage, fpln::page::LatRev);
    EXPECT_EQ(s.RevisedIndex, 1);
}

TEST_F(FplnPage, TheSecondaryPageEditsTheSecondaryPlan)
{
    s.McduPage = fpln::page::SecFpln;
    s.EditingSecondary = true;
    s.SecondaryFplnCursor = {0, 0, -1};
    enter("ABADO");
    press({McduKey::LSK2});
    ASSERT_EQ(s.SecondaryFpln.size(), 1u);
    EXPECT_TRUE(s.ActiveFpln.empty());
    // On the ground LSK2 flips the overfly of the TO element here, and opens
    // no LAT REV.
    s.SecondaryFplnCursor.firstLine = -1;
    ctx.aircraft.LocApprArmInhibit = true;
    press({McduKey::LSK2});
    EXPECT_EQ(s.McduPage, fpln::page::SecFpln);
    press({McduKey::DELTA, McduKey::LSK2});
    EXPECT_TRUE(s.SecondaryFpln[0].Overfly);
}

TEST_F(FplnPage, OriginAndDestinationLinesOpenTheirRevisions)
{
    planThrough({"P1"});
    enter("X");
    press({McduKey::LSK1});
    EXPECT_EQ(s.McduPage, fpln::page::LatRevDep);
    EXPECT_EQ(s.Scratchpad, "X");
    s.McduPage = fpln::page::Fpln;
    press({McduKey::LSK6});
    EXPECT_EQ(s.McduPage, fpln::page::LatRevArr);
}

} // namespace
