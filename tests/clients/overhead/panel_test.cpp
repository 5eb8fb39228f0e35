// The overhead panels' controls on the state, the system models and the
// simulator: light outputs, APU start, external power, guards, the wing
// anti-ice ground timer, the simulator writes of the push-buttons and the
// knobs' hints.

#include "clients/overhead/fuel.h"
#include "clients/overhead/lights.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/panel_handlers.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <functional>
#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

namespace {

// Drives the overhead panel by control name against an in-memory simulator and a manual clock,
// then checks state fields, simulator values and picture frames. A mouse action goes through
// panel.mouse, which changes the shared state or writes to the simulator at once. A cycle tick
// then reads the simulator into that state, writes lights and signs back and refreshes the
// pictures. A test that changes a simulator value therefore has to tick before a press can react
// to it. The light and guard tables build a new Panel for each row, so nothing carries over
// between rows.
struct Panel
{
    // The order of these members matters: each later one is built from references to earlier ones,
    // and the start state takes the clock's tick count.
    timing::ManualClock clock;
    OverheadState state = overheadStartState(clock.tickCount());
    simlink::MemoryLink sim;
    SystemsCycle cycle{clock, state, sim};
    FuelXfeedValve xfeed{clock, state};
    PanelHandlers panel{clock, state, sim, cycle, xfeed};

    Panel() { cycle.connectSimulator(); }

    // ASSERT_TRUE leaves only this helper when it fails. The calling test is marked failed but
    // runs on, so later failures in the same test may just follow from this one.
    void click(std::string_view name, PanelWindow window = PanelWindow::Lower)
    {
        ASSERT_TRUE(panel.mouse(window, name, MouseAction::Click)) << name;
    }
    void release(std::string_view name, MouseButton b = MouseButton::Left,
                 PanelWindow window = PanelWindow::Lower)
    {
        ASSERT_TRUE(panel.mouse(window, name, MouseAction::Release, b)) << name;
    }
    int frame(std::string_view name, PanelWindow window = PanelWindow::Lower)
    {
        return cycle.pictures().frame(window, name);
    }
    // Sets only the simulator's flag. The state's own ground flag follows at the next tick.
    void onGround(bool ground) { sim.set<std::int16_t>(kOnGroundOffset, ground ? 1 : 0); }
    // Takes the legs in the order nose, right, left. In these tests 0 is up, 16383 is down and a
    // value between them is a leg in transit.
    void gear(std::int32_t nose, std::int32_t right, std::int32_t left)
    {
        sim.set<std::int32_t>(kNoseGearOffset, nose);
        sim.set<std::int32_t>(kRightGearOffset, right);
        sim.set<std::int32_t>(kLeftGearOffset, left);
    }
    // Counts from the whole call log of the link and takes only writes that went through, so a
    // refused write does not count.
    int writesAt(std::uint32_t offset) const
    {
        int n = 0;
        for (const auto& c : sim.calls())
            n += c.kind == simlink::MemoryLink::Call::Kind::Write && c.offset == offset && c.ok;
        return n;
    }
};

struct PanelFixture : ::testing::Test, Panel
{
};

} // namespace

