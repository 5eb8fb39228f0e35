// Hydraulic systems, PTU, the blue pump and the RAT; the autobrake, brake
// pressure loss and the anti-skid switch.

#include "clients/overhead/brakes.h"
#include "clients/overhead/hydraulics.h"
#include "clients/overhead/overhead_offsets.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

namespace {

// The hydraulics on a hand-driven clock. Pressures move on the 100 ms timer events that
// clock.advance() releases, while hyd.update() works out the PTU state and which blue timer runs.
// A test that changes a switch therefore calls update() before advancing when one of those depends
// on it.
struct HydFixture : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState s;
    Hydraulics hyd{clock, s};
};

} // namespace

// Each event adds 21 psi. After 1 + 141 events the pressure is 142 x 21 = 2982, and the 143rd
// would give 3003 but is held at 3000. The accumulator rises in step with the system, and green
// stays at 0 because nothing powers it.
TEST_F(HydFixture, YellowReachesFullPressureAfter143EventsWithTheAccumulator)
{
    s.Eng2PumpSw = s.Eng2Running = true;
    clock.advance(100ms);
    EXPECT_EQ(s.YellowPsi, 21);
    EXPECT_EQ(s.YellowAccuPsi, 21);
    clock.advance(14100ms);
    EXPECT_EQ(s.YellowPsi, 2982);
    EXPECT_EQ(s.YellowAccuPsi, 2982);
    clock.advance(100ms);
    EXPECT_EQ(s.YellowPsi, 3000);
    EXPECT_EQ(s.YellowAccuPsi, 3000);
    EXPECT_EQ(s.GreenPsi, 0);

    // Pump off: the system bleeds 21 psi an event, the accumulator 1.
    s.Eng2PumpSw = false;
    // Two events: 3000 - 2 x 21 = 2958 for the system and 3000 - 2 = 2998 for the accumulator.
    clock.advance(200ms);
    EXPECT_EQ(s.YellowPsi, 2958);
    EXPECT_EQ(s.YellowAccuPsi, 2998);
}

TEST_F(HydFixture, PtuPowersGreenFromYellow)
{
    s.YellowElecPumpSw = true;
    s.YellowPsi = 3000;
    // The PTU direction is set here, and the timer events then raise green by it. Without this
    // call the events would find the old PTU state.
    hyd.update();
    EXPECT_EQ(s.PtuState, kPtuGreenFromYellow);
    clock.advance(100ms);
    EXPECT_EQ(s.GreenPsi, 21);
    // 300 events, about twice the 143 needed, so green stands at its limit.
    clock.advance(30s);
    EXPECT_EQ(s.GreenPsi, 3000);
    // Within 500 psi it goes on powering green while engine 1 cannot.
    hyd.update();
    EXPECT_EQ(s.PtuState, kPtuGreenFromYellow);
    // Engine 1 can now pressurise green itself, so the PTU has no reason to go on and returns to
    // armed.
    s.Eng1Running = s.Eng1PumpSw = true;
    hyd.update();
    EXPECT_EQ(s.PtuState, kPtuArmed);
    s.PtuSw = false;
    hyd.update();
    EXPECT_EQ(s.PtuState, kPtuOff);
}

// The PTU starts on a difference above 500 psi: 2501 against 2000 starts it, 2500 against 2000
// does not. Once running it does not stop just because the difference has closed; it goes on until
// the side it powers has its own pump again. That keeps it from switching on and off around the
// limit.
TEST(Hydraulics, PtuStates)
{
    const struct
    {
        const char* name;
        double green, yellow;
        std::int32_t before;
        bool eng1Pumping, eng2Pumping;
        std::int32_t after;
    } cases[] = {
        {"yellow far above green", 2000, 2501, kPtuArmed, true, true, kPtuGreenFromYellow},
        {"green far above yellow", 2501, 2000, kPtuArmed, true, true, kPtuYellowFromGreen},
        {"within 500 psi, armed", 2500, 2000, kPtuArmed, true, true, kPtuArmed},
        {"within 500 psi, yellow side still without its pump", 2500, 2000, kPtuYellowFromGreen,
         true, false, kPtuYellowFromGreen},
        {"within 500 psi, yellow side pumping again", 2500, 2000, kPtuYellowFromGreen, true, true,
         kPtuArmed},
        {"yellow empty", 0, 0, kPtuGreenFromYellow, true, true, kPtuArmed},
    };
    for (const auto& c : cases) {
        OverheadState s;
        s.GreenPsi = c.green;
        s.YellowPsi = c.yellow;
        s.PtuState = c.before;
        // Running engine and pump switch are set together, so one column says whether that side
        // can make its own pressure.
        s.Eng1Running = s.Eng1PumpSw = c.eng1Pumping;
        s.Eng2Running = s.Eng2PumpSw = c.eng2Pumping;
        updatePtu(s);
        EXPECT_EQ(s.PtuState, c.after) << c.name;
    }
}

