// Fuel pumps, engine feed and the crossfeed valve.

#include "clients/overhead/fuel.h"
#include "platform/timing/manual_clock.h"

#include <functional>
#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

namespace {

// Gives each tank far more than the 500 kg and 100 kg limits tried below, so a pump stops for lack
// of fuel just where a test lowers a tank itself. Pump switches and the crossfeed keep their
// defaults, which are off and shut.
OverheadState tanksFull()
{
    OverheadState s;
    s.CtrTankKg = 2000;
    s.LeftMainKg = s.RightMainKg = 3000;
    s.LeftAuxKg = s.RightAuxKg = 300;
    return s;
}

// One state to build and the feed codes it must give. The set function works on a fresh
// tanksFull(), so a row states just what differs from full tanks with the pumps off. std::function
// lets lambdas with and without captures share one array.
struct FeedCase
{
    const char* name;
    std::function<void(OverheadState&)> set;
    std::int32_t eng1, eng2;
};

} // namespace

// The 500 kg limit is inclusive: 499 keeps both pumps still with their buttons in, 500 runs them.
// Each pump still needs its own button in AUTO, as switching pump 2 off stops that one alone.
TEST(Fuel, AutoCentrePumpsRunFrom500Kg)
{
    OverheadState s = tanksFull();
    s.FuelModeAuto = true;
    s.CtrPump1Sw = s.CtrPump2Sw = true;
    s.CtrTankKg = 499;
    runFuelPumps(s);
    EXPECT_FALSE(s.CtrPump1Run || s.CtrPump2Run);
    s.CtrTankKg = 500;
    runFuelPumps(s);
    EXPECT_TRUE(s.CtrPump1Run && s.CtrPump2Run);
    s.CtrPump2Sw = false;
    runFuelPumps(s);
    EXPECT_TRUE(s.CtrPump1Run);
    EXPECT_FALSE(s.CtrPump2Run);
    // MAN follows the push-buttons while the tanks hold more than 100 kg.
    s.FuelModeAuto = false;
    s.CtrTankKg = 101;
    runFuelPumps(s);
    EXPECT_TRUE(s.CtrPump1Run);
    // Exactly 100 kg already stops the pump, so this limit is exclusive, unlike the one in AUTO.
    s.CtrTankKg = 100;
    runFuelPumps(s);
    EXPECT_FALSE(s.CtrPump1Run);
}

