// The FCU panel through its one key entry, on an in-memory simulator and a
// manual clock: knob steps and limits, managed and selected changes, the 10 s
// preselection windows, the push-buttons with their simulator writes, the ND
// selectors, baro and filters.

#include "common/pfd/pfd_attitude.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/fmgs.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using cycle::FcuKey;

namespace {

// Keys go in through the panel and results are read in three places: the cycle state, the core
// state and the simulator memory behind the link. No cycle pass runs here. Advancing the clock is
// enough for the panel's timers to fire, so the windows fall back without another call.
class Fcu : public ::testing::Test
{
protected:
    Fcu() { link.open(); }

    void press(FcuKey key) { panel.pressFcuKey(key); }
    // T must have the width and sign of the word at that offset: a heading is read as int16, an
    // altitude as uint16.
    template <typename T> T at(std::uint32_t offset) const { return link.get<T>(offset); }
    // Whether anything was written at `offset` since the calls were cleared.
    bool written(std::uint32_t offset) const
    {
        // Looks at recorded writes, not at memory, so it also notices a write of an unchanged
        // value. Values that a test places with link.set() do not count as writes.
        for (const auto& call : link.calls())
            if (call.kind == simlink::MemoryLink::Call::Kind::Write && call.offset == offset)
                return true;
        return false;
    }

    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    cycle::FcuPanel panel{fmgs, link, clock};
    // Names for parts of the model above, not copies; what the panel changes is visible through
    // them at once.
    cycle::State& c = fmgs.cycle;
    core::State& sim = fmgs.core;
};

plan::TFPLN point(long double lat, long double lon)
{
    plan::TFPLN p;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

} // namespace

TEST_F(Fcu, StartsWithTheHeadingSelectedInHdgVsAndNoLateralMode)
{
    EXPECT_TRUE(c.HdgSelected);
    EXPECT_FALSE(c.HdgManaged);
    EXPECT_FALSE(c.SpdSelected);
    EXPECT_TRUE(c.HdgVsMode);
    EXPECT_EQ(c.FmaLateralArmed, "");
    EXPECT_EQ(c.FmaLateralActive, "");
    EXPECT_EQ(c.NdMode, 3);
    EXPECT_EQ(c.NdRange, 10);
    // Position 1 is OFF, the place Sel1OFF leads to, so no VOR or ADF is chosen at the start.
    EXPECT_EQ(panel.selectorPosition(1), 1);
    EXPECT_EQ(panel.selectorPosition(2), 1);
    EXPECT_TRUE(panel.altStepThousand());
}

// --- Heading ----------------------------------------------------------------

TEST_F(Fcu, HeadingStepsWrapAndWriteTheHeadingWord)
{
    // One step up from 359 must give 0 and not 360; the step down then has to return from 0 to
    // 359.
    c.FcuHdgWindow = 359;
    press(FcuKey::HDGplus);
    EXPECT_EQ(c.FcuHdgWindow, 0);
    EXPECT_EQ(c.HeadingTarget, 0); // selected: the target follows at once
    EXPECT_EQ(at<std::int16_t>(model::FcuHeadingWordOffset), 0);
    press(FcuKey::HDGminus);
    EXPECT_EQ(c.FcuHdgWindow, 359);
    EXPECT_EQ(at<std::int16_t>(model::FcuHeadingWordOffset), 359);
    // The window timer runs for a selected heading too, not just for a managed preselection.
    EXPECT_TRUE(panel.headingTimer().enabled());
}

TEST_F(Fcu, HeadingPreselectionStartsFromThePresentValueOnlyWithTheAutopilot)
{
    sim.Heading = 87.4L;
    sim.ApHeadingTarget = 200;
    c.FcuHdgWindow = 10;

    press(FcuKey::HDGplus); // AP1 off: steps from its last value
    EXPECT_EQ(c.FcuHdgWindow, 11);

    // Lets the window time out, so the next turn counts as a first one. The same is done before
    // each of the cases below.
    clock.advance(10s);
    c.Ap1Engaged = true;
    // With the autopilot on, the first turn loads a value to start from and the second one steps
    // it: 200, then 201. Without it the knob steps at once, from 10 to 11.
    press(FcuKey::HDGplus); // selected, no window open: the autopilot target, no step
    EXPECT_EQ(c.FcuHdgWindow, 200);
    press(FcuKey::HDGplus);
    EXPECT_EQ(c.FcuHdgWindow, 201);

    clock.advance(10s);
    panel.pushHeadingKnob();
    press(FcuKey::HDGminus); // managed: the present heading, no step
    // The present heading is taken over unrounded.
    EXPECT_EQ(c.FcuHdgWindow, 87.4L);

    clock.advance(10s);
    c.HdgVsMode = false;
    // The track is the heading less the drift: 87.4 - 4 = 83.4.
    c.DriftAngle = 4;
    press(FcuKey::HDGminus); // TRK-FPA: the present track
    EXPECT_NEAR(static_cast<double>(c.FcuTrkWindow), 83.4, 1e-9);
}

TEST_F(Fcu, AManagedHeadingPreselectionFallsBackAfterTenSeconds)
{
    press(FcuKey::HDGMANAGED);
    c.HeadingTarget = 90;
    c.FcuHdgWindow = 90;
    // AP1 is off, so both turns step and the window reads 92.
    press(FcuKey::HDGplus);
    press(FcuKey::HDGplus);
    EXPECT_EQ(c.FcuHdgWindow, 92);
    EXPECT_EQ(c.HeadingTarget, 90); // managed: only the window moves
    clock.advance(9s);
    // 9 s have gone by; the step to 93 starts the time again, so 9 s later, 18 s after the first
    // turns, the window is still open.
    press(FcuKey::HDGplus); // a new step starts the 10 s again
    clock.advance(9s);
    EXPECT_EQ(c.FcuHdgWindow, 93);
    clock.advance(1s);
    // The window returns to the managed target, and the timer stops with it.
    EXPECT_EQ(c.FcuHdgWindow, 90);
    EXPECT_FALSE(panel.headingTimer().enabled());
}

TEST_F(Fcu, HeadingPushManagesNavAndPullSelectsHdg)
{
    // Too low for NAV to become active; the same push at 500 below does activate it.
    sim.RadioAltitude = 10;
    press(FcuKey::HDGMANAGED);
    EXPECT_EQ(c.FmaLateralArmed, "NAV"); // on the ground NAV is only armed
    EXPECT_EQ(c.FmaLateralActive, "");
    EXPECT_TRUE(c.HdgManaged);
    EXPECT_FALSE(c.HdgSelected);
    EXPECT_TRUE(c.HdgManagedDot);

    sim.RadioAltitude = 500;
    // An armed climb goes active together with NAV, and both armed modes are cleared.
    c.FmaVerticalArmed = "CLB";
    press(FcuKey::HDGMANAGED);
    EXPECT_EQ(c.FmaLateralActive, "NAV");
    EXPECT_EQ(c.FmaLateralArmed, "");
    EXPECT_EQ(c.FmaVerticalActive, "CLB");
    EXPECT_EQ(c.FmaVerticalArmed, "");

    // Pulling takes the autopilot's heading into window and target, whatever the window showed
    // before.
    sim.ApHeadingTarget = 271;
    press(FcuKey::HDGSEL);
    EXPECT_EQ(c.FcuHdgWindow, 271);
    EXPECT_EQ(c.HeadingTarget, 271);
    EXPECT_EQ(c.FmaLateralArmed, "HDG");
    EXPECT_EQ(c.FmaLateralActive, "");
    EXPECT_TRUE(c.HdgSelected);
    EXPECT_FALSE(c.HdgManaged);

    // Heading is selected from the pull above, so a refused push leaves the flag true.
    c.FlightPhase = "TOYMODE";
    press(FcuKey::HDGMANAGED);
    EXPECT_TRUE(c.HdgSelected); // pushing is refused in toy mode
}

// --- Speed ------------------------------------------------------------------

TEST_F(Fcu, ManagedSpeedPreselectionShowsTheSpeedThenStepsThenFallsBack)
{
    c.SpeedLowerLimit = 120;
    c.SpeedUpperLimit = 340;
    c.SpeedTarget = 250;
    sim.Ias = 231;
    // The first turn in managed speed shows the present 231 kt and the second steps to 232. The
    // target stays at 250, and that is what the window goes back to.
    press(FcuKey::IASplus);
    EXPECT_EQ(c.FcuSpeedWindow, 231);
    press(FcuKey::IASplus);
    EXPECT_EQ(c.FcuSpeedWindow, 232);
    EXPECT_EQ(c.SpeedTarget, 250);
    EXPECT_FALSE(written(model::FcuSpeedWordOffset)); // a managed preselection writes no target
    clock.advance(10s);
    EXPECT_EQ(c.FcuSpeedWindow, 250);
}

TEST_F(Fcu, SelectedSpeedStepsTheAutopilotSpeedWithinTheLimits)
{
    // The limits have fractions and the window holds whole knots, so the ends are the rounded
    // values: 340 and 120 are both reachable, and a step beyond either has no effect.
    c.SpeedLowerLimit = 120.4L;
    c.SpeedUpperLimit = 339.6L;
    c.FcuSpeedWindow = 250;
    press(FcuKey::SPDSEL);
    press(FcuKey::IASplus);
    EXPECT_EQ(c.FcuSpeedWindow, 251); // the first selected press already steps
    EXPECT_EQ(c.SpeedTarget, 251);
    EXPECT_EQ(at<std::uint16_t>(model::FcuSpeedWordOffset), 251);

    c.FcuSpeedWindow = 340;
    press(FcuKey::IASplus);
    EXPECT_EQ(c.FcuSpeedWindow, 340);
    c.FcuSpeedWindow = 120;
    press(FcuKey::IASminus);
    EXPECT_EQ(c.FcuSpeedWindow, 120);
}

TEST_F(Fcu, MachStepsTheSimulatorMachWhenSelected)
{
    c.MachMode = true;
    // The simulator keeps Mach as a fraction of 65536, so 0.78 is 51118.
    link.set<std::uint32_t>(model::ApMachOffset, 51118); // 0.78
    link.set<std::uint16_t>(model::ApSpeedOffset, 280);
    press(FcuKey::IASplus); // managed: shows the autopilot Mach, no step
    EXPECT_NEAR(static_cast<double>(c.FcuMachWindow), 0.78, 1e-4);
    // Showing the Mach is a read; the simulator's target must stay untouched until the speed is
    // selected.
    EXPECT_FALSE(written(model::ApMachOffset));

    clock.advance(10s);
    press(FcuKey::SPDSEL);
    press(FcuKey::IASplus);
    EXPECT_NEAR(static_cast<double>(c.FcuMachWindow), 0.79, 1e-4);
    EXPECT_NEAR(static_cast<double>(c.MachTarget), 0.79, 1e-4);
    // 51118 + 655.36 = 51773.36, rounded to 51773.
    EXPECT_EQ(at<std::uint32_t>(model::ApMachOffset),
              51773u); // round((51118 / 65536 + 0.01) x 65536)
    // In Mach mode the FCU word carries hundredths, 79 for 0.79.
    EXPECT_EQ(at<std::uint16_t>(model::FcuSpeedWordOffset), 79);
    // The speed target in knots comes from the simulator, the 280 placed at the autopilot speed
    // above.
    EXPECT_EQ(c.SpeedTarget, 280);
}

TEST_F(Fcu, SpeedPushTakesTheManagedSpeedAndPullTheWindow)
{
    // Different from the window's 210, so the source of each target can be told: a pull uses the
    // window, a push the managed speed.
    c.ManagedSpeed = 290;
    c.FcuSpeedWindow = 210;
    press(FcuKey::SPDSEL);
    EXPECT_TRUE(c.SpdSelected);
    EXPECT_EQ(sim.ApSpeedTarget, 210);
    EXPECT_EQ(c.SpeedTarget, 210);
    press(FcuKey::SPDMANAGED);
    EXPECT_FALSE(c.SpdSelected);
    EXPECT_EQ(c.SpeedTarget, 290);
    press(FcuKey::SPDMACH);
    EXPECT_TRUE(c.MachMode);
}

// --- Altitude ---------------------------------------------------------------

TEST_F(Fcu, AltitudeStepsAndTheirLimits)
{
    struct Case
    {
        std::int32_t from;
        FcuKey step;
        bool thousand;
        std::int32_t to;
    };
    const Case cases[] = {
        {44500, FcuKey::ALTplus, true, 45000}, {500, FcuKey::ALTminus, true, 0},
        {5000, FcuKey::ALTplus, false, 5100},  {5000, FcuKey::ALTminus, false, 4900},
        {50000, FcuKey::ALTplus, true, 50000}, // set by hardware: not dropped to 45,000
    };
    for (const Case& k : cases) {
        c.FcuAltWindow = k.from;
        // The step size is chosen by its own key first and stays set until the other one is
        // pressed.
        press(k.thousand ? FcuKey::ALTmill : FcuKey::ALTcent);
        press(k.step);
        EXPECT_EQ(c.FcuAltWindow, k.to) << k.from;
        EXPECT_EQ(c.FcuAltTarget, k.to) << k.from;
        // 50000 ft fits an unsigned 16-bit word but not a signed one.
        EXPECT_EQ(at<std::uint16_t>(model::FcuAltitudeWordOffset), k.to) << k.from;
    }
    // The steps above moved the target along with the window; in this phase turning the knob
    // leaves it alone.
    c.FlightPhase = "CRZ";
    c.FcuAltTarget = 35000;
    press(FcuKey::ALTplus);
    EXPECT_EQ(c.FcuAltTarget, 35000); // in cruise only a push or pull changes it
}

// Fixture for altitude changes in cruise. What a push or pull does depends on the window against
// the cruise level, on the distance still to go and on the armed mode, so each test sets a
// distance and a window first.
class FcuCruise : public Fcu
{
protected:
    // A plan with `nm` to go from the active element: two legs along the equator.
    void planToGo(long double nm)
    {
        // One degree along the equator is 60 NM and there are two legs: 300 NM give 2.5 degrees
        // each, with points at 0, 2.5 and 5.
        const long double deg = nm / 60 / 2;
        fmgs.fpln.ActiveFpln = {point(0, 0), point(0, deg), point(0, 2 * deg)};
        fmgs.fpln.ActiveFplnCursor.toIndex = 0;
    }
    void SetUp() override
    {
        c.FlightPhase = "CRZ";
        // A flight level in hundreds of feet: 350 stands for 35000 ft in the altitude window.
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
    }
};

TEST_F(FcuCruise, AltitudePushAboveTheCruiseLevelFarFromTheEndIsAStepClimb)
{
    planToGo(300);
    c.FcuAltWindow = 37000;
    press(FcuKey::ALTMANAGED);
    // 37000 ft is above 35000 ft, so the flight goes back to the climb phase and the cruise level
    // follows the window to 370.
    EXPECT_EQ(c.FlightPhase, "CLIMB");
    EXPECT_EQ(c.FmaVerticalActive, "CLB");
    EXPECT_EQ(fmgs.fpln.ActiveInitA.CruiseFl, 370);
    EXPECT_EQ(c.FcuAltTarget, 37000);
    EXPECT_FALSE(c.AltSelected);
}

TEST_F(FcuCruise, AltitudePullBelowTheCruiseLevelLowersItWithoutAPhaseChange)
{
    planToGo(300);
    c.FcuAltWindow = 31000;
    press(FcuKey::ALTSEL);
    // The vertical mode is DES but the flight stays in cruise, since this is a move to a lower
    // cruise level and not the descent to the destination.
    EXPECT_EQ(c.FlightPhase, "CRZ");
    EXPECT_EQ(c.FmaVerticalActive, "DES");
    EXPECT_EQ(fmgs.fpln.ActiveInitA.CruiseFl, 310);
    EXPECT_TRUE(c.AltSelected);
}

TEST_F(FcuCruise, AltitudePushWithDescentArmedNearTheEndStartsTheDescent)
{
    // Half the distance of the other two tests. The window is the same 31000 ft as in the pull
    // above, yet the push ends the cruise instead of lowering its level.
    planToGo(150);
    c.FcuAltWindow = 31000;
    c.FmaVerticalArmed = "DES";
    press(FcuKey::ALTMANAGED);
    EXPECT_EQ(c.FlightPhase, "DES");
    EXPECT_EQ(c.FmaVerticalActive, "DES");
    EXPECT_EQ(c.FmaVerticalArmed, "ALT");
    EXPECT_TRUE(c.IdlePath);
    EXPECT_FALSE(c.GeomPath);
    // The descent starts on the idle path, and the flag asks for the descent path to be worked out
    // later.
    EXPECT_TRUE(c.DescentPathPending);
    EXPECT_EQ(fmgs.fpln.ActiveInitA.CruiseFl, 350); // no level change this close
}

TEST_F(Fcu, AltitudePullOpensAClimbOrDescentTowardsTheAutopilotAltitude)
{
    sim.Altitude = 10000;
    // This target is in hundreds of feet while the altitude is in feet: 150 means 15000 ft, above
    // the 10000 ft flown, and 50 means 5000 ft, below it.
    sim.ApAltitudeTarget = 150;
    press(FcuKey::ALTSEL);
    EXPECT_EQ(c.FmaVerticalActive, "CLB");
    EXPECT_EQ(c.FmaVerticalArmed, "ALT");

    sim.ApAltitudeTarget = 50;
    press(FcuKey::ALTSEL);
    EXPECT_EQ(c.FmaVerticalActive, "DES");
    EXPECT_TRUE(c.IdlePath);

    c.FmaVerticalActive = "V/S";
    c.FlightPhase = "TOYMODE";
    press(FcuKey::ALTMANAGED); // refused in toy mode
    // The altitude is still selected from the pull above, so the refused push is visible in the
    // flag.
    EXPECT_TRUE(c.AltSelected);
    c.FlightPhase = "CLIMB";
    press(FcuKey::ALTMANAGED);
    EXPECT_FALSE(c.AltSelected);
    EXPECT_EQ(c.FmaVerticalActive, ""); // an active V/S is cleared
}

TEST(RemainingFplnDistance, SumsTheLegsFromTheActiveElement)
{
    const std::vector<plan::TFPLN> p = {point(0, 0), point(0, 1), point(0, 3)};
    // Legs of 1 and 2 degrees along the equator: 60 + 120 = 180 NM. Starting at the second point
    // leaves the 120 NM.
    EXPECT_NEAR(static_cast<double>(cycle::RemainingFplnDistance(p, 0, 2)), 180, 0.01);
    EXPECT_NEAR(static_cast<double>(cycle::RemainingFplnDistance(p, 1, 2)), 120, 0.01);
    EXPECT_EQ(cycle::RemainingFplnDistance(p, 2, 2), 0);
    // An empty plan has -1 as its last index; the sum must be 0 without reading an element.
    EXPECT_EQ(cycle::RemainingFplnDistance({}, 0, -1), 0);
}

// --- Vertical speed -----------------------------------------------------------

TEST_F(Fcu, FirstVsStepWithTheAutopilotLevelsOffThenSteps)
{
    c.Ap1Engaged = true;
    c.FmaVerticalActive = "ALT";
    // Not zero, so that the level-off is seen as a real write of 0.
    link.set<std::int16_t>(model::ApVsOffset, 1500);
    // With the autopilot on and V/S not yet active, the first turn levels off: V/S becomes active
    // at 0 and ALT is armed. The second turn steps by 100.
    press(FcuKey::VSplus);
    EXPECT_EQ(c.FmaVerticalActive, "V/S");
    EXPECT_EQ(c.FmaVerticalArmed, "ALT");
    EXPECT_EQ(c.FcuVsWindow, 0);
    EXPECT_EQ(at<std::int16_t>(model::ApVsOffset), 0);
    EXPECT_TRUE(c.AltSelected);
    press(FcuKey::VSplus);
    EXPECT_EQ(c.FcuVsWindow, 100);
    EXPECT_EQ(c.FcuVsTarget, 100);
    EXPECT_EQ(at<std::int16_t>(model::ApVsOffset), 100);
    EXPECT_EQ(at<std::int16_t>(model::FcuVsWordOffset), 100);

    // The window has closed but V/S is active, so this turn reads the present value, -1249.6,
    // rounds it to -1250 and does not step.
    clock.advance(10s);
    sim.ApVerticalSpeed = -1249.6L;
    press(FcuKey::VSminus); // V/S active, no window open: the present V/S
    EXPECT_EQ(c.FcuVsWindow, -1250);
}

TEST_F(Fcu, VsStepsStayWithinEightThousand)
{
    // 7950 + 100 would be 8050; the result is cut to 8000 and not refused.
    c.FcuVsWindow = 7950;
    press(FcuKey::VSplus);
    EXPECT_EQ(c.FcuVsWindow, 8000);
    press(FcuKey::VSplus);
    EXPECT_EQ(c.FcuVsWindow, 8000);
    c.FcuVsWindow = -8000;
    press(FcuKey::VSminus);
    EXPECT_EQ(c.FcuVsWindow, -8000);
}

TEST_F(Fcu, VsWindowFallsBackToTheTargetAndLevelOffZeroesIt)
{
    c.FcuVsTarget = 700;
    c.FcuVsWindow = 700;
    // Starts the window time directly, without a turn of the knob, so the window and target can be
    // set to any values.
    panel.vsTimer().restart();
    c.FcuVsWindow = 1200;
    clock.advance(10s);
    EXPECT_EQ(c.FcuVsWindow, 700);

    link.set<std::int16_t>(model::ApVsOffset, 700);
    // The push brings window, target and simulator to 0 together; 700 was placed in all of them
    // before.
    press(FcuKey::VSpush);
    EXPECT_EQ(c.FcuVsWindow, 0);
    EXPECT_EQ(c.FcuVsTarget, 0);
    EXPECT_EQ(at<std::int16_t>(model::ApVsOffset), 0);
    EXPECT_EQ(c.FmaVerticalActive, "V/S");
}

// --- Push-buttons -------------------------------------------------------------

TEST_F(Fcu, Ap1ToggleKeepsTheSimulatorAutopilotOff)
{
    // All three holds are on beforehand. Engaging AP1 must clear them, because the simulator's own
    // autopilot would otherwise fly against this one.
    link.set<std::int32_t>(model::ApMasterOffset, 1);
    link.set<std::int16_t>(model::ApHeadingHoldOffset, 1);
    link.set<std::int32_t>(model::ApAltitudeHoldOffset, 1);
    sim.BankAngle = 12;
    sim.PitchAttitude = -3;
    press(FcuKey::AP1);
    EXPECT_TRUE(c.Ap1Engaged);
    // The present bank and pitch become the hold targets at the moment of engaging.
    EXPECT_EQ(sim.BankHoldTarget, 12);
    EXPECT_EQ(sim.PitchHoldTarget, -3);
    EXPECT_EQ(at<std::int32_t>(model::ApMasterOffset), 0);
    EXPECT_EQ(at<std::int16_t>(model::ApHeadingHoldOffset), 0);
    EXPECT_EQ(at<std::int32_t>(model::ApAltitudeHoldOffset), 0);
    // Switched on again to show that disengaging clears it as well. The AP2 button acts on the
    // same autopilot as AP1.
    link.set<std::int32_t>(model::ApMasterOffset, 1);
    panel.clickAp2();
    EXPECT_FALSE(c.Ap1Engaged);
    EXPECT_EQ(at<std::int32_t>(model::ApMasterOffset), 0);
}

TEST_F(Fcu, AthrArmsAndDisarmsThroughTheSimulatorSwitch)
{
    press(FcuKey::ATHR);
    EXPECT_TRUE(sim.AthrArmed);
    EXPECT_EQ(at<std::int32_t>(model::AthrArmOffset), 1);
    // Disarming has to drop an active autothrust too, not just the armed flag.
    sim.AthrActive = true;
    press(FcuKey::ATHR);
    EXPECT_FALSE(sim.AthrArmed);
    EXPECT_FALSE(sim.AthrActive);
    EXPECT_EQ(at<std::int32_t>(model::AthrArmOffset), 0);
}

TEST_F(Fcu, LocAndApprToggleOnlyInTheAir)
{
    press(FcuKey::APPR);
    EXPECT_TRUE(c.ApprArmed);
    // APPR arms LOC along with itself. LOC can then be dropped alone, and APPR off leaves both
    // off.
    EXPECT_TRUE(c.LocArmed);
    press(FcuKey::LOC);
    EXPECT_FALSE(c.LocArmed);
    press(FcuKey::APPR);
    EXPECT_FALSE(c.ApprArmed);
    EXPECT_FALSE(c.LocArmed);

    sim.LocApprArmInhibit = true; // on the ground
    press(FcuKey::APPR);
    EXPECT_FALSE(c.ApprArmed);
    EXPECT_FALSE(c.LocArmed);
    press(FcuKey::LOC);
    EXPECT_FALSE(c.LocArmed);
}

TEST_F(Fcu, FdLsAndTheHdgTrkToggle)
{
    press(FcuKey::FD);
    press(FcuKey::ILS);
    EXPECT_TRUE(c.FdOn);
    EXPECT_TRUE(c.LsOn);
    press(FcuKey::HDGTK);
    EXPECT_FALSE(c.HdgVsMode);
    // The flight path vector belongs to TRK-FPA and is visible just while that mode is on.
    EXPECT_TRUE(fmgs.scene.find(pfd::FlightPathVectorName)->visible);
    press(FcuKey::HDGTK);
    EXPECT_TRUE(c.HdgVsMode);
    EXPECT_FALSE(fmgs.scene.find(pfd::FlightPathVectorName)->visible);
}

TEST_F(Fcu, BaroStdKeepsTheQnhItSavedAndQnhGivesItBack)
{
    sim.AltimeterSetting = 998;
    press(FcuKey::QNHqnh); // before any STD: the present setting, never 0 hPa
    // The simulator takes hPa times 16: 998 x 16 = 15968. Standard pressure, 1013.2 x 16 =
    // 16211.2, is written as 16211.
    EXPECT_EQ(at<std::uint16_t>(model::AltimeterSettingOffset), 998 * 16);
    EXPECT_EQ(sim.AltimeterSetting, 998);

    press(FcuKey::QNHstd);
    EXPECT_TRUE(c.BaroStd);
    EXPECT_EQ(at<std::uint16_t>(model::AltimeterSettingOffset), 16211);
    sim.AltimeterSetting = 1013.2L; // what the simulator then reads
    // A second STD press finds 1013.2 as the present setting. Saving it would lose the 998, and
    // QNH could not give it back.
    press(FcuKey::QNHstd);
    EXPECT_EQ(c.SavedQnh, 998);

    press(FcuKey::QNHqnh);
    EXPECT_FALSE(c.BaroStd);
    EXPECT_EQ(sim.AltimeterSetting, 998);
    EXPECT_EQ(at<std::uint16_t>(model::AltimeterSettingOffset), 998 * 16);
}

TEST_F(Fcu, FiltersWriteTheirBitWithTheTerrainBit)
{
    press(FcuKey::NDB);
    EXPECT_EQ(c.EfisFilter, 2);
    // The filter number is the position of its bit: 1 << 2 = 4. Terrain adds 32, so CSTR gives 1 +
    // 32 = 33 and ARPT 16 + 32 = 48. A new filter replaces the one before.
    EXPECT_EQ(at<std::uint8_t>(model::EfisFilterOffset), 4);
    c.TerrainOnNd = true;
    press(FcuKey::CSTR);
    EXPECT_EQ(c.EfisFilter, 0);
    EXPECT_EQ(at<std::uint8_t>(model::EfisFilterOffset), 33);
    press(FcuKey::ARPT);
    EXPECT_EQ(at<std::uint8_t>(model::EfisFilterOffset), 48);
}

// --- ND mode, range and selectors ---------------------------------------------

TEST_F(Fcu, NdModeAndRangeSelectorsStopAtTheirEnds)
{
    int terrainStarts = 0;
    fmgs.hooks.startTerrainWorker = [&] { ++terrainStarts; };
    // A value that the mode keys do not write, so any write would show.
    link.set<std::uint8_t>(model::NdModeOffset, 0x55);

    press(FcuKey::NAVmode); // already checked: nothing
    EXPECT_EQ(at<std::uint8_t>(model::NdModeOffset), 0x55);
    EXPECT_EQ(terrainStarts, 0);

    press(FcuKey::NDmodePlus);
    EXPECT_EQ(c.NdMode, 4);
    // The simulator counts modes from 0 and the panel from 1: mode 4 is sent as 3, mode 1 as 0.
    EXPECT_EQ(at<std::uint8_t>(model::NdModeOffset), 3);
    press(FcuKey::PLANmode);
    link.clearCalls();
    press(FcuKey::NDmodePlus); // no wrap from PLAN
    EXPECT_EQ(c.NdMode, 5);
    EXPECT_TRUE(link.calls().empty());
    press(FcuKey::ILSmode);
    press(FcuKey::NDmodeMinus);
    EXPECT_EQ(c.NdMode, 1);
    EXPECT_EQ(at<std::uint8_t>(model::NdModeOffset), 0);
    // Three real changes: up to mode 4, to PLAN, to ILS. The presses at either end do not start
    // the worker.
    EXPECT_EQ(terrainStarts, 3);

    link.clearCalls();
    press(FcuKey::NDscaleMinus); // no wrap below 10
    EXPECT_EQ(c.NdRange, 10);
    EXPECT_TRUE(link.calls().empty());
    press(FcuKey::NDscalePlus);
    EXPECT_EQ(c.NdRange, 20);
    // The range goes out as the number of doublings from 10: 20 is 1 and 320 is 5.
    EXPECT_EQ(at<std::uint8_t>(model::NdRangeOffset), 1);
    press(FcuKey::NDscale320);
    press(FcuKey::NDscalePlus);
    EXPECT_EQ(c.NdRange, 320);
    EXPECT_EQ(at<std::uint8_t>(model::NdRangeOffset), 5);
    // Two more starts, for the ranges 20 and 320.
    EXPECT_EQ(terrainStarts, 5);
}

TEST_F(Fcu, VorAdfSelectorsSetTheirBitsAndKeepTheOthers)
{
    link.set<std::uint8_t>(model::NavSelectorOffset, 0xF0); // the TCAS page's bits
    press(FcuKey::Sel1VOR);
    // Selector 1 uses the two lowest bits, one for on and one for VOR: 0xF0 + 3. ADF on selector 2
    // adds just its on bit, 8, which gives 0xFB.
    EXPECT_EQ(at<std::uint8_t>(model::NavSelectorOffset), 0xF3);
    EXPECT_TRUE(c.NavSelector1[2]);
    press(FcuKey::Sel2ADF);
    EXPECT_EQ(at<std::uint8_t>(model::NavSelectorOffset), 0xFB);
    press(FcuKey::Sel1OFF); // the VOR/ADF bit stays
    // OFF clears the on bit, 2, and nothing else: 0xFB becomes 0xF9.
    EXPECT_EQ(at<std::uint8_t>(model::NavSelectorOffset), 0xF9);
    EXPECT_EQ(panel.selectorPosition(1), 1);

    link.clearCalls();
    press(FcuKey::Sel2ADF); // the same position runs nothing
    EXPECT_TRUE(link.calls().empty());

    // The byte is shared, so it is read, changed and written back. Writing after a failed read
    // would wipe the upper bits that belong to the TCAS page.
    link.failNextExchanges(1); // an unread byte is not written over
    press(FcuKey::Sel2VOR);
    EXPECT_EQ(at<std::uint8_t>(model::NavSelectorOffset), 0xF9);
}
