// The electrical network: sources, buses, AC ESS, the RAT and the batteries.

#include "clients/overhead/electrics.h"

#include <functional>
#include <gtest/gtest.h>

using namespace overhead;

namespace {

// Sets both ground fields because the code under test tells them apart: one network case has
// OnGround true with OnGroundFlag at 2 and does not get the ground order of sources.
OverheadState onGround()
{
    OverheadState s;
    s.OnGround = true;
    s.OnGroundFlag = 1;
    return s;
}

// Leaves both ground fields at their defaults, which stand for flight. The airspeed matters to the
// RAT, which supplies AC ESS at 100.5 but no longer at 100.
OverheadState inFlight(double ias)
{
    OverheadState s;
    s.Ias = ias;
    return s;
}

// Sets engines and generator switches together, since a switch alone does not put a generator on
// line. The bus tie is left as it was, so with it off each generator feeds only its own bus.
void bothEngines(OverheadState& s)
{
    s.Eng1Running = s.Eng2Running = s.Gen1On = s.Gen2On = true;
}

// The electrical steps of one tick, as the cycle runs them.
void tick(OverheadState& s)
{
    updateExtPwrAvailable(s);
    // Runs before the network, so it reads the bus states left by the previous tick. Swapping the
    // two would bring the RAT in one tick earlier and break the test that counts on the delay.
    deployRat(s);
    runElectricalNetwork(s);
    updateBatteries(s);
}

// A starting state and the network expected from it. The state comes from a function, so each case
// starts from a fresh one.
struct NetworkCase
{
    const char* name;
    std::function<OverheadState()> make;
    // 0 is an unpowered bus, 1 and 2 the generators, 3 external power and 4 the APU generator.
    std::int32_t bus1Source, bus2Source;
    bool ess;
    // For AC ESS, 0 is no source, 1 is AC BUS 1, 2 is AC BUS 2 on the alternate feed, and 3, seen
    // only in the RAT test, is the RAT.
    std::int32_t essSource, codeA, codeB;
    std::int32_t batState;
};

} // namespace

