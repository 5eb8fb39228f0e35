// The cycle reads the simulator, runs the electrics and fuel models, writes
// the engine feed and sends the whole state every 55 ms from start-up, with
// or without a simulator.

#include "clients/overhead/bleed_air.h"
#include "clients/overhead/overhead_frame.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/systems_cycle.h"
#include "common/wire/walk.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

namespace {

struct CycleFixture : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState state = overheadStartState(clock.tickCount());
    simlink::MemoryLink sim;
    std::vector<std::string> sent;
    SystemsCycle cycle{clock, state, sim, [this](std::string_view text) {
                           sent.emplace_back(text);
                           return false; // a server link that is down changes nothing
                       }};

    // Cruise: both engines running with their generators on, 270 kt.
    void cruise()
    {
        sim.set<std::int16_t>(kEng1CombustionOffset, 1);
        sim.set<std::int16_t>(kEng2CombustionOffset, 1);
        sim.set<std::int32_t>(kGen1Offset, 1);
        sim.set<std::int32_t>(kGen2Offset, 1);
        sim.set<std::uint32_t>(kIasOffset, 270 * 128);
    }

    // Whether the exchange of `offset` with `value` (4 bytes) went through
    // since the calls were last cleared, and how often.
    int writesOf(std::uint32_t offset) const
    {
        int n = 0;
        for (const auto& c : sim.calls())
            n += c.kind == simlink::MemoryLink::Call::Kind::Write && c.offset == offset && c.ok;
        return n;
    }
};

// Field `n` (from 1) of the "#OVHDsd1@" record of a frame.
std::string sd1Field(std::string_view frame, int n)
{
    wire::FieldWalk walk(frame, std::string_view("#OVHDsd1@").size(), wire::kNoCut);
    std::string_view field;
    for (int i = 0; i < n; ++i)
        field = walk.next();
    return std::string(field);
}

} // namespace

TEST_F(CycleFixture, SendsTheStartStateOnEveryTickWithoutASimulator)
{
    clock.advance(54ms);
    EXPECT_TRUE(sent.empty());
    clock.advance(1ms);
    ASSERT_EQ(sent.size(), 1u);
    clock.advance(55ms * 9);
    ASSERT_EQ(sent.size(), 10u);
    // The models run on the start state: no source, so the emergency case.
    OverheadState expected = overheadStartState(0);
    expected.EssBusFlag = true;
    expected.ElecCaseCodeA = 2;
    expected.ElecCaseCodeB = 1;
    expected.Bat1State = expected.Bat2State = 2;
    expected.GalleyShed = true;
    expected.PtuState = 1;
    // No outside pressure yet: the cabin waits for the simulator.
    EXPECT_EQ(sent[0], BuildOverheadFrame(expected));
    EXPECT_TRUE(sent.back().ends_with("#OVHDelec@0@0@0@fin#")) << sent.back();
    EXPECT_EQ(sim.exchangeCount(), 0);
}

// Started minutes before the simulator, the overhead keeps the cabin where
// it is, then starts it at the field's elevation from the first values read.
TEST_F(CycleFixture, TheCabinStartsFromTheSimulatorsFirstValues)
{
    sim.setOpenFails(true);
    clock.advance(180s);
    EXPECT_EQ(state.CabinAlt, 0);

    sim.set<std::int16_t>(kOnGroundOffset, 1);
    sim.set<std::int32_t>(kAltitudeOffset, 392);
    sim.set<double>(kAmbientPressureOffset, 2088.5); // 14.5 psi
    sim.setOpenFails(false);
    clock.advance(1s);
    ASSERT_TRUE(sim.isOpen());
    clock.advance(30s);
    EXPECT_EQ(state.CabinAlt, 392);
    EXPECT_EQ(state.CabinVs, 0);
    EXPECT_LT(state.DeltaP, 0.5);
}

TEST_F(CycleFixture, ValuesAppearOnTheTickAfterTheLinkOpens)
{
    cruise();
    sim.setOpenFails(true);
    clock.advance(3s);
    EXPECT_TRUE(cycle.connectTimer().enabled());
    EXPECT_TRUE(sent.back().ends_with("#OVHDelec@0@0@0@fin#"));

    sim.setOpenFails(false);
    clock.advance(1s); // the connect timer opens the link
    EXPECT_TRUE(sim.isOpen());
    EXPECT_FALSE(cycle.connectTimer().enabled());
    sent.clear();
    clock.advance(55ms);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent.back().ends_with("#OVHDelec@-1@1@-1@fin#")) << sent.back();
    EXPECT_TRUE(state.Eng1Running && state.Gen2On);
    EXPECT_EQ(state.Ias, 270);

    // The simulator goes away: the link stays as it is, nobody reopens it,
    // and the cycle runs on the last values read.
    sim.setExchangesFail(true);
    sim.set<std::int16_t>(kEng1CombustionOffset, 0);
    clock.advance(5s);
    EXPECT_FALSE(cycle.connectTimer().enabled());
    EXPECT_TRUE(state.Eng1Running);
    EXPECT_TRUE(sent.back().ends_with("#OVHDelec@-1@1@-1@fin#"));
}

TEST_F(CycleFixture, APanelStartedInCruiseKeepsTheRatStowedUnlessPowerIsLost)
{
    cruise();
    clock.advance(2s);
    ASSERT_TRUE(sim.isOpen());
    EXPECT_TRUE(state.AcBus1Powered && state.AcBus2Powered);
    EXPECT_FALSE(state.RatDeployed) << "the generators were on from the first read";

    sim.set<std::int32_t>(kGen1Offset, 0);
    sim.set<std::int32_t>(kGen2Offset, 0);
    clock.advance(200ms);
    EXPECT_TRUE(state.RatDeployed);
}

