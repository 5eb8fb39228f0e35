// Bleed air, packs and zones, and the cabin pressure model.

#include "clients/overhead/bleed_air.h"
#include "clients/overhead/cabin_pressure.h"
#include "clients/overhead/packs.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

namespace {

void bothEnginesAt(OverheadState& s, double n1)
{
    s.Eng1Running = s.Eng2Running = true;
    s.Eng1BleedOn = s.Eng2BleedOn = true;
    s.Eng1N1 = s.Eng2N1 = n1;
}

} // namespace

TEST(BleedAir, PressureCurveStepsDownAt35Percent)
{
    const struct
    {
        double n1, psi;
    } cases[] = {{0, 0}, {10, 16}, {20, 32}, {27.5, 36}, {34.9, 39.9467}, {35, 38}, {100, 48}};
    for (const auto& c : cases)
        EXPECT_NEAR(bleedPressure(c.n1), c.psi, 1e-4) << c.n1;
}

TEST(BleedAir, ValvesTemperatureAndGroundAir)
{
    OverheadState s;
    s.Tat = -28;
    s.XbleedSel = kXbleedAuto;
    updateBleedValves(s);
    EXPECT_EQ(s.BleedAirTemp, -28);
    EXPECT_FALSE(s.XbleedValveOpen);
    EXPECT_FALSE(s.GndHpAvailable); // in flight

    s.ApuBleedOn = true;
    s.OnGroundFlag = 1;
    s.Eng2Running = true;
    s.Eng2N1 = 20;
    updateBleedValves(s);
    EXPECT_EQ(s.BleedAirTemp, 200);
    EXPECT_TRUE(s.XbleedValveOpen);
    EXPECT_TRUE(s.GndHpAvailable);
    clickGndHpConnect(s);
    EXPECT_TRUE(s.GndHpConnected);

    // Both engines feeding their bleeds: ground air goes, and its connection.
    bothEnginesAt(s, 20);
    s.XbleedSel = kXbleedShut;
    updateBleedValves(s);
    EXPECT_FALSE(s.XbleedValveOpen);
    EXPECT_FALSE(s.GndHpAvailable);
    EXPECT_FALSE(s.GndHpConnected);
    clickGndHpConnect(s);
    EXPECT_FALSE(s.GndHpConnected);
}

TEST(BleedAir, ApuAirCutsEngine1WhileTheCrossbleedHoldsEngine2)
{
    timing::ManualClock clock;
    OverheadState s;
    BleedPressures bleed(clock, s);
    bothEnginesAt(s, 35);
    s.XbleedSel = kXbleedAuto;
    bleed.update();
    EXPECT_EQ(s.Eng1BleedPsi, 38);
    EXPECT_EQ(s.Eng2BleedPsi, 38);

    // The APU at 96 % with its bleed on opens the crossbleed.
    s.ApuBleedOn = s.ApuAvailable = true;
    s.ApuN = 96;
    updateBleedValves(s);
    ASSERT_TRUE(s.XbleedValveOpen);
    for (int tick = 0; tick < 10; ++tick) {
        bleed.update();
        clock.advance(55ms);
    }
    // 550 ms: five decay events on engine 1, none on engine 2.
    EXPECT_DOUBLE_EQ(s.Eng1BleedPsi, 35.5);
    EXPECT_EQ(s.Eng2BleedPsi, 38);

    // APU air gone: engine 1 follows its N1 again, but its decay, once
    // started, still takes 0.5 psi off between the ticks.
    s.ApuBleedOn = false;
    bleed.update();
    EXPECT_EQ(s.Eng1BleedPsi, 38);
    EXPECT_TRUE(bleed.eng1Decay().enabled());
    clock.advance(50ms);
    EXPECT_DOUBLE_EQ(s.Eng1BleedPsi, 37.5);
    EXPECT_FALSE(bleed.eng2Decay().enabled());
}