// With the switch on and the bus powered, ground flag 0 runs the pump without an engine and flag 1
// needs an engine. Flag 2 keeps it stopped even with one running. The last two rows take away the
// bus and then the switch under conditions that would otherwise run it.
TEST(Hydraulics, BluePumpRunsOnAcBus1InFlightOrWithAnEngineOnTheGround)
{
    const struct
    {
        bool sw, bus1;
        std::int32_t groundFlag;
        bool engine, runs;
    } cases[] = {
        {true, true, 0, false, true}, {true, true, 1, false, false}, {true, true, 1, true, true},
        {true, true, 2, true, false}, {true, false, 0, true, false}, {false, true, 0, true, false},
    };
    for (const auto& c : cases) {
        OverheadState s;
        s.BluePumpSw = c.sw;
        s.AcBus1Powered = c.bus1;
        s.OnGroundFlag = c.groundFlag;
        s.Eng2Running = c.engine;
        updateBluePump(s);
        EXPECT_EQ(s.BluePumpRun, c.runs) << c.sw << c.bus1 << c.groundFlag << c.engine;
    }
}

// Blue has two timers, and update() changes from the normal one to the emergency one when the RAT
// is out and the pump is not running. Under RAT power the pressure stops at 2500 psi, not 3000.
TEST_F(HydFixture, TheRatPowersBlueTo2500ThenItDecays)
{
    // Before the RAT is out the normal timer runs alone.
    hyd.update();
    EXPECT_TRUE(hyd.blueTimer().enabled());
    EXPECT_FALSE(hyd.blueEmergencyTimer().enabled());

    s.BluePumpSw = false;
    s.RatDeployed = s.RatPowerOn = true;
    hyd.update();
    EXPECT_FALSE(hyd.blueTimer().enabled());
    EXPECT_TRUE(hyd.blueEmergencyTimer().enabled());
    clock.advance(20s);
    EXPECT_EQ(s.BluePsi, 2500);

    s.RatPowerOn = false;
    clock.advance(300ms);
    // Three events of 21 psi each bring it to 2437.
    EXPECT_EQ(s.BluePsi, 2500 - 3 * 21);

    // The pump back on with the RAT out: both timers keep their state.
    s.BluePumpSw = s.AcBus1Powered = true;
    hyd.update();
    EXPECT_FALSE(hyd.blueTimer().enabled());
    EXPECT_TRUE(hyd.blueEmergencyTimer().enabled());
}

namespace {

// An autobrake free to work: green and accumulator pressure are full, the speed is 130 and the
// deceleration of 3 is below what MED aims for, so MED presses harder at each event. A test then
// removes one condition at a time.
struct BrakeFixture : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState s;
    simlink::MemoryLink sim;
    Autobrake autobrake{clock, s, sim};

    BrakeFixture()
    {
        sim.open();
        s.GreenPsi = 3000;
        s.YellowAccuPsi = 3000;
        s.Ias = 130;
        sim.set<double>(kLongitudinalAccelOffset, -3.0);
    }
    // Reads the right brake byte after checking that the left one is equal, so a single
    // expectation on the result covers both sides.
    std::uint8_t brakes() const
    {
        EXPECT_EQ(sim.get<std::uint8_t>(kLeftBrakeOffset),
                  sim.get<std::uint8_t>(kRightBrakeOffset));
        return sim.get<std::uint8_t>(kRightBrakeOffset);
    }
    // The cycle's steps every 55 ms for `span`.
    void ticks(std::chrono::milliseconds span)
    {
        // Steps are whole: a span that is not a multiple of 55 ms is rounded up to the next tick.
        // update() comes before the clock moves, so a timer it starts counts from that moment.
        for (auto t = 0ms; t < span; t += 55ms) {
            autobrake.update();
            clock.advance(55ms);
        }
    }
};

} // namespace

TEST_F(BrakeFixture, MedBrakesTwoSecondsAfterTheSpoilersThenEvery55Ms)
{
    autobrake.pressButton(kAutoBrakeMed);
    EXPECT_EQ(s.AutoBrakeMode, kAutoBrakeMed);
    autobrake.update();
    EXPECT_FALSE(autobrake.timer().enabled());

    s.GroundSpoilersOut = true;
    autobrake.update();
    EXPECT_EQ(autobrake.timer().interval(), 2000);
    // 36 x 55 = 1980 ms. Had a tick restarted the 2000 ms count, the first braking would not come
    // 20 ms later.
    ticks(1980ms); // 36 ticks, the arming never restarts the count
    EXPECT_EQ(brakes(), 0);
    clock.advance(20ms);
    EXPECT_EQ(brakes(), 50);
    EXPECT_EQ(autobrake.timer().interval(), 55);
    // The first event set 50 and changed the interval to 55 ms; three more add 50 each and give
    // 200.
    clock.advance(55ms * 3);
    EXPECT_EQ(brakes(), 200);
    EXPECT_FALSE(s.DecelLight);

    // Decelerating past the target: the brakes ease off, never under 50.
    sim.set<double>(kLongitudinalAccelOffset, -10.0);
    clock.advance(55ms * 4);
    EXPECT_EQ(brakes(), 50);
    EXPECT_TRUE(s.DecelLight);

    // MED again switches it off: the brakes stay as they are.
    autobrake.pressButton(kAutoBrakeMed);
    EXPECT_EQ(s.AutoBrakeMode, kAutoBrakeOff);
    sim.set<double>(kLongitudinalAccelOffset, -1.0);
    // A deceleration of 1 would make an active MED brake harder, so the unchanged 50 shows that
    // the mode is off.
    clock.advance(1s);
    EXPECT_EQ(brakes(), 50);

    // The spoilers retracting stop it.
    s.GroundSpoilersOut = false;
    autobrake.update();
    EXPECT_FALSE(autobrake.timer().enabled());
}

