/*
 * Checks that a flight plan and its hold list stay in step. InsertHolds turns a plan element into
 * a fix, a leg and an exit, appends the hold to the list and ties both by HoldIndex. ActualizeHold
 * later rebuilds the list in plan order and refreshes HoldIndex and PlanIndex. The tests build
 * small plans, edit them directly, run ActualizeHold and compare short strings, so a wrong order
 * or index shows in the failure text.
 */
#include "common/plan/kinds.h"
#include "server/model/fmgs.h"
#include "server/model/hold_list.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using model::ActualizeHold;
using model::InsertHolds;
using plan::TFPLN;
using plan::THold;

namespace {

TFPLN point(const std::string& ident, long double lat = 0, long double lon = 0)
{
    TFPLN e;
    e.Ident = ident;
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

// Element i lies at latitude 45 + i and longitude 5 + i, so P3 is at 48, 8. Distinct places let a
// test tell which element a copy came from.
std::vector<TFPLN> planOf(const std::vector<std::string>& idents)
{
    std::vector<TFPLN> plan;
    for (std::size_t i = 0; i < idents.size(); ++i)
        plan.push_back(point(idents[i], 45.0L + i, 5.0L + i));
    return plan;
}

// FixIdent and PlanIndex stay at their defaults: InsertHolds takes the fix name from the plan, and
// ActualizeHold sets the index.
THold hold(const char* turn, std::int32_t inbound)
{
    THold h;
    h.Turn = turn;
    h.InboundCourse = inbound;
    h.LegIsTime = true;
    h.LegTime = 1;
    return h;
}

std::vector<std::string> identsOf(const std::vector<TFPLN>& plan)
{
    std::vector<std::string> out;
    for (const auto& e : plan)
        out.push_back(e.Ident);
    return out;
}

// Holds as "FixIdent/inbound@PlanIndex".
std::vector<std::string> describe(const std::vector<THold>& holds)
{
    std::vector<std::string> out;
    for (const auto& h : holds)
        out.push_back(h.FixIdent + "/" + std::to_string(h.InboundCourse) + "@" +
                      std::to_string(h.PlanIndex));
    return out;
}

// Every hold fix and its leg name the hold whose PlanIndex is the fix.
void expectConsistent(const std::vector<TFPLN>& plan, const std::vector<THold>& holds)
{
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!plan[i].HoldEntry) continue;
        const auto idx = plan[i].HoldIndex;
        // The range checks must pass before holds is indexed with idx. A failed ASSERT leaves only
        // this helper, and the calling test runs on.
        ASSERT_GE(idx, 0) << "element " << i;
        ASSERT_LT(static_cast<std::size_t>(idx), holds.size()) << "element " << i;
        EXPECT_EQ(holds[idx].PlanIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(holds[idx].FixIdent, plan[i].Ident);
        ASSERT_LT(i + 1, plan.size());
        EXPECT_EQ(plan[i + 1].HoldIndex, idx) << "leg after element " << i;
    }
}

} // namespace