namespace {

// Both packs with engine air.
OverheadState packsOn(std::int32_t flowSel)
{
    OverheadState s;
    bothEnginesAt(s, 80);
    s.Pack1On = s.Pack2On = true;
    s.PackFlowSel = flowSel;
    return s;
}

} // namespace

TEST(Packs, EqualSelectionsGiveMinimumFlowAndNoMove)
{
    OverheadState s = packsOn(kPackFlowLo);
    // The warm-up brings every zone onto its selection, 24.
    s.CockpitTemp = s.FwdCabinTemp = s.AftCabinTemp = 24 - 0.005;
    runPacks(s);
    EXPECT_DOUBLE_EQ(s.CockpitTemp, 24);
    EXPECT_DOUBLE_EQ(s.FwdCabinTemp, 24);
    EXPECT_DOUBLE_EQ(s.AftCabinTemp, 24);
    EXPECT_DOUBLE_EQ(s.Pack1OutletTemp, -25);
    EXPECT_DOUBLE_EQ(s.Pack2OutletTemp, -25);
    EXPECT_EQ(s.Pack1FlowPct, 80);
    EXPECT_EQ(s.Pack2FlowPct, 80);
    EXPECT_DOUBLE_EQ(s.Pack1Demand, 0);
}

TEST(Packs, ZoneStepsByFlowSelection)
{
    const struct
    {
        const char* name;
        std::int32_t flowSel;
        double cabinBelow; // cabin zones under their selections after warm-up
        std::int32_t pack2Flow;
        double cockpitStep, cabinStep;
    } cases[] = {
        {"LO", kPackFlowLo, 10, 98, 0.15, 0.015},
        {"NORM at 80 %", kPackFlowNorm, 0.1, 80, 0.01, 0.016},
        {"NORM at 100 %", kPackFlowNorm, 12, 100, 0.01, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverheadState s = packsOn(c.flowSel);
        s.CockpitTemp = 20;
        s.FwdCabinTemp = s.AftCabinTemp = 24 - c.cabinBelow - 0.005;
        runPacks(s);
        EXPECT_EQ(s.Pack2FlowPct, c.pack2Flow);
        EXPECT_NEAR(s.CockpitTemp, 20.005 + c.cockpitStep, 1e-9);
        EXPECT_NEAR(s.FwdCabinTemp, 24 - c.cabinBelow + c.cabinStep, 1e-9);
        EXPECT_NEAR(s.AftCabinTemp, 24 - c.cabinBelow + c.cabinStep, 1e-9);
    }
}

TEST(Packs, OnePackRunsAt120AndAPackWithoutAirIsZeroed)
{
    OverheadState s = packsOn(kPackFlowLo);
    s.Pack2On = false;
    s.CockpitTemp = 20;
    runPacks(s);
    EXPECT_EQ(s.Pack1FlowPct, 120);
    EXPECT_EQ(s.Pack2FlowPct, 0);
    EXPECT_EQ(s.Pack2OutletTemp, 0);
    EXPECT_NE(s.Pack1OutletTemp, 0);
    // Every zone moves by the smaller step towards its own selection.
    EXPECT_NEAR(s.CockpitTemp, 20.005 + 0.015, 1e-9);
    EXPECT_NEAR(s.FwdCabinTemp, 24.005 - 0.015, 1e-9);

    // No air at all: flows, outlets and demands are 0; zones only warm up.
    s.Eng1Running = false;
    runPacks(s);
    EXPECT_EQ(s.Pack1FlowPct, 0);
    EXPECT_EQ(s.Pack1OutletTemp, 0);
    EXPECT_EQ(s.Pack1Demand, 0);
    EXPECT_NEAR(s.FwdCabinTemp, 24.005 - 0.015 + 0.005, 1e-9);
}

TEST(Packs, CargoHeatsWithHotAirElseCoolsToTat)
{
    OverheadState s;
    s.Tat = 23.99;
    s.AftIsolOn = s.CargoHotAirOn = true;
    s.CargoAftTempSel = 26;
    runPacks(s);
    EXPECT_NEAR(s.CargoAftTemp, 24.015, 1e-9);
    EXPECT_NEAR(s.CargoFwdTemp, 23.99, 1e-9); // isolation valve shut: floored at TAT
}

TEST(Packs, RunOnTheirOwnTimer)
{
    timing::ManualClock clock;
    OverheadState s;
    PackTimer packs(clock, s);
    clock.advance(1s);
    EXPECT_NEAR(s.CockpitTemp, 24.01, 1e-9);
}

namespace {

struct CabinFixture : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState s = overheadStartState(clock.tickCount());
    CabinPressure cabin{clock, s};

    // One tick of the systems cycle, 55 ms after the last.
    void tick(bool paused = false)
    {
        clock.advance(55ms);
        cabin.update(paused);
    }
    void cruiseAt(double aircraftVs, std::int32_t altitude, double ambientPsi)
    {
        s.AircraftVs = aircraftVs;
        s.Altitude = altitude;
        s.AmbientPsi = ambientPsi;
    }
};

constexpr double kFtPerTickAt(double ftPerMin)
{
    return ftPerMin * 55 / 60000;
}

} // namespace