TEST(Electrics, NetworkCases)
{
    const NetworkCase cases[] = {
        {"ground, external power, bus tie",
         [] {
             auto s = onGround();
             s.ExtPwrOn = s.BusTieOn = true;
             return s;
         },
         3, 3, true, 1, 0, 0, kBatFull},
        {"ground, external power, bus tie off: emergency without the RAT",
         [] {
             // External power is on hand, but with the tie off it reaches neither bus. Both stay
             // at 0, so AC ESS has no feed and the batteries discharge.
             auto s = onGround();
             s.ExtPwrOn = true;
             return s;
         },
         0, 0, false, 0, 2, 1, kBatDischarging},
        {"both generators, bus tie off",
         [] {
             auto s = inFlight(250);
             bothEngines(s);
             return s;
         },
         1, 2, true, 1, 0, 0, kBatFull},
        {"both generators, AC ESS on its alternate feed",
         [] {
             auto s = inFlight(250);
             bothEngines(s);
             s.AcEssFeedAltn = true;
             return s;
         },
         1, 2, true, 2, 0, 0, kBatFull},
        {"only APU power in flight",
         [] {
             auto s = inFlight(250);
             s.ApuAvailable = s.ApuGenOn = s.BusTieOn = true;
             return s;
         },
         4, 4, true, 1, 0, 0, kBatFull},
        {"on the ground GEN 2 feeds AC BUS 1 after EXT PWR and APU",
         [] {
             auto s = onGround();
             s.Eng2Running = s.Gen2On = s.BusTieOn = true;
             return s;
         },
         2, 2, true, 1, 0, 0, kBatFull},
        {"the ground order (EXT PWR, APU, GEN 1) needs the on-ground word to be 1",
         [] {
             // With the word at 2 the flight order holds: GEN 1 (1) feeds both buses through the
             // tie although the APU generator (4) is available too.
             auto s = inFlight(0);
             s.OnGround = true;
             s.OnGroundFlag = 2;
             s.Eng1Running = s.Gen1On = s.BusTieOn = true;
             s.ApuAvailable = s.ApuGenOn = true;
             return s;
         },
         1, 1, true, 1, 0, 0, kBatFull},
        {"AC BUS 1 lost, AC ESS lost",
         [] {
             auto s = inFlight(250);
             s.Eng2Running = s.Gen2On = true;
             return s;
         },
         0, 2, false, 0, 2, 0, kBatFull},
        {"AC BUS 1 lost, AC ESS kept by its alternate feed",
         [] {
             auto s = inFlight(250);
             s.Eng2Running = s.Gen2On = s.AcEssFeedAltn = true;
             return s;
         },
         0, 2, true, 2, 1, 1, kBatFull},
        {"AC BUS 2 lost, AC ESS kept",
         [] {
             auto s = inFlight(250);
             s.Eng1Running = s.Gen1On = true;
             return s;
         },
         1, 0, true, 1, 1, 1, kBatFull},
        {"AC BUS 2 lost, AC ESS lost on its alternate feed",
         [] {
             auto s = inFlight(250);
             s.Eng1Running = s.Gen1On = s.AcEssFeedAltn = true;
             return s;
         },
         1, 0, false, 0, 2, 0, kBatFull},
        {"a generator whose engine does not run is not on line",
         [] {
             // Both switches are on but only engine 1 runs, so AC BUS 2 stays at 0 with the tie
             // off.
             auto s = inFlight(250);
             s.Gen1On = s.Gen2On = s.Eng1Running = true;
             return s;
         },
         1, 0, true, 1, 1, 1, kBatFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverheadState s = c.make();
        // Only availability and the network run here. Without deployRat the RAT stays in, even
        // where both buses are dead, and the battery states checked below come from the network
        // step itself.
        updateExtPwrAvailable(s);
        runElectricalNetwork(s);
        EXPECT_EQ(s.AcBus1Source, c.bus1Source);
        EXPECT_EQ(s.AcBus2Source, c.bus2Source);
        EXPECT_EQ(s.AcBus1Powered, c.bus1Source != 0);
        EXPECT_EQ(s.DcBus1Powered, s.AcBus1Powered);
        EXPECT_EQ(s.DcBus2Powered, s.AcBus2Powered);
        EXPECT_EQ(s.AcEssPowered, c.ess);
        EXPECT_EQ(s.AcEssSource, c.essSource);
        EXPECT_EQ(s.ElecCaseCodeA, c.codeA);
        EXPECT_EQ(s.ElecCaseCodeB, c.codeB);
        EXPECT_EQ(s.Bat1State, c.batState);
        EXPECT_EQ(s.Bat2State, c.batState);
        EXPECT_TRUE(s.EssBusFlag);
        // False only in the case where both buses are dead and the batteries carry the load;
        // losing a single bus keeps it true.
        EXPECT_EQ(s.AcSupplyFlagA, c.batState != kBatDischarging);
    }
}

TEST(Electrics, ExternalPowerAvailability)
{
    OverheadState s = onGround();
    s.Ias = 4.9;
    updateExtPwrAvailable(s);
    EXPECT_TRUE(s.ExtPwrAvailable);
    // The limit itself is excluded: 4.9 still counts as standing, 5 does not.
    s.Ias = 5;
    updateExtPwrAvailable(s);
    EXPECT_FALSE(s.ExtPwrAvailable);
    // Back to zero speed, so that only the running engines can explain the refusal.
    s.Ias = 0;
    bothEngines(s);
    updateExtPwrAvailable(s);
    EXPECT_FALSE(s.ExtPwrAvailable);
    OverheadState air = inFlight(0);
    updateExtPwrAvailable(air);
    EXPECT_FALSE(air.ExtPwrAvailable);
}

TEST(Electrics, RatPowersAcEssFromTheTickAfterTheGeneratorsAreLost)
{
    OverheadState s = inFlight(250);
    bothEngines(s);
    // Without this run, deployRat in the first tick would meet buses that no network step had
    // powered yet, and the RAT could come out with both generators healthy.
    runElectricalNetwork(s); // buses powered before the first tick
    tick(s);
    ASSERT_EQ(s.AcEssSource, 1);
    ASSERT_FALSE(s.RatPowerOn);

    // The generator switches stay on; stopping the engines is enough to take both off line.
    s.Eng1Running = s.Eng2Running = false;
    tick(s); // the RAT still saw powered buses
    EXPECT_FALSE(s.AcEssPowered);
    EXPECT_FALSE(s.RatDeployed);
    EXPECT_EQ(s.ElecCaseCodeB, 1);

    tick(s);
    EXPECT_TRUE(s.RatPowerOn && s.RatDeployed);
    EXPECT_TRUE(s.AcEssPowered);
    EXPECT_EQ(s.AcEssSource, 3);
    EXPECT_EQ(s.ElecCaseCodeA, 1);
    EXPECT_EQ(s.ElecCaseCodeB, 2);
    // The batteries go on discharging although the RAT now powers AC ESS, because both main buses
    // are still dead.
    EXPECT_EQ(s.Bat1State, kBatDischarging);

    s.Ias = 100.5;
    tick(s);
    EXPECT_EQ(s.AcEssSource, 3);
    s.Ias = 100;
    tick(s);
    EXPECT_FALSE(s.RatPowerOn);
    EXPECT_TRUE(s.RatDeployed); // once out it stays out
    EXPECT_FALSE(s.AcEssPowered);
    EXPECT_EQ(s.AcEssSource, 0);
}

TEST(Electrics, GalleyShedWithFewerThanTwoSources)
{
    OverheadState s = inFlight(250);
    bothEngines(s);
    s.GalleyOn = true;
    runElectricalNetwork(s);
    EXPECT_FALSE(s.GalleyShed);
    // The switch sheds the galley by itself, even with both generators on line.
    s.GalleyOn = false;
    runElectricalNetwork(s);
    EXPECT_TRUE(s.GalleyShed);
    s.GalleyOn = true;
    s.Eng2Running = false;
    runElectricalNetwork(s);
    EXPECT_TRUE(s.GalleyShed);
}

TEST(Electrics, BatteriesChargeToExactly28AndDischargeAtTheirRates)
{
    OverheadState s;
    // One charging step adds 0.005 V: 27.998 would become 28.003 and is held at 28.0, while 25.0
    // becomes 25.005.
    s.Bat1Volts = 27.998;
    s.Bat1State = s.Bat2State = kBatCharging;
    s.Bat2Volts = 25.0;
    updateBatteries(s);
    EXPECT_EQ(s.Bat1Volts, 28.0);
    EXPECT_EQ(s.Bat1Label, "28.0 V");
    EXPECT_DOUBLE_EQ(s.Bat2Volts, 25.005);
    EXPECT_EQ(s.Bat2Label, "25.0 V");
    s.Bat1State = kBatFull;
    updateBatteries(s);
    EXPECT_EQ(s.Bat1Volts, 28.0);

    // Discharging by small steps: 200 steps of 0.0005 V reach 27.9 V, read
    // as such even though the sum is not exactly 27.9.
    s.Bat1State = s.Bat2State = kBatDischarging;
    // Battery 2 is one step from empty: the first pass brings it to 0 and the other 199 must hold
    // it there instead of going negative.
    s.Bat2Volts = 0.0005;
    for (int i = 0; i < 200; ++i)
        updateBatteries(s);
    // Cutting the raw sum to one decimal could show 27.8 if it ended a hair under 27.9.
    EXPECT_EQ(s.Bat1Label, "27.9 V");
    EXPECT_EQ(s.Bat2Volts, 0.0);
    EXPECT_EQ(s.Bat2Label, "0.0 V");
}

TEST(Electrics, BatteryLabels)
{
    // Labels cut to tenths rather than round: 25.19 reads 25.1 and 27.95 reads 27.9. Values
    // already on a tenth, such as 25.1, must not drop to the one below.
    const std::pair<double, const char*> cases[] = {
        {28.0, "28.0 V"}, {25.1, "25.1 V"}, {25.19, "25.1 V"}, {9.05, "9.0 V"}, {27.95, "27.9 V"}};
    for (const auto& [volts, label] : cases)
        EXPECT_EQ(batteryLabel(volts), label) << volts;
}