// The rows give 19 and 20 for the left and right main tanks, 4 and 5 for the left and right
// auxiliary tanks, 6 for the centre tank and 0 for no feed. With the crossfeed open an engine
// whose own side delivers nothing takes the other side's code.
TEST(Fuel, FeedCodesForEachPumpAndCrossfeedCase)
{
    const auto allWingPumps = [](OverheadState& s) {
        s.LtkPump1Sw = s.LtkPump2Sw = s.RtkPump1Sw = s.RtkPump2Sw = true;
    };
    const FeedCase cases[] = {
        {"all pumps off", [](OverheadState&) {}, 0, 0},
        {"wing pumps", allWingPumps, 19, 20},
        {"wing pumps, main tanks empty",
         [&](OverheadState& s) {
             allWingPumps(s);
             // 10 kg counts as empty for the feed although it is not zero. The auxiliary tanks
             // still hold 300 kg, so the codes fall from 19 and 20 to 4 and 5.
             s.LeftMainKg = s.RightMainKg = 10;
         },
         4, 5},
        {"centre pumps and wing pumps: the centre feeds",
         [&](OverheadState& s) {
             allWingPumps(s);
             s.CtrPump1Sw = s.CtrPump2Sw = true;
         },
         6, 6},
        {"centre pump 1 only",
         [&](OverheadState& s) {
             allWingPumps(s);
             s.CtrPump1Sw = true;
         },
         6, 20},
        {"centre pumps with 100 kg left deliver nothing: the wing pumps feed",
         [&](OverheadState& s) {
             allWingPumps(s);
             s.CtrPump1Sw = s.CtrPump2Sw = true;
             s.CtrTankKg = 100;
         },
         19, 20},
        {"crossfeed open, centre pump 2 feeds both",
         [](OverheadState& s) {
             s.FuelXfeedOpen = true;
             s.CtrPump2Sw = true;
         },
         6, 6},
        {"crossfeed open, left pumps feed both",
         [](OverheadState& s) {
             s.FuelXfeedOpen = true;
             s.LtkPump1Sw = true;
         },
         19, 19},
        {"crossfeed open, left and right pumps",
         [&](OverheadState& s) {
             s.FuelXfeedOpen = true;
             allWingPumps(s);
         },
         19, 20},
        {"crossfeed open, right main empty: right auxiliary",
         [&](OverheadState& s) {
             s.FuelXfeedOpen = true;
             allWingPumps(s);
             s.RightMainKg = 0;
         },
         19, 5},
        {"crossfeed open, left pump 2 with empty left tanks: the right side feeds",
         [](OverheadState& s) {
             s.FuelXfeedOpen = true;
             s.LtkPump2Sw = true;
             s.LeftMainKg = s.LeftAuxKg = 0;
             s.RtkPump2Sw = true;
         },
         20, 20},
        {"crossfeed open, right pumps only, right main empty",
         [](OverheadState& s) {
             s.FuelXfeedOpen = true;
             s.RtkPump1Sw = true;
             s.RightMainKg = 0;
         },
         5, 5},
        {"crossfeed open, nothing can feed",
         [](OverheadState& s) {
             s.FuelXfeedOpen = true;
             s.RtkPump2Sw = true;
             s.RightMainKg = s.RightAuxKg = 0;
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverheadState s = tanksFull();
        c.set(s);
        // The switches set by the row take effect through the Run flags, so the pumps are worked
        // out before the feed is read.
        runFuelPumps(s);
        const EngineFeed f = engineFeed(s);
        EXPECT_EQ(f.eng1, c.eng1);
        EXPECT_EQ(f.eng2, c.eng2);
        // The expected APU starvation follows engine 1's code, not engine 2's.
        EXPECT_EQ(f.apuStarved, c.eng1 == 0);
    }
}

TEST(Fuel, CentrePumpsStopTheWingPumpsOfTheirSide)
{
    OverheadState s = tanksFull();
    s.LtkPump1Sw = s.LtkPump2Sw = s.RtkPump1Sw = s.RtkPump2Sw = true;
    s.CtrPump2Sw = true;
    runFuelPumps(s);
    EXPECT_TRUE(s.LtkPump1Run && s.LtkPump2Run);
    EXPECT_FALSE(s.RtkPump1Run || s.RtkPump2Run);
    s.FuelXfeedOpen = true; // centre pump 2 now feeds the left side too
    runFuelPumps(s);
    EXPECT_FALSE(s.LtkPump1Run || s.LtkPump2Run);
}

TEST(Fuel, CrossfeedValveFollowsThePushButtonAfterTwoPeriods)
{
    timing::ManualClock clock;
    OverheadState s;
    FuelXfeedValve valve(clock, s);
    EXPECT_FALSE(valve.timer().enabled());

    valve.click();
    EXPECT_TRUE(s.FuelXfeedSw);
    // Events come every 500 ms: the first puts the valve in transit, the second moves it and stops
    // the timer. Stopping at 499 ms shows that the click alone changes nothing but the switch.
    clock.advance(499ms);
    EXPECT_FALSE(s.XfeedInTransit);
    clock.advance(1ms);
    EXPECT_TRUE(s.XfeedInTransit);
    EXPECT_FALSE(s.FuelXfeedOpen);
    clock.advance(500ms);
    EXPECT_TRUE(s.FuelXfeedOpen);
    EXPECT_FALSE(s.XfeedInTransit);
    EXPECT_FALSE(valve.timer().enabled());

    // Closing, then pressed back in halfway: the travel is not restarted and
    // the valve stays open.
    valve.click();
    clock.advance(500ms);
    EXPECT_TRUE(s.XfeedInTransit);
    clock.advance(200ms);
    valve.click();
    EXPECT_TRUE(s.FuelXfeedSw);
    // 500 + 200 + 300 ms makes 1000 ms, the second event of the first click's count. Switch and
    // valve are both open by then, so the event leaves the transit flag and the timer on.
    clock.advance(300ms); // the event of the first click's count: they agree
    EXPECT_TRUE(s.FuelXfeedOpen);
    EXPECT_TRUE(s.XfeedInTransit);
    EXPECT_TRUE(valve.timer().enabled());

    // A click while closed and in transit restarts the count.
    OverheadState t;
    // The first valve's timer is still running on the same clock, but it works on s, so a separate
    // state keeps the two apart.
    FuelXfeedValve other(clock, t);
    other.click();
    clock.advance(500ms);
    ASSERT_TRUE(t.XfeedInTransit);
    clock.advance(300ms);
    other.click(); // out again: the count starts anew
    other.click(); // and in: Sw true, valve closed, so restarted again
    // The clicks came at 800 ms, so the old count would have opened the valve at 1000 ms, 200 ms
    // later. Being shut after 499 ms more proves the restart, and as the valve is already in
    // transit one full period opens it.
    clock.advance(499ms);
    EXPECT_FALSE(t.FuelXfeedOpen);
    clock.advance(1ms);
    EXPECT_TRUE(t.FuelXfeedOpen);
}
