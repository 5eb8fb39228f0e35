// The outside overhead panel's bridge: key codes operating the controls, the
// autobrake and A/SKID byte both ways, and the lamp words.

#include "clients/overhead/brakes.h"
#include "clients/overhead/fuel.h"
#include "clients/overhead/hardware_bridge.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/panel_handlers.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace overhead;

namespace {

// The whole panel on an in-memory simulator. The members refer to those declared above them, so
// their order matters: the clock gives the state its start tick, and the cycle, crossfeed valve
// and handlers share that one state. The link is connected in the constructor, so a test just
// places bytes in the simulator, calls tick() and reads the result.
struct Bridge : ::testing::Test
{
    timing::ManualClock clock;
    OverheadState state = overheadStartState(clock.tickCount());
    simlink::MemoryLink sim;
    SystemsCycle cycle{clock, state, sim};
    FuelXfeedValve xfeed{clock, state};
    PanelHandlers panel{clock, state, sim, cycle, xfeed};

    Bridge() { cycle.connectSimulator(); }

    std::uint8_t key() const { return sim.get<std::uint8_t>(kHardwareKeyOffset); }
    std::uint8_t byte() const { return sim.get<std::uint8_t>(kHardwareByteOffset); }
    std::uint16_t lamps() const { return sim.get<std::uint16_t>(kHardwareLampsOffset); }
};

} // namespace

// Code 0 is the idle byte and 106 the first code past the end. Every code up to kLastHardwareKey
// must lead to a window and control that PanelHandlers can operate, so adding a code without its
// handler fails here.
TEST(HardwareKeys, EveryCodeNamesAControlWithAHandlerAndNoOtherCodeDoes)
{
    EXPECT_FALSE(hardwareKey(0));
    EXPECT_FALSE(hardwareKey(106));
    EXPECT_FALSE(hardwareKey(200));
    for (int code = 1; code <= kLastHardwareKey; ++code) {
        const auto k = hardwareKey(code);
        // A fatal check, because k is dereferenced on the next line.
        ASSERT_TRUE(k) << code;
        EXPECT_TRUE(PanelHandlers::handles(k->window, k->control)) << code << " " << k->control;
    }
}

TEST_F(Bridge, AKeyCodeOperatesItsControlAsTheMouseWouldOnceAndIsCleared)
{
    const bool pack1 = state.Pack1On, fuelModeAuto = state.FuelModeAuto;
    sim.set<std::uint8_t>(kHardwareKeyOffset, 46);
    cycle.tick();
    EXPECT_NE(state.Pack1On, pack1); // clicked, as PACK 1 would be
    EXPECT_EQ(key(), 0);
    // PACK 1 toggles, so a code that stayed in the byte would turn it back to its first value on
    // this second tick.
    cycle.tick(); // the cleared byte operates nothing
    EXPECT_NE(state.Pack1On, pack1);

    // Right-button codes and a detent.
    sim.set<std::uint8_t>(kHardwareKeyOffset, 54); // cockpit temperature +1
    cycle.tick();
    // The start state selects 24, so one step up gives 25.
    EXPECT_EQ(state.CockpitTempSel, 25);
    sim.set<std::uint8_t>(kHardwareKeyOffset, 5); // strobe OFF
    cycle.tick();
    EXPECT_EQ(state.StrobeSw, 2);
    sim.set<std::uint8_t>(kHardwareKeyOffset, 93); // upper: fuel MODE SEL
    cycle.tick();
    EXPECT_NE(state.FuelModeAuto, fuelModeAuto);
}

TEST_F(Bridge, ACodeAbove105IsClearedWithNothingChanged)
{
    // One tick runs before the snapshot, so what a first tick changes by itself is not mistaken
    // for an effect of the code.
    cycle.tick();
    const OverheadState before = state;
    sim.set<std::uint8_t>(kHardwareKeyOffset, 200);
    cycle.tick();
    EXPECT_EQ(key(), 0);
    EXPECT_EQ(state.Pack1On, before.Pack1On);
    EXPECT_EQ(state.StrobeSw, before.StrobeSw);
    EXPECT_EQ(state.ExtPwrOn, before.ExtPwrOn);
}

TEST_F(Bridge, AKeyIsTakenOnlyAfterAGoodRead)
{
    const bool pack1 = state.Pack1On;
    sim.set<std::uint8_t>(kHardwareKeyOffset, 46);
    // With the exchange failing, the tick must neither operate the control nor clear the byte, so
    // the key press is not lost.
    sim.setExchangesFail(true);
    cycle.tick();
    sim.setExchangesFail(false);
    EXPECT_EQ(key(), 46);
    EXPECT_EQ(state.Pack1On, pack1);
}

// Green pressure, the spoilers and A/SKID are set so that nothing but the pedal can cancel the
// mode. The timer is started by hand to stand for braking under way. The byte ends with the A/SKID
// bit alone, as both the pedal bit and the mode are gone.
TEST_F(Bridge, ThePedalCancelsABrakingAutobrakeAndItsBitIsClearedInTheSameTick)
{
    state.GreenPsi = 3000;
    state.GroundSpoilersOut = true;
    state.AutoBrakeMode = kAutoBrakeMed;
    cycle.autobrake().timer().start();
    sim.set<std::uint8_t>(kHardwareByteOffset, kBrakePedalBit | kAntiSkidBit);
    cycle.tick();
    EXPECT_EQ(state.AutoBrakeMode, kAutoBrakeOff);
    EXPECT_FALSE(cycle.autobrake().timer().enabled());
    EXPECT_EQ(byte(), kAntiSkidBit);
}

