// Whole main-cycle passes on an in-memory simulator: a take-off and climb, the
// capture of the FCU altitude and an ILS approach, as the annunciator would
// show them pass after pass.

#include "platform/timing/manual_clock.h"
#include "server/cycle/main_cycle.h"
#include "server/model/autopilot_offsets.h"
#include "tests/server/cycle/mode_logic_fixture.h"

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace cycletest {
namespace {

class ModeScenarioTest : public ModeLogicTest
{
protected:
    void pass()
    {
        link.clearCalls();
        clock.advance(50ms);
        mainCycle.pass();
    }

    timing::ManualClock clock;
    cycle::MainCycle mainCycle{fmgs, link, clock};
};

TEST_F(ModeScenarioTest, TakeOffThenManagedClimbToTheFcuAltitude)
{
    // Started on the ground, lined up with NAV armed by the FCU, 10000 ft
    // on the FCU; clean, gear up once airborne.
    std::vector<std::string> pulls;
    fmgs.hooks.pullSpeedKnob = [&] { pulls.push_back("speed"); };
    fmgs.hooks.pullHeadingKnob = [&] { pulls.push_back("heading"); };
    fmgs.hooks.pullAltitudeKnob = [&] { pulls.push_back("altitude"); };
    c.FlightPhase = "";
    fly(0, 10000);
    sim.LocApprArmInhibit = true;
    sim.MaxSpeed = 350;
    sim.DesignSpeedA = 120;
    sim.Vle = 280;
    c.FmaLateralArmed = "NAV";
    fmgs.fpln.ActiveInitA.CruiseFl = 350;
    fmgs.fpln.ActivePerf.thrRedFt = 1500;
    fmgs.fpln.ActivePerf.accFt = 2000;
    pass();
    EXPECT_EQ(c.FlightPhase, "PREFLIGHT");
    EXPECT_EQ(pulls, (std::vector<std::string>{"speed", "heading", "altitude"}));
    EXPECT_EQ(modes(), (Modes{"", "NAV", "", "CLB"}));

    // Airborne with the levers in TO/GA: NAV engages above 30 ft and the
    // managed climb is active with the FCU altitude armed.
    sim.ThrLeverToga = true;
    sim.GearUp = true;
    sim.GroundSpeed = 160;
    fly(400, 10000, 2000);
    pass();
    EXPECT_EQ(c.FlightPhase, "TAKEOFF");
    EXPECT_EQ(modes(), (Modes{"NAV", "", "CLB", "ALT"}));

    // Levers back to CL above the acceleration altitude: the climb, and its
    // speed in the same pass.
    sim.ThrLeverToga = false;
    sim.ThrLeverCl = true;
    fly(2500, 10000, 2000);
    pass();
    EXPECT_EQ(c.FlightPhase, "CLIMB");
    EXPECT_EQ(modes(), (Modes{"NAV", "", "CLB", "ALT"}));
    EXPECT_EQ(sim.ApSpeedTarget, 250);
    EXPECT_EQ(c.ManagedSpeed, 250);
    EXPECT_EQ(writesAt(model::ApSpeedOffset), (std::vector<std::uint32_t>{250}));

    // Through the speed-limit level on to the FCU altitude.
    const struct
    {
        long double altitudeFt;
        long double vsFpm;
        Modes modes;
        long double speedKt;
    } steps[] = {
        {8400, 2000, {"NAV", "", "CLB", "ALT"}, 250},
        // In the climb phase ALT* holds only within 1100 ft of the target.
        {8600, 2000, {"NAV", "", "CLB", "ALT"}, 250},
        {9000, 2000, {"NAV", "", "ALT*", "ALT"}, 250},
        {9700, 800, {"NAV", "", "ALT*", "ALT"}, 250},
        {9990, 100, {"NAV", "", "ALT", ""}, 250},
        {10001, 0, {"NAV", "", "ALT", ""}, 300},
    };
    for (const auto& s : steps) {
        fly(s.altitudeFt, 10000, s.vsFpm);
        pass();
        EXPECT_EQ(modes(), s.modes) << s.altitudeFt;
        EXPECT_EQ(sim.ApSpeedTarget, s.speedKt) << s.altitudeFt;
    }
}

TEST_F(ModeScenarioTest, StartedInTheAirTheAutopilotFliesToyMode)
{
    int pulls = 0;
    fmgs.hooks.pullSpeedKnob = [&] { ++pulls; };
    fmgs.hooks.pullHeadingKnob = [&] { ++pulls; };
    fmgs.hooks.pullAltitudeKnob = [&] { ++pulls; };
    c.FlightPhase = "";
    c.Ap1Engaged = true;
    fly(8000, 10000, 1500);
    pass();
    EXPECT_EQ(c.FlightPhase, "TOYMODE");
    EXPECT_EQ(pulls, 3);
    EXPECT_EQ(c.FmaLateralActive, "HDG");
    EXPECT_EQ(c.FmaVerticalActive, "CLB");

    fly(9000, 10000, 1500);
    pass();
    EXPECT_EQ(c.FmaVerticalActive, "ALT*");
    EXPECT_EQ(pulls, 3);

    // Toy mode lasts until the aircraft is on the ground below 90 kt.
    fly(0, 10000);
    sim.LocApprArmInhibit = true;
    sim.GroundSpeed = 60;
    pass();
    EXPECT_EQ(c.FlightPhase, "PREFLIGHT");
}

TEST_F(ModeScenarioTest, IlsApproachArmsThenCapturesLocAndGlideslope)
{
    c.FlightPhase = "APPR";
    fly(3000, 3000);
    setModes({"NAV", "", "ALT", ""});
    fmgs.fpln.ActiveArrival = {"ILS26L", "NO VIA", "", "NO TRANS", "26L", true};
    c.ApprArmed = true;
    sim.Nav1CodeBit7 = 1;
    sim.Nav1CodeBit6 = 1;
    sim.GsUsable = true;
    sim.Nav1ToFrom = 1;
    sim.GsDeviation = -127;
    sim.GroundSpeed = 150;
    sim.GlideslopeAngle = 3;

    // Needles beyond their capture bands.
    sim.LocDeviation = 60;
    pass();
    EXPECT_EQ(modes(), (Modes{"LOC*", "LOC", "ALT", "G/S"}));

    sim.LocDeviation = 10;
    sim.LocCaptured = true;
    pass();
    EXPECT_EQ(modes(), (Modes{"LOC", "", "ALT", "G/S"}));

    // Level below the path on the way in: the path comes down to the aircraft.
    sim.GsDeviation = -40;
    pass();
    EXPECT_EQ(modes(), (Modes{"LOC", "", "G/S*", "G/S"}));

    sim.GsDeviation = -10;
    sim.GsCaptured = true;
    pass();
    EXPECT_EQ(modes(), (Modes{"LOC", "", "G/S", ""}));

    // Down the glideslope, the missed-approach altitude set above.
    for (long double a : {2800.0L, 2000.0L, 1200.0L}) {
        fly(a, 5000, -700);
        pass();
        EXPECT_EQ(modes(), (Modes{"LOC", "", "G/S", ""})) << a;
    }
}

} // namespace
} // namespace cycletest