TEST_F(CabinFixture, LevelFlightGivesTheCabinNoRate)
{
    cruiseAt(0, 35000, 10);
    s.CabinAlt = 5000;
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(s.CabinVs, 0);
    EXPECT_EQ(s.CabinAlt, 5000);
}

TEST_F(CabinFixture, ClimbSchedulesTheCabinTowardsTheLimit)
{
    cruiseAt(3000, 35000, 10);
    s.LdgElev = 500;
    tick();
    EXPECT_EQ(s.CabinAltLimit, 8000);
    EXPECT_EQ(s.CabinVs, 8.5);
    tick();
    EXPECT_EQ(s.CabinVs, 17);
    double maxRate = 0;
    for (int i = 0; i < 20000; ++i) {
        tick();
        maxRate = std::max(maxRate, s.CabinVs);
    }
    EXPECT_EQ(maxRate, 1500);
    // Past 7800 ft the band's rate starts at 0 and comes to rest just past
    // the limit less 10.
    EXPECT_GE(s.CabinAlt, 7990);
    EXPECT_LT(s.CabinAlt, 8000);
    EXPECT_EQ(s.CabinVs, 0);
}

TEST_F(CabinFixture, ClimbBelowTheLimitNeverDescendsTheCabin)
{
    // The aircraft's own altitude bounds the band far below the cabin limit.
    cruiseAt(3000, 2000, 13);
    s.CabinAlt = 1700;
    s.CabinVs = 1500;
    double last = s.CabinAlt;
    for (int i = 0; i < 200; ++i) {
        tick();
        ASSERT_GE(s.CabinVs, 0) << i;
        ASSERT_LE(s.CabinVs, 1500) << i;
        ASSERT_GE(s.CabinAlt, last) << i;
        last = s.CabinAlt;
    }
}

TEST_F(CabinFixture, DescentFollowsHalfTheAircraftRate)
{
    cruiseAt(-1000, 20000, 10);
    s.CabinAlt = 6000;
    for (int i = 0; i < 100; ++i)
        tick();
    EXPECT_EQ(s.CabinVs, -500);
    s.CabinAlt = -200; // under the landing elevation less 100 ft
    tick();
    EXPECT_EQ(s.CabinVs, 0);
}

TEST_F(CabinFixture, SafetyValveClimbsTheCabinInEveryMode)
{
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        cruiseAt(0, 35000, 3.46); // 14.69 psi in the cabin at 0 ft
        s.PressModeMan = manual;
        s.CabinAlt = 0;
        s.CabinVs = 0;
        tick();
        EXPECT_GT(s.DeltaP, 8.2);
        EXPECT_NEAR(s.CabinAlt, kFtPerTickAt(6500), 1e-9);
    }
}