TEST_F(CycleFixture, AFailedBatchKeepsTheLastGoodStateAndStillSends)
{
    cruise();
    cycle.connectSimulator();
    cycle.tick();
    ASSERT_EQ(state.Ias, 270);

    sim.set<std::uint32_t>(kIasOffset, 100 * 128);
    sim.failNextExchanges(1);
    sent.clear();
    cycle.tick();
    EXPECT_EQ(state.Ias, 270);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent.back().ends_with("#OVHDelec@-1@1@-1@fin#"));

    // A read that cannot be queued fails the batch the same way, and the
    // next tick's batch starts anew.
    sim.failQueueAt(kTatOffset);
    cycle.tick();
    EXPECT_EQ(state.Ias, 270);
    sim.clearFailures();
    cycle.tick();
    EXPECT_EQ(state.Ias, 100);
}

TEST_F(CycleFixture, PumpsOffCutBothEnginesAndShutTheApuDownEveryTick)
{
    sim.set<std::uint32_t>(kLeftMainLevelOffset, 128 * 65536);
    sim.set<std::uint32_t>(kLeftMainCapOffset, 1000);
    sim.set<std::uint16_t>(kFuelWeightOffset, 6 * 256);
    cycle.connectSimulator();
    sim.clearCalls();
    for (int tick = 0; tick < 3; ++tick) {
        state.ApuMasterOn = true;
        cycle.tick();
        EXPECT_FALSE(state.ApuMasterOn);
    }
    EXPECT_EQ(writesOf(kSimControlOffset), 3);
    EXPECT_EQ(sim.get<std::int32_t>(kSimControlOffset), 66705);
    EXPECT_EQ(sim.get<std::int32_t>(kSimControlOffset + 4), 0);
    EXPECT_EQ(writesOf(kEng1FeedOffset), 3);
    EXPECT_EQ(sim.get<std::int32_t>(kEng1FeedOffset), 0);
    EXPECT_EQ(sim.get<std::int32_t>(kEng2FeedOffset), 0);

    // The crew switches the left pumps on: engine 1 draws from the left main
    // tank, and the APU is left alone.
    state.LtkPump1Sw = true;
    sim.clearCalls();
    state.ApuMasterOn = true;
    cycle.tick();
    EXPECT_TRUE(state.ApuMasterOn);
    EXPECT_EQ(writesOf(kSimControlOffset), 0);
    EXPECT_EQ(sim.get<std::int32_t>(kEng1FeedOffset), 19);
    EXPECT_EQ(sim.get<std::int32_t>(kEng2FeedOffset), 0);
}

TEST_F(CycleFixture, TheApuBecomesAvailableLateInTheTick)
{
    state.ApuGenOn = true;
    state.BusTieOn = true;
    sim.set<float>(kApuNOffset, 100.0f);
    sim.set<std::uint8_t>(kApuGenOffset, 1);
    cycle.connectSimulator();
    cycle.tick();
    // The network ran before the APU was found available.
    EXPECT_TRUE(state.ApuAvailable);
    EXPECT_EQ(state.AcBus1Source, 0);
    cycle.tick();
    EXPECT_EQ(state.AcBus1Source, 4);
    EXPECT_EQ(state.AcBus2Source, 4);
}

TEST_F(CycleFixture, APauseFreezesOnlyTheCabinWhileTheOtherSystemsRun)
{
    cruise();
    sim.set<double>(kAmbientPressureOffset, 497.9); // 3.46 psi: the safety valve lifts the cabin
    sim.set<std::int16_t>(kEng1N1Offset, 13926);    // 85 %
    sim.set<std::uint16_t>(kPauseOffset, 1);
    state.Eng1BleedOn = true;
    cycle.connectSimulator();
    clock.advance(15s);
    EXPECT_EQ(state.CabinAlt, 0);
    // Blue is pumped from the first tick with AC BUS 1.
    EXPECT_EQ(state.BluePsi, 3000);
    EXPECT_NEAR(state.Eng1BleedPsi, bleedPressure(85), 0.5);
    EXPECT_EQ(sd1Field(sent.back(), 42), "3000") << sent.back();

    sim.set<std::uint16_t>(kPauseOffset, 0);
    clock.advance(55ms);
    EXPECT_NEAR(state.CabinAlt, 6500.0 * 55 / 60000, 1e-9);
}

TEST_F(CycleFixture, StartLogicAndBrakeReleaseRunInTheTick)
{
    sim.set<std::int16_t>(kOnGroundOffset, 1);
    sim.set<std::int16_t>(kEng1N2Offset, 4000); // 24 %
    sim.set<std::uint8_t>(kLeftBrakeOffset, 100);
    state.GndHpConnected = true;
    cycle.connectSimulator();
    // Ground air needs the aircraft on the ground; the first tick finds it.
    cycle.tick();
    cycle.engineStart().selectIgnStart();
    cycle.tick();
    ASSERT_TRUE(state.Eng1StartAirOk);
    cycle.engineStart().setMaster(1, true);
    EXPECT_EQ(sim.get<std::int16_t>(kEng1StarterOffset), 1);
    cycle.tick();
    EXPECT_EQ(sim.get<std::int16_t>(kEng1FuelLeverOffset), 16384);
    EXPECT_TRUE(state.IgnitionOn);
    // No green pressure and an empty accumulator: brakes released each tick.
    EXPECT_EQ(sim.get<std::uint8_t>(kLeftBrakeOffset), 0);
}
