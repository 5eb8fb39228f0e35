// The panel's systems cycle flown as a crew flies it, from cold and dark to
// both engines at idle, against a stand-in simulator that turns the APU,
// spools the engines on their starters and lights them on fuel.

#include "clients/overhead/fuel.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/panel_handlers.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace overhead;
using namespace std::chrono_literals;

namespace {

// Hardware key codes of the controls the crew uses.
enum Key : std::uint8_t {
    kApuMaster = 24,
    kApuStart = 25,
    kApuBleed = 50,
    kXbleedToShut = 62,
    kXbleedToAuto = 63,
    kExtPwr = 78,
    kBusTie = 79,
    kBat1 = 81,
    kBat2 = 82,
    kLtkPump1 = 89,
    kLtkPump2 = 90,
    kCtrPump1 = 91,
    kCtrPump2 = 92,
    kRtkPump1 = 94,
    kRtkPump2 = 95,
    kMaster1On = 96,
    kMaster1Off = 97,
    kMaster2On = 98,
    kMaster2Off = 99,
    kModeNorm = 101,
    kModeIgnStart = 102,
};

constexpr double kPercent = 16384 / 100.0;
constexpr double kIdleN2 = 61.8;

// The simulator's side: the APU runs up on its start word and stops on the
// shut-down control; an engine turns on its starter up to 25 % N2, lights
// with its fuel lever on and a tank feeding it above 20 %, then runs up to
// idle; without fuel or feed it stops.
struct StandInSimulator
{
    simlink::MemoryLink& sim;
    double apuN = 0;
    bool apuStarting = false;
    double n2[2] = {0, 0};
    bool running[2] = {false, false};

    // Parked: on the ground, wing tanks full, the centre tank empty.
    explicit StandInSimulator(simlink::MemoryLink& link) : sim(link)
    {
        sim.set<std::int16_t>(kOnGroundOffset, 1);
        sim.set<std::uint16_t>(kFuelWeightOffset, 6 * 256);
        for (std::uint32_t level : {kLeftMainLevelOffset, kRightMainLevelOffset})
            sim.set<std::uint32_t>(level, 128 * 65536);
        sim.set<std::uint32_t>(kLeftMainCapOffset, 1800);
        sim.set<std::uint32_t>(kRightMainCapOffset, 1800);
        sim.set<std::uint32_t>(kCentreCapOffset, 2200);
        write();
    }

    void centreTankGallons(std::uint32_t gallons)
    {
        sim.set<std::uint32_t>(kCentreLevelOffset, gallons * 128 * 65536 / 2200);
    }

    void step()
    {
        if (sim.get<std::int32_t>(kSimControlOffset) == kApuShutDownControl) {
            sim.set<std::uint64_t>(kSimControlOffset, 0);
            apuN = 0;
            apuStarting = false;
        }
        if (sim.get<float>(kApuStartOffset) == kApuStartValue) {
            sim.set<float>(kApuStartOffset, 0);
            apuStarting = true;
        }
        if (apuStarting) apuN = std::min(apuN + 5, 100.0);
        const std::uint32_t starter[2] = {kEng1StarterOffset, kEng2StarterOffset};
        const std::uint32_t lever[2] = {kEng1FuelLeverOffset, kEng2FuelLeverOffset};
        const std::uint32_t feed[2] = {kEng1FeedOffset, kEng2FeedOffset};
        for (int e = 0; e < 2; ++e) {
            const bool fuel = sim.get<std::int16_t>(lever[e]) == 16384 &&
                              sim.get<std::int32_t>(feed[e]) != kFeedNone;
            if (running[e] && !fuel) running[e] = false;
            if (!running[e] && fuel && n2[e] > 20) running[e] = true;
            if (running[e])
                n2[e] = std::min(n2[e] + 1, kIdleN2);
            else if (sim.get<std::int16_t>(starter[e]) == 1)
                n2[e] = std::min(n2[e] + 1, 25.0);
            else
                n2[e] = std::max(n2[e] - 1, 0.0);
        }
        write();
    }