TEST_F(CabinFixture, ManualRateFollowsTheSwitch)
{
    cruiseAt(0, 35000, 10);
    cabin.releaseModeSel();
    ASSERT_TRUE(s.PressModeMan);
    cabin.holdCabinVsSwitch(kCabinVsUp);
    tick();
    tick();
    EXPECT_EQ(s.CabinVs, 15);
    cabin.releaseCabinVsSwitch();
    tick();
    EXPECT_EQ(s.CabinVs, 15);
    cabin.holdCabinVsSwitch(kCabinVsDown);
    tick();
    EXPECT_EQ(s.CabinVs, 7.5);
}

TEST_F(CabinFixture, AfterTouchdownTheCabinReturnsToTheLandingElevation)
{
    s.OnGround = true;
    s.AmbientPsi = 14.7;
    s.LdgElev = 500;
    s.CabinAlt = 3000;
    // 55 s on the ground, every tick enabling the timer: the count goes on.
    for (int i = 0; i < 1000; ++i)
        tick();
    EXPECT_FALSE(s.OnGroundLong);
    EXPECT_EQ(s.CabinAlt, 3000);
    tick();
    EXPECT_TRUE(s.OnGroundLong);
    EXPECT_EQ(s.CabinVs, -500);
    EXPECT_NEAR(s.CabinAlt, 3000 - kFtPerTickAt(500), 1e-9);
    while (s.CabinVs != 0)
        tick();
    EXPECT_EQ(s.CabinAlt, 500);

    // Taking off clears it; the next landing waits 55 s again.
    s.OnGround = false;
    tick();
    EXPECT_FALSE(s.OnGroundLong);
    EXPECT_FALSE(cabin.onGroundTimer().enabled());
}

TEST_F(CabinFixture, APauseFreezesTheCabinWithoutAJumpAfter)
{
    cruiseAt(0, 35000, 3.46);
    for (int i = 0; i < 100; ++i)
        tick(true);
    EXPECT_EQ(s.CabinAlt, 0);
    EXPECT_EQ(s.LastTickMs, clock.tickCount());
    tick();
    EXPECT_NEAR(s.CabinAlt, kFtPerTickAt(6500), 1e-9);
}

TEST_F(CabinFixture, ControlsOfTheLowerPanel)
{
    cabin.turnLdgElevKnob(1);
    EXPECT_FALSE(s.LdgElevAuto);
    EXPECT_EQ(s.LdgElevKnob, 100);
    cabin.turnLdgElevKnob(-5);
    EXPECT_EQ(s.LdgElevKnob, -200);
    s.LdgElevKnob = 13950;
    cabin.turnLdgElevKnob(1);
    EXPECT_EQ(s.LdgElevKnob, 14000);
    s.LdgElev = 9000;
    cabin.selectLdgElevAuto();
    EXPECT_TRUE(s.LdgElevAuto);
    EXPECT_EQ(s.LdgElevKnob, 9000);
    cabin.turnLdgElevKnob(-1);
    EXPECT_EQ(s.LdgElevKnob, 8900);

    // MODE SEL held changes the system every 10 s; its release toggles
    // manual mode.
    cabin.pressModeSel();
    clock.advance(10s);
    EXPECT_TRUE(s.PressSysAlternate);
    clock.advance(15s);
    EXPECT_FALSE(s.PressSysAlternate);
    cabin.releaseModeSel();
    EXPECT_TRUE(s.PressModeMan);
    EXPECT_FALSE(cabin.sysChangeTimer().enabled());

    // Temperature, cargo, pack flow and crossbleed selectors stop at their ends.
    turnSelector(s.CockpitTempSel, 7, kZoneTempMin, kZoneTempMax);
    EXPECT_EQ(s.CockpitTempSel, 30);
    turnSelector(s.CargoAftTempSel, -30, kCargoTempMin, kCargoTempMax);
    EXPECT_EQ(s.CargoAftTempSel, 5);
    turnSelector(s.PackFlowSel, -1, kPackFlowLo, kPackFlowHi);
    EXPECT_EQ(s.PackFlowSel, kPackFlowLo);
}