TEST_F(BrakeFixture, MaxAndLoModes)
{
    const struct
    {
        std::int32_t mode;
        std::chrono::milliseconds delay;
        double accel;
        std::uint8_t first;
        bool light;
    } cases[] = {
        {kAutoBrakeMax, 55ms, -8.8, 200, true},
        {kAutoBrakeLo, 4000ms, -2.0, 30, false},
        {kAutoBrakeLo, 4000ms, -5.6, 20, true}, // at the target it eases off to its floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Just the right byte is reset. The left one keeps the previous row's value until the
        // first event, after which brakes() expects both to be equal.
        sim.set<std::uint8_t>(kRightBrakeOffset, 0);
        sim.set<double>(kLongitudinalAccelOffset, c.accel);
        s.GroundSpoilersOut = false;
        // With the spoilers in, this update stops the timer left by the previous row, so the delay
        // of the new mode is counted from its own arming.
        autobrake.update();
        // The mode is set directly because the last two rows are both LO, and pressing the button
        // of the mode already selected would switch it off.
        s.AutoBrakeMode = c.mode;
        s.GroundSpoilersOut = true;
        autobrake.update();
        // Stopping 1 ms short and then adding it pins the first braking to the exact delay of the
        // mode.
        clock.advance(c.delay - 1ms);
        EXPECT_EQ(sim.get<std::uint8_t>(kRightBrakeOffset), 0);
        clock.advance(1ms);
        EXPECT_EQ(brakes(), c.first);
        EXPECT_EQ(s.DecelLight, c.light);
    }
}

// Two separate limits: 1999 psi of green cancels the mode but leaves the brake bytes alone, while
// 199 psi in the accumulator releases the brakes themselves.
TEST_F(BrakeFixture, LowGreenCancelsAndAnEmptyAccumulatorReleasesTheBrakesEveryTick)
{
    s.AutoBrakeMode = kAutoBrakeLo;
    s.GreenPsi = 1999;
    autobrake.update();
    EXPECT_EQ(s.AutoBrakeMode, kAutoBrakeOff);

    sim.set<std::uint8_t>(kLeftBrakeOffset, 150);
    sim.set<std::uint8_t>(kRightBrakeOffset, 150);
    autobrake.update();
    EXPECT_EQ(sim.get<std::uint8_t>(kLeftBrakeOffset), 150); // the accumulator still holds

    s.YellowAccuPsi = 199;
    const int exchanges = sim.exchangeCount();
    for (int tick = 0; tick < 3; ++tick) {
        // The bytes are set again before each tick, as if the brakes were still being applied, so
        // a release done just once would fail on the second pass.
        sim.set<std::uint8_t>(kLeftBrakeOffset, 150);
        sim.set<std::uint8_t>(kRightBrakeOffset, 150);
        autobrake.update();
        EXPECT_EQ(brakes(), 0);
    }
    EXPECT_EQ(sim.exchangeCount() - exchanges, 3); // both bytes in one exchange
}

// The other bits of 0x0B must survive each write: switching on gives 0x0B + 0x20 = 0x2B, and
// switching off gives 0x0B again. The mode is seen to be cancelled after update(), which acts on
// the switch.
TEST_F(BrakeFixture, AntiSkidOffCancelsAndItsLeverSetsOnlyItsBit)
{
    s.AutoBrakeMode = kAutoBrakeMax;
    sim.set<std::uint8_t>(kHardwareByteOffset, 0x0B);
    autobrake.setAntiSkid(false);
    EXPECT_EQ(sim.get<std::uint8_t>(kHardwareByteOffset), 0x0B);
    autobrake.update();
    EXPECT_EQ(s.AutoBrakeMode, kAutoBrakeOff);

    autobrake.toggleAntiSkid();
    EXPECT_TRUE(s.AntiSkidOn);
    EXPECT_EQ(sim.get<std::uint8_t>(kHardwareByteOffset), 0x2B);
    autobrake.setAntiSkid(false);
    EXPECT_EQ(sim.get<std::uint8_t>(kHardwareByteOffset), 0x0B);

    // Without the simulator the switch still moves; the byte is not written.
    sim.setExchangesFail(true);
    autobrake.setAntiSkid(true);
    EXPECT_TRUE(s.AntiSkidOn);
    EXPECT_EQ(sim.get<std::uint8_t>(kHardwareByteOffset), 0x0B);
}
