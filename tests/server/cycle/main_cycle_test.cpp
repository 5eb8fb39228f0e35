// The main cycle's navigation upkeep, run through whole passes of the main cycle.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/main_cycle.h"
#include "server/model/hold_list.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Driver : public ::testing::Test
{
protected:
    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    cycle::MainCycle cycle{fmgs, link, clock};
};

TEST_F(Driver, PositionIsConvertedFromTheRawValuesEachPass)
{
    cycle.pass();
    EXPECT_EQ(fmgs.cycle.AircraftLat, 0);
    EXPECT_EQ(fmgs.cycle.AircraftLon, 0);

    // The raw values as the input/output pass leaves them for 49.0097 N 2.5479 E.
    fmgs.core.RawLatitude = 49.0097L * 65536 * 65536;
    fmgs.core.RawLongitude = 2.5479L * 65536 * 65536 * 65536 / 360;
    cycle.pass();
    EXPECT_NEAR(static_cast<double>(fmgs.cycle.AircraftLat), 49.0097, 1e-12);
    EXPECT_NEAR(static_cast<double>(fmgs.cycle.AircraftLon), 2.5479, 1e-12);
    EXPECT_EQ(fmgs.core.RawLatitude, 49.0097L * 65536 * 65536); // left as read
}

TEST_F(Driver, MapWorkerStartsEveryThirdPassOnceThePreviousOneIsDone)
{
    std::vector<std::int32_t> runs; // MapRunCounter seen by each launch
    fmgs.hooks.launchNdMapWorker = [&] { runs.push_back(fmgs.ndmap.MapRunCounter); };

    for (int i = 0; i < 2; ++i)
        cycle.pass();
    EXPECT_TRUE(runs.empty());
    cycle.pass();
    EXPECT_EQ(runs, std::vector<std::int32_t>{1});
    EXPECT_EQ(fmgs.ndmap.MapPassCounter, 0);

    // A worker still running holds the launch back; the counter goes on.
    fmgs.ndmap.MapThreadDone = false;
    for (int i = 0; i < 5; ++i)
        cycle.pass();
    EXPECT_EQ(fmgs.ndmap.MapPassCounter, 5);
    fmgs.ndmap.MapThreadDone = true;
    cycle.pass();
    EXPECT_EQ(runs, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(fmgs.ndmap.MapPassCounter, 0);

    // The run number wraps after 15.
    runs.clear();
    for (int i = 0; i < 3 * 15; ++i)
        cycle.pass();
    EXPECT_EQ(runs, (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1}));
}

TEST_F(Driver, NoNdModeNoLaunch)
{
    int launches = 0;
    fmgs.hooks.launchNdMapWorker = [&] { ++launches; };
    fmgs.cycle.NdMode = 0; // the ND block has no branch for it
    for (int i = 0; i < 6; ++i)
        cycle.pass();
    EXPECT_EQ(launches, 0);
    EXPECT_EQ(fmgs.ndmap.MapPassCounter, 0);
}

plan::TFPLN element(const std::string& ident)
{
    plan::TFPLN e;
    e.Ident = ident;
    return e;
}

TEST_F(Driver, NavEngageInhibitIsClearedOffTheRadialElements)
{
    struct Case
    {
        std::vector<std::string> plan;
        std::int32_t toIndex;
        bool cleared;
    };
    const std::vector<Case> cases{
        {{"LFPG", "PPOS", "IN-BND", "ABC", "LFMN"}, 3, false},
        {{"LFPG", "OUT-BND", "MANUAL", "ABC", "LFMN"}, 2, false},
        {{"LFPG", "PPOS", "IN-BND", "ABC", "LFMN"}, 4, true},
        {{"LFPG", "ABC", "DEF"}, 2, true},
        {{"LFPG", "ABC", "DEF"}, 1, false}, // first leg
        {{"LFPG", "ABC", "DEF"}, 0, false},
        {{"LFPG", "ABC"}, 2, false},           // too short a plan
        {{"LFPG", "ABC", "DEF"}, 7, false},    // a cursor past the plan
        {{"LFPG", "ABC", "DEF"}, 3, true},     // the element before is the last one
        {{"LFPG", "ABC", "IN-BND "}, 3, true}, // only the exact idents hold it
    };
    for (const Case& c : cases) {
        fmgs.fpln.ActiveFpln.clear();
        for (const auto& ident : c.plan)
            fmgs.fpln.ActiveFpln.push_back(element(ident));
        fmgs.fpln.ActiveFplnCursor.toIndex = c.toIndex;
        fmgs.fpln.NavEngageInhibit = true;
        cycle.pass();
        EXPECT_EQ(fmgs.fpln.NavEngageInhibit, !c.cleared)
            << c.plan.size() << " elements, to " << c.toIndex;
    }
}

TEST_F(Driver, HoldsAreReindexedEveryPassWhileTheActivePlanHasHolds)
{
    plan::TFPLN fix = element("ABC");
    fix.HoldEntry = true;
    plan::THold hold;
    hold.FixIdent = "ABC";
    fmgs.fpln.ActiveFpln = {element("LFPG"), fix};

    // An empty hold list: nothing runs, the stale index stays.
    fmgs.fpln.ActiveFpln[1].HoldIndex = 5;
    cycle.pass();
    EXPECT_EQ(fmgs.fpln.ActiveFpln[1].HoldIndex, 5);

    fmgs.fpln.ActiveHolds = {hold};
    for (int i = 0; i < 2; ++i) {
        fmgs.fpln.ActiveFpln[1].HoldIndex = 5;
        fmgs.fpln.ActiveHolds[0].PlanIndex = 9;
        cycle.pass();
        EXPECT_EQ(fmgs.fpln.ActiveFpln[1].HoldIndex, 0);
        EXPECT_EQ(fmgs.fpln.ActiveHolds[0].PlanIndex, 1);
    }
}

TEST_F(Driver, ThePassIsTimedOnTheCyclesClockAndAPassOverItsBudgetCounted)
{
    std::chrono::milliseconds spent{0};
    cycle.setFrameSink([&](std::string_view) { clock.advance(spent); });
    spent = std::chrono::milliseconds(1); // the whole budget
    cycle.pass();
    EXPECT_EQ(cycle.lastPassDuration(), std::chrono::milliseconds(1));
    EXPECT_EQ(cycle.overruns(), 0u);
    spent = std::chrono::milliseconds(2); // far within the 50 ms period
    cycle.pass();
    EXPECT_EQ(cycle.lastPassDuration(), std::chrono::milliseconds(2));
    EXPECT_EQ(cycle.overruns(), 1u);
}

} // namespace

TEST(PassLog, ALatePassIsLoggedAtOnceASlowOneOnlyInAMinutesSummary)
{
    using std::chrono::microseconds;
    using std::chrono::seconds;
    cycle::PassLog log;
    microseconds now{0};
    EXPECT_FALSE(log.record(microseconds(900), now)) << "within the budget";

    // Slow passes over ten minutes, one a second, give ten lines.
    int lines = 0;
    std::string last;
    for (int i = 0; i <= 600; ++i) {
        now += seconds(1);
        if (const auto line = log.record(microseconds(1'500 + i), now)) {
            ++lines;
            last = *line;
        }
    }
    EXPECT_EQ(lines, 10);
    EXPECT_EQ(last, "main cycle: 60 passes over 1000 us in the last minute, the slowest 2100 us");

    const auto late = log.record(microseconds(63'000), now + seconds(1));
    ASSERT_TRUE(late);
    EXPECT_EQ(*late, "main cycle pass took 63000 us, late for its 50 ms period");
    EXPECT_EQ(log.slowPasses(), 602u);
}
