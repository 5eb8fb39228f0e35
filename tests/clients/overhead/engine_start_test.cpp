// Start air, the engine start sequence, the master switches, MAN START and
// the packs held for the start.

#include "clients/overhead/bleed_air.h"
#include "clients/overhead/engine_start.h"
#include "clients/overhead/overhead_offsets.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

TEST(StartAir, FromGroundAirTheApuOrTheOtherEngine)
{
    const struct
    {
        const char* name;
        bool gndHp, apu, eng1Bleeding, eng2Bleeding, xbleedOpen;
        bool eng1Ok, eng2Ok;
    } cases[] = {
        {"nothing", false, false, false, false, true, false, false},
        {"ground air, crossbleed shut", true, false, false, false, false, true, false},
        {"APU, crossbleed open", false, true, false, false, true, true, true},
        {"engine 1 running, crossbleed open", false, false, true, false, true, false, true},
        {"engine 2 running, crossbleed shut", false, false, false, true, false, false, false},
        {"engine 2 running, crossbleed open", false, false, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        OverheadState s;
        s.GndHpConnected = c.gndHp;
        s.ApuBleedOn = s.ApuAvailable = c.apu;
        s.ApuN = c.apu ? 100 : 0;
        s.Eng1Running = s.Eng1BleedOn = c.eng1Bleeding;
        s.Eng2Running = s.Eng2BleedOn = c.eng2Bleeding;
        s.XbleedValveOpen = c.xbleedOpen;
        updateStartAir(s);
        EXPECT_EQ(s.Eng1StartAirOk, c.eng1Ok) << c.name;
        EXPECT_EQ(s.Eng2StartAirOk, c.eng2Ok) << c.name;
    }
}

namespace {

struct StartFixture : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState s;
    simlink::MemoryLink sim;
    EngineStart start{clock, s, sim};

    StartFixture()
    {
        sim.open();
        s.OnGround = true;
        s.OnGroundFlag = 1;
        s.Pack1On = s.Pack2On = true;
        // APU air through the crossbleed to both engines.
        s.ApuBleedOn = s.ApuAvailable = true;
        s.ApuN = 100;
        s.XbleedSel = kXbleedAuto;
        updateBleedValves(s);
        updateStartAir(s);
    }
    std::int16_t word(std::uint32_t offset) const { return sim.get<std::int16_t>(offset); }
};

} // namespace

TEST_F(StartFixture, StartUpReleasesStartersAndFuelOnlyOnceTheLinkIsOpen)
{
    sim.set<std::int16_t>(kEng1FuelLeverOffset, kFuelOn);
    sim.set<std::int16_t>(kEng2StarterOffset, kStarterOn);
    sim.close();
    start.releaseStartersAndFuel();
    EXPECT_EQ(word(kEng1FuelLeverOffset), kFuelOn); // the link is not open yet
    sim.open();
    s.EngModeSel = kEngModeIgnStart;
    start.releaseStartersAndFuel();
    for (std::uint32_t offset :
         {kEng1StarterOffset, kEng1FuelLeverOffset, kEng2StarterOffset, kEng2FuelLeverOffset})
        EXPECT_EQ(word(offset), 0) << offset;
    EXPECT_EQ(s.EngModeSel, kEngModeNorm);
}

TEST_F(StartFixture, AutomaticStartFromMasterOnToThePacksReopening)
{
    start.selectIgnStart();
    EXPECT_TRUE(s.EngStartSeq);
    EXPECT_FALSE(s.Pack1On || s.Pack2On);
    EXPECT_TRUE(s.Pack1HeldForStart && s.Pack2HeldForStart);
    EXPECT_TRUE(start.packTimer().enabled());

    start.setMaster(1, true);
    EXPECT_TRUE(s.Eng1MasterOn);
    EXPECT_TRUE(s.Eng1StartValveOpen);
    EXPECT_EQ(word(kEng1StarterOffset), kStarterOn);
    EXPECT_FALSE(start.packTimer().enabled());

    // Fuel above 22 % N2 on the ground, with ignition from 16 %.
    s.Eng1N2 = 22;
    start.update();
    EXPECT_TRUE(s.IgnitionOn);
    EXPECT_EQ(word(kEng1FuelLeverOffset), 0);
    s.Eng1N2 = 22.1;
    start.update();
    EXPECT_EQ(word(kEng1FuelLeverOffset), kFuelOn);

    // Above 50 % the start ends: valve closed, ignition off on the ground,
    // the re-opening timer started and not restarted by the following ticks.
    s.Eng1N2 = 51;
    start.update();
    EXPECT_FALSE(s.Eng1StartValveOpen);
    EXPECT_FALSE(s.IgnitionOn);
    EXPECT_TRUE(start.packTimer().enabled());
    for (int tick = 0; tick < 546; ++tick) {
        clock.advance(55ms);
        start.update();
    }
    // At 30 s the selector was still at IGN/START: no packs, and the next
    // tick starts the count again.
    EXPECT_FALSE(s.Pack1On);
    EXPECT_TRUE(start.packTimer().enabled());

    start.selectNorm();
    EXPECT_FALSE(s.EngStartSeq);
    clock.advance(30s);
    EXPECT_TRUE(s.Pack1On && s.Pack2On);
    EXPECT_FALSE(s.Pack1HeldForStart || s.Pack2HeldForStart);
    EXPECT_FALSE(start.packTimer().enabled());
}