    void write()
    {
        sim.set<float>(kApuNOffset, float(apuN));
        sim.set<std::int16_t>(kEng1N2Offset, std::int16_t(n2[0] * kPercent));
        sim.set<std::int16_t>(kEng2N2Offset, std::int16_t(n2[1] * kPercent));
        sim.set<std::int16_t>(kEng1CombustionOffset, running[0] ? 1 : 0);
        sim.set<std::int16_t>(kEng2CombustionOffset, running[1] ? 1 : 0);
    }
};

struct CrewFixture : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState state = overheadStartState(clock.tickCount());
    simlink::MemoryLink sim;
    StandInSimulator aircraft{sim};
    SystemsCycle cycle{clock, state, sim};
    FuelXfeedValve xfeed{clock, state};
    PanelHandlers panel{clock, state, sim, cycle, xfeed};

    CrewFixture() { cycle.connectSimulator(); }

    // The simulator steps with every tick of the panel.
    void fly(std::chrono::milliseconds time)
    {
        for (auto t = 0ms; t < time; t += 55ms) {
            clock.advance(55ms);
            aircraft.step();
        }
    }
    // One code through the hardware key byte, taken by the next tick.
    void press(std::initializer_list<std::uint8_t> codes)
    {
        for (std::uint8_t code : codes) {
            sim.set<std::uint8_t>(kHardwareKeyOffset, code);
            fly(55ms);
            ASSERT_EQ(sim.get<std::uint8_t>(kHardwareKeyOffset), 0) << int(code);
        }
    }
    std::int16_t word(std::uint32_t offset) const { return sim.get<std::int16_t>(offset); }
    int apuShutDowns() const
    {
        int n = 0;
        for (const auto& c : sim.calls())
            n += c.kind == simlink::MemoryLink::Call::Kind::Write &&
                 c.offset == kSimControlOffset && c.ok;
        return n;
    }

    // Batteries, external power and bus tie, the wing fuel pumps, the APU
    // started and its bleed on, the crossbleed at AUTO.
    void apuBleedOn()
    {
        press({kBat1, kBat2, kExtPwr, kBusTie});
        press({kLtkPump1, kLtkPump2, kRtkPump1, kRtkPump2});
        press({kApuMaster, kApuStart});
        fly(3s);
        ASSERT_TRUE(state.ApuAvailable) << "APU N " << state.ApuN;
        press({kApuBleed, kXbleedToAuto});
        fly(110ms);
    }
};

} // namespace

TEST_F(CrewFixture, AllSixPumpsOnAnEmptyCentreTankFeedTheEnginesFromTheWings)
{
    const struct
    {
        std::uint32_t centreGallons;
        std::int32_t eng1, eng2;
    } cases[] = {{0, kFeedLeftMain, kFeedRightMain},
                 {30, kFeedLeftMain, kFeedRightMain}, // 82 kg: too little to feed
                 {600, kFeedCentre, kFeedCentre}};
    press({kLtkPump1, kLtkPump2, kCtrPump1, kCtrPump2, kRtkPump1, kRtkPump2});
    ASSERT_FALSE(state.FuelModeAuto);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centreGallons);
        aircraft.centreTankGallons(c.centreGallons);
        sim.clearCalls();
        fly(1s);
        EXPECT_EQ(sim.get<std::int32_t>(kEng1FeedOffset), c.eng1);
        EXPECT_EQ(sim.get<std::int32_t>(kEng2FeedOffset), c.eng2);
        EXPECT_EQ(apuShutDowns(), 0);
    }
}

TEST_F(CrewFixture, FromColdAndDarkToBothEnginesAtIdle)
{
    press({kCtrPump1, kCtrPump2}); // on an empty centre tank
    apuBleedOn();
    EXPECT_TRUE(state.AcEssPowered);
    ASSERT_TRUE(state.Eng1StartAirOk && state.Eng2StartAirOk);

    press({kModeIgnStart, kMaster1On});
    EXPECT_EQ(word(kEng1StarterOffset), 1);
    fly(1s);
    EXPECT_TRUE(state.IgnitionOn);
    EXPECT_EQ(word(kEng1FuelLeverOffset), 0);
    fly(1s);
    EXPECT_EQ(word(kEng1FuelLeverOffset), 16384);
    fly(5s);
    ASSERT_TRUE(state.Eng1Running);
    EXPECT_NEAR(state.Eng1N2, kIdleN2, 0.1);
    // The start ended above 50 % N2: the starter is released at once.
    EXPECT_EQ(word(kEng1StarterOffset), 0);
    EXPECT_FALSE(state.Eng1StartValveOpen || state.IgnitionOn);

    press({kMaster2On});
    EXPECT_EQ(word(kEng2StarterOffset), 1);
    fly(7s);
    ASSERT_TRUE(state.Eng2Running);
    EXPECT_EQ(word(kEng2StarterOffset), 0);

    press({kModeNorm});
    fly(1s);
    EXPECT_TRUE(state.Eng1Running && state.Eng2Running);
    for (std::uint32_t offset : {kEng1StarterOffset, kEng2StarterOffset})
        EXPECT_EQ(word(offset), 0) << offset;
    for (std::uint32_t offset : {kEng1FuelLeverOffset, kEng2FuelLeverOffset})
        EXPECT_EQ(word(offset), 16384) << offset;
    EXPECT_TRUE(state.ApuAvailable);
}