TEST_F(PanelFixture, LightOutputsFollowTheSwitchesAndKeepTheSimulatorsOtherBits)
{
    constexpr std::uint16_t kCabin = 1 << 9; // a light the panel has no switch for
    struct Case
    {
        const char* what;
        std::function<void(Panel&)> set;
        // The mask picks the light bits that a row checks and bits holds their expected values. A
        // row about the signs uses 0 for both, which makes the light check pass whatever the word
        // holds.
        std::uint16_t mask, bits;
        int noSmoking; // -1: not checked
    };
    const Case cases[] = {
        {"strobe AUTO on the ground", [](Panel& f) { f.release("StrobeAutoShape"); }, kStrobeLight,
         0, -1},
        {"strobe AUTO in flight",
         [](Panel& f) {
             // Undoes the ground flag that the loop below sets before it calls this function.
             f.onGround(false);
             f.release("StrobeAutoShape");
         },
         kStrobeLight, kStrobeLight, -1},
        {"strobe OFF in flight",
         [](Panel& f) {
             f.onGround(false);
             f.release("StrobeOFFshape");
         },
         kStrobeLight, 0, -1},
        {"NAV & LOGO ON keeps the cabin bit",
         [&](Panel& f) { f.sim.set<std::uint16_t>(kLightWordOffset, kCabin); },
         kNavLight | kLogoLight | kCabin, kNavLight | kLogoLight | kCabin, -1},
        {"NAV & LOGO OFF clears both, the cabin bit stays",
         [&](Panel& f) {
             // Starts with both lights lit in the simulator, so the row shows that OFF clears bits
             // that were already set and not merely leaves them out.
             f.sim.set<std::uint16_t>(kLightWordOffset, kCabin | kNavLight | kLogoLight);
             f.release("NavLtShapeOFF");
         },
         kNavLight | kLogoLight | kCabin, kCabin, -1},
        {"both landing lights retracted, nose OFF",
         [](Panel& f) {
             // Neither RETRACT nor OFF counts as lit. Both sides share one landing light bit, so
             // it clears here because neither side asks for it.
             f.release("LDGltLShapeRETRACT");
             f.release("LDGltRShapeOFF");
             f.release("NoseLTshapeOFF");
         },
         kLandingLight | kTaxiLight, 0, -1},
        {"one landing light, nose TAXI",
         [](Panel& f) {
             // The right light keeps its start position, and that alone holds the shared landing
             // bit.
             f.release("LDGltLShapeOFF");
             f.release("NoseLTshapeTAXI");
         },
         kLandingLight | kTaxiLight, kLandingLight | kTaxiLight, -1},
        {"NO SMOKING AUTO, gear down",
         [](Panel& f) {
             f.gear(16383, 16383, 16383);
             f.release("NoSmokingSignShapeAuto");
         },
         0, 0, 1},
        {"NO SMOKING AUTO, a leg in transit",
         [](Panel& f) {
             // One leg away from 0 is enough to keep the sign lit, even with the other two up.
             f.gear(0, 8000, 0);
             f.release("NoSmokingSignShapeAuto");
         },
         0, 0, 1},
        {"NO SMOKING AUTO, all legs up",
         [](Panel& f) {
             f.gear(0, 0, 0);
             f.release("NoSmokingSignShapeAuto");
         },
         0, 0, 0},
        {"NO SMOKING OFF", [](Panel& f) { f.release("NoSmokingSignShapeOFF"); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Panel f;
        // Every row starts on the ground with the gear down, and its own function runs afterwards
        // so that it can override both. The single tick then turns switches and simulator values
        // into outputs.
        f.onGround(true);
        f.gear(16383, 16383, 16383);
        c.set(f);
        f.cycle.tick();
        EXPECT_EQ(f.sim.get<std::uint16_t>(kLightWordOffset) & c.mask, c.bits) << c.what;
        // Rows marked -1 skip this check.
        if (c.noSmoking >= 0) {
            EXPECT_EQ(f.sim.get<std::uint8_t>(kNoSmokingSignOffset), c.noSmoking) << c.what;
        }
        // No row touches the seat belt switch, so the sign has to stay lit throughout.
        EXPECT_EQ(f.sim.get<std::uint8_t>(kSeatBeltSignOffset), 1) << c.what;
    }
}

TEST_F(PanelFixture, SeatBeltsOffAndAFailedReadStartFromAnEmptyWord)
{
    // Bit 9 belongs to no switch on the panel. It survives a tick only by being carried over from
    // the light word that was just read.
    sim.set<std::uint16_t>(kLightWordOffset, 1 << 9);
    release("SeatBeltSignShapeOFF");
    cycle.tick();
    EXPECT_EQ(sim.get<std::uint8_t>(kSeatBeltSignOffset), 0);
    // The read fails, the write goes through: nothing of the old word is kept.
    sim.failQueueAt(kApuNOffset);
    cycle.tick();
    EXPECT_EQ(sim.get<std::uint16_t>(kLightWordOffset) & (1 << 9), 0);
}

TEST_F(PanelFixture, ApuStartNeedsTheMasterAndTurnsToAvailAbove95Percent)
{
    // With the left pumps off, a tick would clear the APU master again and send the shutdown, and
    // the checks after the first tick would fail.
    state.LtkPump1Sw = true; // the APU burns fuel from the left side
    // Pressed before the master, START neither latches nor writes anything to the simulator.
    click("APUstartKorry");
    EXPECT_FALSE(state.ApuStartOn);
    EXPECT_EQ(writesAt(kApuStartOffset), 0);

    click("APUmasterSWkorry");
    click("APUstartKorry");
    EXPECT_TRUE(state.ApuStartOn);
    // The press itself writes the start value, before any tick has run.
    EXPECT_EQ(sim.get<float>(kApuStartOffset), 50.0f);
    cycle.tick();
    EXPECT_EQ(frame("APUstartKorry"), 1); // ON
    EXPECT_EQ(frame("APUmasterSWkorry"), 1);

    // Just above the 95 percent limit. The tick reads the speed, switches the picture to AVAIL and
    // drops the START latch.
    sim.set<float>(kApuNOffset, 96.0f);
    cycle.tick();
    EXPECT_EQ(frame("APUstartKorry"), 3); // AVAIL
    EXPECT_FALSE(state.ApuStartOn) << "AVAIL releases START";

    // The master off shuts the APU down and darkens START.
    click("APUmasterSWkorry");
    // Control number and parameter travel together in one eight-byte value, so both are compared
    // at once.
    EXPECT_EQ(sim.get<std::uint64_t>(kSimControlOffset), simControlWord(kApuShutDownControl, 0));
    // The test brings the speed down itself, so that START can leave AVAIL and go dark.
    sim.set<float>(kApuNOffset, 0.0f);
    cycle.tick();
    EXPECT_EQ(frame("APUstartKorry"), 2);
}

TEST_F(PanelFixture, ExtPwrOnlyComesOnWhileAvailable)
{
    onGround(false);
    // Carries the ground flag into the state before the press, which depends on it.
    cycle.tick();
    click("ElecExtPwrKorry");
    EXPECT_FALSE(state.ExtPwrOn);
    cycle.tick();
    EXPECT_EQ(frame("ElecExtPwrKorry"), 2); // dark

    onGround(true);
    cycle.tick();
    EXPECT_EQ(frame("ElecExtPwrKorry"), 3); // AVAIL
    click("ElecExtPwrKorry");
    EXPECT_TRUE(state.ExtPwrOn);
    cycle.tick();
    EXPECT_EQ(frame("ElecExtPwrKorry"), 1); // ON

    // Taking off loses it at the next press.
    onGround(false);
    // This tick makes external power unavailable but leaves ExtPwrOn to the press that follows.
    cycle.tick();
    click("ElecExtPwrKorry");
    EXPECT_FALSE(state.ExtPwrOn);
}

TEST_F(PanelFixture, AGuardsTopStripTogglesItAndTheRestOpensIt)
{
    struct Case
    {
        PanelWindow window;
        const char* part;
        // A pointer to member lets one loop check any guard flag of the state.
        bool OverheadState::*guard;
        // Null where the row does not check a picture.
        const char* picture;
    };
    using W = PanelWindow;
    // The window is part of a control's identity: ELECratGuardShape1 moves the emergency generator
    // guard in the lower window and the RAT guard in the upper one.
    const Case cases[] = {
        {W::Lower, "ELECratGuardShape1", &OverheadState::EmerGenGuardClosed, "EmerGenGuardClosed"},
        {W::Lower, "ELECratGuardShape2", &OverheadState::EmerGenGuardClosed, nullptr},
        {W::Lower, "RamAirCondShape2", &OverheadState::RamAirGuardClosed, "RamAirGuardClosed"},
        {W::Lower, "DitchingShape1", &OverheadState::DitchingGuardClosed, nullptr},
        {W::Lower, "ManStartShape1", &OverheadState::ManStart1GuardClosed, "ManStart1GuardClosed"},
        {W::Lower, "ManStart2Shape1", &OverheadState::ManStart2GuardClosed, nullptr},
        {W::Upper, "ELECratGuardShape1", &OverheadState::RatGuardClosed, "RatGuardClosed"},
        {W::Upper, "ELECbluePumGuardShape1", &OverheadState::BluePumpGuardClosed, nullptr},
    };
    for (const Case& c : cases) {
        Panel f;
        // Guards start closed, so the first release must open this one and the second must close
        // it. The picture follows at the tick, with frame 0 for open and 1 for closed.
        ASSERT_TRUE(f.state.*c.guard) << c.part;
        f.release(c.part, MouseButton::Left, c.window);
        EXPECT_FALSE(f.state.*c.guard) << c.part;
        f.cycle.tick();
        if (c.picture) {
            EXPECT_EQ(f.frame(c.picture, c.window), 0) << c.part;
        }
        f.release(c.part, MouseButton::Left, c.window);
        EXPECT_TRUE(f.state.*c.guard) << c.part;
        f.cycle.tick();
        if (c.picture) {
            EXPECT_EQ(f.frame(c.picture, c.window), 1) << c.part;
        }
    }
    const Case bodies[] = {
        {W::Lower, "ELECratGuardShape3", &OverheadState::EmerGenGuardClosed, nullptr},
        {W::Lower, "RamAirCondShape4", &OverheadState::RamAirGuardClosed, nullptr},
        {W::Lower, "DitchingShape", &OverheadState::DitchingGuardClosed, nullptr},
        {W::Lower, "ManStartShape6", &OverheadState::ManStart1GuardClosed, nullptr},
        {W::Lower, "ManStart2Shape", &OverheadState::ManStart2GuardClosed, nullptr},
        {W::Upper, "ELECratGuardShape", &OverheadState::RatGuardClosed, nullptr},
        {W::Upper, "ELECbluePumGuardShape", &OverheadState::BluePumpGuardClosed, nullptr},
    };
    for (const Case& c : bodies) {
        Panel f;
        f.release(c.part, MouseButton::Left, c.window);
        // The second release is the real check: a part that toggled would have closed the guard
        // again.
        f.release(c.part, MouseButton::Left, c.window);
        EXPECT_FALSE(f.state.*c.guard) << c.part << " only opens";
    }
}

TEST_F(PanelFixture, TheRatButtonsPictureWaitsForItsGuard)
{
    state.RatDeployed = true;
    cycle.tick();
    EXPECT_EQ(frame("ElecRATkorry", PanelWindow::Upper), 0) << "its first frame, kept";
    state.RatDeployed = false;
    // Once the guard is open, the next tick draws the button from the state: frame 1 with
    // RatDeployed cleared, then frame 0 after the button is released.
    release("ELECratGuardShape", MouseButton::Left, PanelWindow::Upper);
    cycle.tick();
    EXPECT_EQ(frame("ElecRATkorry", PanelWindow::Upper), 1);
    release("ElecRATkorry", MouseButton::Left, PanelWindow::Upper);
    cycle.tick();
    EXPECT_EQ(frame("ElecRATkorry", PanelWindow::Upper), 0);
}

TEST_F(PanelFixture, WingAntiIceGoesOffThirtySecondsAfterSwitchingOnTheGround)
{
    onGround(true);
    cycle.tick();
    click("WingAIkorry");
    EXPECT_TRUE(state.WingAntiIceOn);
    // The read batch loads this same offset into WingAntiIceOn, so the press has to write it.
    // Otherwise the next tick would switch the state back off.
    EXPECT_EQ(sim.get<std::uint8_t>(kWingAntiIceOffset), 1);
    // Stops one second short of the limit. Advancing the clock also runs the 55 ms cycle, so the
    // switch has to hold through those ticks as well.
    clock.advance(29s);
    EXPECT_TRUE(state.WingAntiIceOn);
    clock.advance(1s);
    EXPECT_FALSE(state.WingAntiIceOn);
    EXPECT_EQ(sim.get<std::uint8_t>(kWingAntiIceOffset), 0);
    EXPECT_TRUE(clock.isArmed(panel.wingAntiIceGroundTimer())) << "it runs until the button";

    // In flight the timer stops.
    onGround(false);
    // The press decides by the ground flag in the state, so the tick must come first.
    cycle.tick();
    click("WingAIkorry");
    EXPECT_FALSE(clock.isArmed(panel.wingAntiIceGroundTimer()));
    // Twice the ground delay, to show that nothing switches it off in flight.
    clock.advance(60s);
    EXPECT_TRUE(state.WingAntiIceOn);
}

TEST_F(PanelFixture, PushButtonsWriteTheirSimulatorSwitches)
{
    struct Case
    {
        const char* button;
        std::uint32_t offset;
        // Each row reads its value with its own type, because the switches are 8, 16 or 32 bits
        // wide.
        std::function<std::int64_t(const simlink::MemoryLink&)> value;
    };
    const Case cases[] = {
        {"ENG1AIkorry", kEng1AntiIceOffset,
         [](const simlink::MemoryLink& s) { return s.get<std::uint16_t>(kEng1AntiIceOffset); }},
        {"ENG2AIkorry", kEng2AntiIceOffset,
         [](const simlink::MemoryLink& s) { return s.get<std::uint16_t>(kEng2AntiIceOffset); }},
        {"ElecGEN1Korry", kGen1Offset,
         [](const simlink::MemoryLink& s) { return s.get<std::int32_t>(kGen1Offset); }},
        {"ElecGEN2Korry", kGen2Offset,
         [](const simlink::MemoryLink& s) { return s.get<std::int32_t>(kGen2Offset); }},
        {"ElecAPUgenKorry", kApuGenOffset,
         [](const simlink::MemoryLink& s) { return s.get<std::uint8_t>(kApuGenOffset); }},
    };
    // No tick runs in this loop, so the one write counted after the first press comes from the
    // button alone. The second press writes 0.
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_EQ(c.value(sim), 1) << c.button;
        EXPECT_EQ(writesAt(c.offset), 1) << c.button;
        click(c.button);
        EXPECT_EQ(c.value(sim), 0) << c.button;
    }
}

TEST_F(PanelFixture, KnobsTurnWithinTheirRangesAndTellTheirValue)
{
    EXPECT_EQ(panel.hint(PanelWindow::Lower, "CockPitTempShape1"), "24\u00B0C");
    // Right turns raise the selection from 24 and it holds at 30, however many more follow.
    for (int i = 0; i < 10; ++i)
        release("CockPitTempShape1", MouseButton::Right);
    EXPECT_EQ(state.CockpitTempSel, 30);
    // Clicking a mark on the scale selects its value directly, without stepping from the old one.
    release("CockPitTempShape2");
    EXPECT_EQ(state.CockpitTempSel, 18);
    release("CargoAFTTempShape3");
    EXPECT_EQ(panel.hint(PanelWindow::Lower, "CargoAFTTempShape1"), "15\u00B0C");

    EXPECT_EQ(panel.hint(PanelWindow::Lower, "LDGelevShape"), "Auto");
    // Three steps to the right lead from Auto to -200ft, and the Auto mark returns there in one.
    release("LDGelevShape", MouseButton::Right);
    release("LDGelevShape", MouseButton::Right);
    release("LDGelevShape", MouseButton::Right);
    EXPECT_EQ(panel.hint(PanelWindow::Lower, "LDGelevShape"), "-200ft");
    release("LDGelevAutoShape");
    EXPECT_EQ(panel.hint(PanelWindow::Lower, "LDGelevShape"), "Auto");
    // A control without a value to tell gives an empty hint.
    EXPECT_EQ(panel.hint(PanelWindow::Lower, "Pack1Korry"), "");

    // PACK FLOW turns on release, the crossbleed on press.
    release("PackFlowShape", MouseButton::Right);
    EXPECT_EQ(state.PackFlowSel, 1);
    release("PackFlowShape3");
    EXPECT_EQ(state.PackFlowSel, 2);
    // Calls the handlers directly because the helpers send only clicks and releases.
    ASSERT_TRUE(
        panel.mouse(PanelWindow::Lower, "XbleedROTSHAPE1", MouseAction::Press, MouseButton::Right));
    EXPECT_EQ(state.XbleedSel, kXbleedAuto);
    // The pictures are drawn by the tick, and their frame numbers equal the selector positions.
    cycle.tick();
    EXPECT_EQ(frame("XbleeRotPic"), kXbleedAuto);
    EXPECT_EQ(frame("PackFlowPict"), 2);

    // MAN V/S CTL is held, and springs back.
    ASSERT_TRUE(panel.mouse(PanelWindow::Lower, "PressManShapeDN", MouseAction::Press));
    // Position 2 lasts while the button is down, and the release brings back the rest position 1.
    EXPECT_EQ(state.CabinVsSw, 2);
    release("PressManShapeDN");
    EXPECT_EQ(state.CabinVsSw, 1);
}

TEST_F(PanelFixture, ControlsWithoutAHandlerDoNothing)
{
    // A handler is found by window, name and action together. A known name such as Pack1Korry is
    // still refused for the wrong action or in the wrong window, and the false result tells the
    // caller.
    EXPECT_FALSE(panel.mouse(PanelWindow::Lower, "RamAirCondShape5", MouseAction::Release));
    EXPECT_FALSE(panel.mouse(PanelWindow::Lower, "Pack1Korry", MouseAction::Press));
    EXPECT_FALSE(panel.mouse(PanelWindow::Upper, "Pack1Korry", MouseAction::Click));
    EXPECT_FALSE(PanelHandlers::handles(PanelWindow::Lower, "StrobeSwitchShape"));
}