TEST_F(StartFixture, InFlightFuelComesAbove15PercentWithIgnition)
{
    s.OnGround = false;
    start.turnModeKnob(1);
    EXPECT_EQ(s.EngModeSel, kEngModeIgnStart);
    EXPECT_TRUE(s.EngStartSeq);
    start.toggleMaster(2);
    s.Eng2N2 = 15.5;
    start.update();
    EXPECT_TRUE(s.IgnitionOn);
    EXPECT_EQ(word(kEng2FuelLeverOffset), kFuelOn);
    EXPECT_EQ(word(kEng2StarterOffset), kStarterOn);

    // Master off: starter and fuel cut; the selector at IGN/START keeps the
    // sequence armed until it turns back to NORM.
    start.toggleMaster(2);
    EXPECT_FALSE(s.Eng2MasterOn);
    EXPECT_TRUE(s.EngStartSeq);
    EXPECT_EQ(word(kEng2FuelLeverOffset), 0);
    EXPECT_EQ(word(kEng2StarterOffset), 0);
    EXPECT_TRUE(start.packTimer().enabled());
    start.turnModeKnob(-1);
    EXPECT_FALSE(s.EngStartSeq);
}

TEST_F(StartFixture, ManStartGivesFuelAtOnceFromTheMaster)
{
    start.selectIgnStart();
    start.clickManStart(1);
    EXPECT_TRUE(s.ManStart1On);
    EXPECT_EQ(word(kEng1StarterOffset), kStarterOn); // its own starter, engine not running
    sim.set<std::int16_t>(kEng1StarterOffset, 0);

    start.setMaster(1, true);
    EXPECT_EQ(word(kEng1FuelLeverOffset), kFuelOn);
    EXPECT_EQ(word(kEng1StarterOffset), 0);

    // MAN START off closes the valve and releases the starter; the selector
    // at IGN/START keeps the sequence armed, at CRANK it ends.
    sim.set<std::int16_t>(kEng1StarterOffset, kStarterOn);
    start.clickManStart(1);
    EXPECT_FALSE(s.Eng1StartValveOpen);
    EXPECT_EQ(word(kEng1StarterOffset), 0);
    EXPECT_TRUE(s.EngStartSeq);
    start.clickManStart(1);
    start.selectCrank();
    start.clickManStart(1);
    EXPECT_FALSE(s.EngStartSeq);
}

TEST_F(StartFixture, SelectorAndPackButtons)
{
    start.turnModeKnob(-1);
    EXPECT_EQ(s.EngModeSel, kEngModeCrank);
    start.turnModeKnob(-1);
    EXPECT_EQ(s.EngModeSel, kEngModeCrank);
    // Up from CRANK only turns it; from NORM it prepares the start.
    start.turnModeKnob(1);
    EXPECT_FALSE(s.EngStartSeq);
    EXPECT_TRUE(s.Pack1On);
    start.turnModeKnob(1);
    EXPECT_TRUE(s.EngStartSeq);
    EXPECT_FALSE(s.Pack1On);
    start.turnModeKnob(1);
    EXPECT_EQ(s.EngModeSel, kEngModeIgnStart);

    // A pack turned back on by hand keeps its held flag; turned off, loses it.
    start.clickPack(1);
    EXPECT_TRUE(s.Pack1On && s.Pack1HeldForStart);
    start.clickPack(1);
    EXPECT_FALSE(s.Pack1On || s.Pack1HeldForStart);
    start.selectCrank();
    EXPECT_EQ(s.EngModeSel, kEngModeCrank);
    EXPECT_TRUE(s.EngStartSeq);
}