TEST_F(CrewFixture, LeavingIgnStartDuringAStartReleasesTheStarter)
{
    apuBleedOn();
    press({kModeIgnStart, kMaster2On});
    fly(500ms);
    ASSERT_EQ(word(kEng2StarterOffset), 1);
    press({kModeNorm});
    EXPECT_EQ(word(kEng2StarterOffset), 0);
    EXPECT_FALSE(state.Eng2StartValveOpen);
}

// A hardware panel reports a switch that is off as OFF.
TEST_F(CrewFixture, OffForAMasterAlreadyOffLeavesTheStartArmed)
{
    apuBleedOn();
    press({kModeIgnStart, kMaster1On});
    fly(7s);
    ASSERT_TRUE(state.Eng1Running);
    EXPECT_EQ(word(kEng1StarterOffset), 0) << "released at the end of the start";

    press({kMaster2Off});
    EXPECT_TRUE(state.EngStartSeq);
    EXPECT_EQ(word(kEng1FuelLeverOffset), 16384);
    press({kMaster2On});
    EXPECT_EQ(word(kEng2StarterOffset), 1);

    // An engine's master off during its start stops it; the selector still
    // at IGN/START, the other start stays armed.
    press({kMaster2Off});
    EXPECT_EQ(word(kEng2StarterOffset), 0);
    EXPECT_TRUE(state.EngStartSeq);
    press({kMaster2On});
    EXPECT_EQ(word(kEng2StarterOffset), 1);
}

TEST_F(CrewFixture, StartAirAfterTheMasterStartsTheEngine)
{
    apuBleedOn();
    press({kXbleedToShut});
    ASSERT_FALSE(state.Eng2StartAirOk);
    press({kModeIgnStart, kMaster2On});
    fly(1s);
    EXPECT_EQ(word(kEng2StarterOffset), 0);

    press({kXbleedToAuto});
    fly(110ms);
    EXPECT_EQ(word(kEng2StarterOffset), 1);
    EXPECT_TRUE(state.Eng2StartValveOpen);
    fly(7s);
    EXPECT_TRUE(state.Eng2Running);
    EXPECT_EQ(word(kEng2StarterOffset), 0);
}

TEST_F(CrewFixture, APanelStartedWithAnEngineRunningKeepsItFedAndPowered)
{
    // The simulator as a panel left it: the APU and engine 2 running.
    aircraft.apuN = 100;
    aircraft.n2[1] = kIdleN2;
    aircraft.running[1] = true;
    aircraft.write();
    sim.set<std::int16_t>(kEng2FuelLeverOffset, 16384);
    sim.set<std::int32_t>(kGen2Offset, 0); // the panel sets it
    sim.set<std::uint8_t>(kApuGenOffset, 1);

    fly(2s);
    EXPECT_TRUE(state.Eng2MasterOn && state.Gen2On && state.Eng2BleedOn);
    EXPECT_TRUE(state.RtkPump1Sw && state.RtkPump2Sw);
    EXPECT_FALSE(state.Eng1MasterOn || state.Eng1BleedOn);
    EXPECT_TRUE(state.ApuMasterOn && state.LtkPump1Sw && state.LtkPump2Sw);
    EXPECT_EQ(apuShutDowns(), 0);
    EXPECT_EQ(aircraft.apuN, 100);
    EXPECT_TRUE(aircraft.running[1]);
    EXPECT_EQ(sim.get<std::int32_t>(kEng2FeedOffset), kFeedRightMain);
    EXPECT_TRUE(state.BusTieOn);
    EXPECT_TRUE(state.AcBus1Powered && state.AcBus2Powered && state.AcEssPowered);

    // The crew starts engine 1 from there.
    press({kApuBleed, kXbleedToAuto, kModeIgnStart, kMaster1On});
    fly(7s);
    EXPECT_TRUE(aircraft.running[0] && aircraft.running[1]);
}