TEST_F(Bridge, TheByteCarriesTheAutobrakeModeDecelAndAntiSkid)
{
    struct Case
    {
        std::int32_t mode;
        bool decel, antiSkid;
        std::uint8_t byte;
    };
    // The A/SKID bit is 0x20, so LO with A/SKID gives 0x20 + 0x02 = 0x22 and MAX gives 0x20 + 0x08
    // = 0x28. MED with DECEL adds 0x14 to make 0x34.
    const Case cases[] = {
        {kAutoBrakeMed, true, true, 0x34},
        {kAutoBrakeLo, false, true, 0x22},
        {kAutoBrakeMax, false, true, 0x28},
        {kAutoBrakeOff, false, false, 0x00},
    };
    for (const Case& c : cases) {
        OverheadState s;
        s.AutoBrakeMode = c.mode;
        s.DecelLight = c.decel;
        s.AntiSkidOn = c.antiSkid;
        EXPECT_EQ(hardwareByte(s), c.byte) << c.mode;
    }
    // Through a tick: MED decelerating with A/SKID on.
    state.GreenPsi = 3000;
    // The start state has no green pressure, which would cancel the autobrake during the tick,
    // hence the 3000 psi set first.
    state.AutoBrakeMode = kAutoBrakeMed;
    state.DecelLight = true;
    cycle.tick();
    EXPECT_EQ(byte(), 0x34);
}

// A zero byte counts as a switch movement only when it is a change. The zero found at the start
// leaves A/SKID on and the tick writes its bit; the same zero placed after that write differs from
// it and turns the switch off.
TEST_F(Bridge, WithoutHardwareTheZeroByteLeavesAntiSkidOnAndAHardwareChangeSetsIt)
{
    ASSERT_EQ(byte(), 0);
    cycle.tick();
    cycle.tick();
    EXPECT_TRUE(state.AntiSkidOn);
    EXPECT_EQ(byte(), kAntiSkidBit);

    sim.set<std::uint8_t>(kHardwareByteOffset, 0); // the hardware switch goes off
    cycle.tick();
    EXPECT_FALSE(state.AntiSkidOn);
    EXPECT_EQ(byte(), 0);
    cycle.tick();
    EXPECT_FALSE(state.AntiSkidOn);
    sim.set<std::uint8_t>(kHardwareByteOffset, kAntiSkidBit); // and on again
    cycle.tick();
    EXPECT_TRUE(state.AntiSkidOn);
}

TEST(LampWords, BatteriesAndItemValues)
{
    struct Case
    {
        std::int32_t item, value;
        double volts;
        std::uint16_t word;
    };
    // The word is digits put side by side. For a lamp they are its value plus 1, then the item
    // number: item 41 at 3 gives 4 and 41, so 441. For the batteries they are 5 or 6, then tenths
    // of a volt: 25.1 V gives 5 and 251, so 5251, and 0 V gives 50, not 5000.
    const Case cases[] = {
        {22, 0, 0.0, 50}, {22, 0, 25.1, 5251}, {22, 0, 28.0, 5280}, {49, 0, 28.0, 6280},
        {41, 3, 0, 441},  {7, 0, 0, 17},       {9, 2, 0, 39},       {1, 1, 0, 21},
    };
    for (const Case& c : cases) {
        OverheadState s;
        s.Bat1Volts = s.Bat2Volts = c.volts;
        // Items 22 and 49 take their words from the battery voltages, so they get no table value.
        if (c.item != 22 && c.item != 49) s.LampTable[std::size_t(c.item)] = c.value;
        EXPECT_EQ(lampWord(s, c.item), c.word) << c.item;
    }
}

TEST_F(Bridge, LampWordsCycleThroughTheItemsFromTheFirst)
{
    state.Bat1On = state.Bat2On = true;
    cycle.tick();
    // The same encoding written as a sum, which holds for a one-digit item: value 0 gives 11,
    // value 1 gives 21.
    EXPECT_EQ(lamps(), 1 * 10 + 1 + state.LampTable[1] * 10); // item 1 first
    for (int item = 2; item <= 49; ++item)
        cycle.tick();
    EXPECT_EQ(lamps() / 1000, 6); // item 49: battery 2
    cycle.tick();
    EXPECT_EQ(lamps() % 10, 1); // then item 1 again
    // LampItem already points to the item the next tick will send.
    EXPECT_EQ(state.LampItem, 2);
}

TEST_F(Bridge, LampsFollowThePushButtonPictures)
{
    state.Pack1On = true;
    state.FuelModeAuto = true;
    cycle.tick();
    EXPECT_EQ(state.LampTable[16], 0); // PACK 1 on: dark
    EXPECT_EQ(state.LampTable[48], 0); // fuel MODE SEL auto
    EXPECT_EQ(state.LampTable[41], 0); // X FEED off and shut
    panel.mouse(PanelWindow::Lower, "Pack1Korry", MouseAction::Click);
    panel.mouse(PanelWindow::Upper, "ModeSelKorry", MouseAction::Click);
    panel.mouse(PanelWindow::Upper, "fuelXfeedKorry", MouseAction::Click);
    // The table is refreshed by the tick, not by the click. The clock has not been advanced, so
    // the crossfeed valve has not begun to move.
    cycle.tick();
    EXPECT_EQ(state.LampTable[16], 1);
    EXPECT_EQ(state.LampTable[48], 1);
    EXPECT_EQ(state.LampTable[41], 1); // X FEED ON, valve still shut
    EXPECT_EQ(lampWord(state, 16), 216);
}