TEST(InsertHolds, TwoPatternsGrowThePlanByTriples)
{
    auto plan = planOf({"P0", "P1", "P2", "P3", "P4", "P5", "P6"});
    plan[3].Overfly = true;
    plan[3].AltCstr = 5000;
    plan[3].AltCstrKind = "MIN";
    plan[3].SpeedCstr = 220;
    std::vector<THold> holds{hold("L", 10)}; // one hold already listed
    // An entry already in the list shifts the new ones: they must get indices 1 and 2, and this
    // one must stay untouched.
    holds[0].FixIdent = "XX";

    // Both positions count in the plan before insertion. The first triple adds two elements, so P5
    // moves from 5 to 7 and the plan grows from 7 elements to 11.
    const std::vector<std::int32_t> positions{3, 5};
    const std::vector<THold> added{hold("R", 270), hold("L", 90)};
    ASSERT_TRUE(InsertHolds(plan, holds, positions, added));

    EXPECT_EQ(identsOf(plan), (std::vector<std::string>{"P0", "P1", "P2", "P3", "HOLD R", "P3 ",
                                                        "P4", "P5", "HOLD L", "P5 ", "P6"}));
    // PlanIndex is still 0 in each entry, because only ActualizeHold works it out.
    EXPECT_EQ(describe(holds), (std::vector<std::string>{"XX/10@0", "P3/270@0", "P5/90@0"}));

    const TFPLN& fix = plan[3];
    const TFPLN& leg = plan[4];
    const TFPLN& exit = plan[5];
    EXPECT_TRUE(fix.HoldEntry);
    EXPECT_FALSE(fix.Overfly);
    EXPECT_EQ(fix.HoldIndex, 1);
    // The leg and the exit are copies of the fix taken before it became a hold fix.
    for (const TFPLN* copy : {&leg, &exit}) {
        EXPECT_EQ(copy->Lat, fix.Lat);
        EXPECT_EQ(copy->Lon, fix.Lon);
        EXPECT_EQ(copy->AltCstr, 5000);
        EXPECT_EQ(copy->AltCstrKind, "MIN");
        EXPECT_EQ(copy->SpeedCstr, 220);
        EXPECT_FALSE(copy->Overfly);
        EXPECT_FALSE(copy->HoldEntry);
    }
    EXPECT_EQ(leg.HoldIndex, 1);
    EXPECT_FALSE(leg.HoldExit);
    EXPECT_TRUE(exit.HoldExit);
    EXPECT_EQ(plan[7].HoldIndex, 2);
    EXPECT_EQ(plan[8].HoldIndex, 2);
}

TEST(InsertHolds, BadPositionsChangeNothing)
{
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> positions;
        std::size_t holdCount;
    };
    // The plan has three elements, so 0 to 2 are valid. In the descending and repeated cases the
    // first position is good by itself, so a failure at the second must leave no trace of the
    // first.
    const Case cases[] = {
        {"more holds than positions", {1}, 2},
        {"past the end", {3}, 1},
        {"negative", {-1}, 1},
        {"descending", {2, 1}, 2},
        {"repeated", {1, 1}, 2},
    };
    for (const auto& c : cases) {
        auto plan = planOf({"A", "B", "C"});
        std::vector<THold> holds;
        const std::vector<THold> added(c.holdCount, hold("R", 180));
        EXPECT_FALSE(InsertHolds(plan, holds, c.positions, added)) << c.what;
        EXPECT_EQ(identsOf(plan), (std::vector<std::string>{"A", "B", "C"})) << c.what;
        EXPECT_TRUE(holds.empty()) << c.what;
    }
}

TEST(ActualizeHold, RebuildsInPlanOrderWithOneHoldPerFixAndIsStable)
{
    // A twice (a procedure hold and a later one at the same fix) and C, the
    // holds listed out of plan order.
    auto plan = planOf({"A", "B", "C", "A", "D"});
    std::vector<THold> holds;
    // The later A becomes hold 0, and the next call adds the first A and C as 1 and 2. The list
    // then runs 270, 90, 180, while the plan runs 90, 180, 270.
    ASSERT_TRUE(
        InsertHolds(plan, holds, std::vector<std::int32_t>{3}, std::vector<THold>{hold("L", 270)}));
    ASSERT_TRUE(InsertHolds(plan, holds, std::vector<std::int32_t>{0, 2},
                            std::vector<THold>{hold("R", 90), hold("R", 180)}));
    EXPECT_EQ(identsOf(plan), (std::vector<std::string>{"A", "HOLD R", "A ", "B", "C", "HOLD R",
                                                        "C ", "A", "HOLD L", "A ", "D"}));

    ActualizeHold(plan, holds);

    // The two A fixes share an ident, so only HoldIndex tells their holds apart: element 0 keeps
    // course 90 and element 7 keeps 270.
    const std::vector<std::string> expected{"A/90@0", "C/180@4", "A/270@7"};
    EXPECT_EQ(describe(holds), expected);
    expectConsistent(plan, holds);

    // Each pass reads the indices the previous one wrote, so a drift in the renumbering would show
    // here.
    for (int pass = 0; pass < 5; ++pass)
        ActualizeHold(plan, holds);
    EXPECT_EQ(describe(holds), expected);
    expectConsistent(plan, holds);
}

