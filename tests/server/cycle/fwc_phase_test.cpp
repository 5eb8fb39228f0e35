// The flight-warning phase and the automatic system display page, as
// sequences of main-cycle passes on the manual clock.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/main_cycle.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;

class FwcPhase : public ::testing::Test
{
protected:
    FwcPhase()
    {
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1 = 95;
        s.LocApprArmInhibit = true; // on the ground
        cycle.setFctlPageRunning([this] { return fctlRunning; });
    }

    void pass()
    {
        cycle.pass();
        clock.advance(50ms);
    }
    std::int32_t phase() const { return c.EcamPhase; }

    // Both engines running, on the ground, at a given N1 and speed.
    void roll(long double n1, long double ias)
    {
        s.Eng1Running = s.Eng2Running = true;
        s.N1Left = s.N1Right = n1;
        s.Ias = ias;
    }
    // Airborne at a radio altitude.
    void fly(long double radioAltitude)
    {
        s.LocApprArmInhibit = false;
        s.RadioAltitude = radioAltitude;
        s.Altitude = radioAltitude;
    }

    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    core::State& s = fmgs.core;
    cycle::State& c = fmgs.cycle;
    cycle::MainCycle cycle{fmgs, link, clock};
    bool fctlRunning = false;
};

TEST_F(FwcPhase, OneEngineStartedShowsTheWheelPageOrTheFlightControlsWhileTheirTimerRuns)
{
    pass();
    EXPECT_EQ(phase(), 1);
    EXPECT_EQ(c.SdPage, "DOOR");
    s.Eng1Running = true;
    fctlRunning = true;
    pass();
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(c.SdPage, "F/CTL");
    fctlRunning = false;
    pass();
    EXPECT_EQ(c.SdPage, "WHEEL");
}

TEST_F(FwcPhase, TakeoffRollStopsAtPhase4UntilLiftOff)
{
    roll(96, 85); // MCT reached and 80 kt passed in one pass
    pass();
    EXPECT_EQ(phase(), 4);
    EXPECT_EQ(c.SdPage, "ENGINE");
    pass();
    EXPECT_EQ(phase(), 4);
    fly(10);
    pass();
    EXPECT_EQ(phase(), 5);
}

TEST_F(FwcPhase, MctLimitOfZeroLetsPhase3FollowAtOnce)
{
    s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1 = 0;
    s.Eng1Running = true;
    pass();
    EXPECT_EQ(phase(), 3);
}

TEST_F(FwcPhase, CruisePageAtOnceWithFlapsUpOr60sAfterPhase6WithFlapsOut)
{
    // Flaps up, both N1 below MCT: "CRUISE" on entering phase 6.
    roll(96, 150);
    pass();
    fly(1600);
    s.N1Left = s.N1Right = 90;
    pass();
    EXPECT_EQ(phase(), 6);
    EXPECT_EQ(c.SdPage, "CRUISE");

    // Flaps out: "ENGINE" until the 60 s are over.
    model::Fmgs f2;
    simlink::MemoryLink l2;
    timing::ManualClock clk2;
    cycle::MainCycle mc2(f2, l2, clk2);
    f2.core.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1 = 95;
    f2.core.Eng1Running = f2.core.Eng2Running = true;
    f2.core.N1Left = f2.core.N1Right = 90;
    f2.core.LocApprArmInhibit = false;
    f2.core.RadioAltitude = 1600;
    f2.core.FlapConfig = 1;
    f2.cycle.EcamPhase = 5;
    mc2.pass();
    EXPECT_EQ(f2.cycle.EcamPhase, 6);
    EXPECT_EQ(f2.cycle.SdPage, "ENGINE");
    clk2.advance(59s);
    mc2.pass();
    EXPECT_EQ(f2.cycle.SdPage, "ENGINE");
    clk2.advance(1s);
    mc2.pass();
    EXPECT_TRUE(f2.cycle.Phase6Elapsed);
    EXPECT_EQ(f2.cycle.SdPage, "CRUISE");
    EXPECT_FALSE(mc2.phase6Timer().enabled()) << "one-shot";

    // Leaving phase 6 clears the flag in the next pass.
    f2.core.RadioAltitude = 700;
    f2.core.GearUp = true;
    mc2.pass();
    EXPECT_EQ(f2.cycle.EcamPhase, 7);
    EXPECT_TRUE(f2.cycle.Phase6Elapsed);
    EXPECT_EQ(f2.cycle.SdPage, "CRUISE");
    mc2.pass();
    EXPECT_FALSE(f2.cycle.Phase6Elapsed);
    EXPECT_EQ(f2.cycle.SdPage, "ENGINE");
}

TEST_F(FwcPhase, ApproachLandingAndShutdown)
{
    c.EcamPhase = 6;
    s.Eng1Running = s.Eng2Running = true;
    fly(700);
    s.Altitude = 3000;
    s.GearUp = true;
    pass();
    EXPECT_EQ(phase(), 7);
    EXPECT_EQ(c.SdPage, "ENGINE");
    // Gear in transit below 16000 ft: the page stays.
    s.GearUp = false;
    pass();
    EXPECT_EQ(c.SdPage, "ENGINE");
    s.GearDown = true;
    pass();
    EXPECT_EQ(c.SdPage, "WHEEL");
    // A climb back above 1500 ft does not return to phase 6.
    fly(2000);
    pass();
    EXPECT_EQ(phase(), 7);
    // Touchdown above 80 kt, then slowing down, then both engines off.
    s.LocApprArmInhibit = true;
    s.Ias = 130;
    pass();
    EXPECT_EQ(phase(), 8);
    // A touch-and-go: the phase stays 8 in the air.
    s.LocApprArmInhibit = false;
    fly(1600);
    pass();
    EXPECT_EQ(phase(), 8);
    s.LocApprArmInhibit = true;
    s.Ias = 80;
    pass();
    EXPECT_EQ(phase(), 9);
    EXPECT_EQ(c.SdPage, "WHEEL");
    s.Eng1Running = s.Eng2Running = false;
    pass();
    EXPECT_EQ(phase(), 1);
    EXPECT_EQ(c.SdPage, "DOOR");
}

TEST_F(FwcPhase, ApuAndEngineStartOverrideTheAutomaticPage)
{
    s.ApuStartSwitch = true;
    pass();
    EXPECT_EQ(c.SdPage, "APU");
    s.ApuAvailable = true; // the APU page is released
    pass();
    EXPECT_EQ(c.SdPage, "DOOR");
    s.ApuStartSwitch = false;
    pass();
    EXPECT_FALSE(s.ApuAvailable);
    s.ApuStartSwitch = true;
    s.EngStartLatch = true;
    pass();
    EXPECT_EQ(c.SdPage, "ENGINE");
}

TEST_F(FwcPhase, WithoutAutomaticPagesOnlyThePhaseMoves)
{
    c.SdPageAuto = false;
    c.SdPage = "HYD";
    s.Eng1Running = true;
    s.EngStartSwitch = true;
    pass();
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(c.SdPage, "HYD");
}

TEST_F(FwcPhase, TheFrameSendsThePageOfThisPass)
{
    s.Eng1Running = true;
    pass();
    EXPECT_NE(cycle.lastFrame().find("#SD@WHEEL@"), std::string::npos);
}

} // namespace