TEST(ActualizeHold, DeletingElementsReindexesAndDropsOrphanHolds)
{
    auto plan = planOf({"A", "B", "C", "D"});
    std::vector<THold> holds;
    ASSERT_TRUE(InsertHolds(plan, holds, std::vector<std::int32_t>{1, 3},
                            std::vector<THold>{hold("R", 10), hold("L", 20)}));
    ActualizeHold(plan, holds);
    ASSERT_EQ(describe(holds), (std::vector<std::string>{"B/10@1", "D/20@5"}));

    plan.erase(plan.begin()); // A
    ActualizeHold(plan, holds);
    EXPECT_EQ(describe(holds), (std::vector<std::string>{"B/10@0", "D/20@4"}));
    expectConsistent(plan, holds);

    // Removing fix, leg and exit leaves B's hold without a fix. It is dropped, and D's hold moves
    // from list index 1 to 0, which both D and its leg must follow.
    plan.erase(plan.begin(), plan.begin() + 3); // B's pattern
    ActualizeHold(plan, holds);
    EXPECT_EQ(describe(holds), (std::vector<std::string>{"D/20@1"}));
    expectConsistent(plan, holds);
    EXPECT_EQ(plan[1].HoldIndex, 0);
    EXPECT_EQ(plan[2].HoldIndex, 0); // the leg follows its fix
}

TEST(ActualizeHold, ClearedFixIsSkipped)
{
    auto plan = planOf({"A", "B", "C"});
    std::vector<THold> holds;
    ASSERT_TRUE(InsertHolds(plan, holds, std::vector<std::int32_t>{0, 2},
                            std::vector<THold>{hold("R", 10), hold("R", 20)}));
    // Only the index is cleared; the ident A still matches a listed hold. The search by ident must
    // not revive it, so A's hold is dropped and C's becomes index 0.
    plan[0].HoldIndex = plan::Unset;

    ActualizeHold(plan, holds);

    EXPECT_EQ(describe(holds), (std::vector<std::string>{"C/20@4"}));
    EXPECT_EQ(plan[0].HoldIndex, plan::Unset);
    EXPECT_EQ(plan[4].HoldIndex, 0);
}

TEST(ActualizeHold, StaleIndexFallsBackToFirstFreeHoldOfTheIdent)
{
    auto plan = planOf({"A", "B"});
    std::vector<THold> holds;
    ASSERT_TRUE(InsertHolds(plan, holds, std::vector<std::int32_t>{0, 1},
                            std::vector<THold>{hold("R", 10), hold("L", 20)}));
    // The ident guards the index: hold 1 belongs to B, so A must take its own hold with course 10
    // and leave 20 for B.
    plan[0].HoldIndex = 1; // names B's hold, as after a foreign edit

    ActualizeHold(plan, holds);

    EXPECT_EQ(describe(holds), (std::vector<std::string>{"A/10@0", "B/20@3"}));
    expectConsistent(plan, holds);
}

TEST(ActualizeHold, EmptyPlanEmptiesTheList)
{
    std::vector<TFPLN> plan;
    std::vector<THold> holds{hold("R", 10)};
    ActualizeHold(plan, holds);
    EXPECT_TRUE(holds.empty());
}

TEST(ActualizeHold, WorksOnThePlanBeingEdited)
{
    model::Fmgs fmgs;
    auto& s = fmgs.fpln;
    s.ActiveFpln = planOf({"A"});
    s.ActiveHolds = {hold("R", 10)}; // orphan: A is no hold fix
    s.SecondaryFpln = planOf({"X", "Y"});
    s.EditingSecondary = true;
    // This overload picks the plan by EditingSecondary. Y becomes a hold fix at 1 and slides to 0
    // once X is erased.
    ASSERT_TRUE(InsertHolds(s, std::vector<std::int32_t>{1}, std::vector<THold>{hold("L", 30)}));
    s.SecondaryFpln.erase(s.SecondaryFpln.begin());

    ActualizeHold(s);

    EXPECT_EQ(describe(s.SecondaryHolds), (std::vector<std::string>{"Y/30@0"}));
    EXPECT_EQ(s.ActiveHolds.size(), 1u);
    EXPECT_EQ(identsOf(s.ActiveFpln), (std::vector<std::string>{"A"}));

    // The orphan in the active list goes only now, because a call touches just the plan being
    // edited.
    s.EditingSecondary = false;
    ActualizeHold(s);
    EXPECT_TRUE(s.ActiveHolds.empty());
}
