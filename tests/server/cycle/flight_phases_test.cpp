// The phase gates one by one, on values set directly.

#include "platform/simlink/exchange.h"
#include "platform/simlink/memory_link.h"
#include "server/cycle/flight_phases.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/flight_phase_names.h"
#include "tests/server/cycle/descent_plan.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace phase = cycle::phase;

TEST(AlongTrack, DistanceToTheToPointMeasuredAlongTheLeg)
{
    const geo::TLatLon from{0, 0};
    const geo::TLatLon to{0, 1}; // 60 NM east along the equator
    EXPECT_NEAR(static_cast<double>(cycle::alongTrackDistance({0, 0.5L}, from, to)), 30, 1e-9);
    // Off the leg, only the part along it counts.
    EXPECT_NEAR(static_cast<double>(cycle::alongTrackDistance({0.2L, 0.5L}, from, to)), 30, 0.01);
    // Past the TO point it turns negative.
    EXPECT_NEAR(static_cast<double>(cycle::alongTrackDistance({0, 1.1L}, from, to)), -6, 1e-9);
}

class Gates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fmgs.fpln.ActivePerf.thrRedFt = 1500;
        fmgs.fpln.ActivePerf.accFt = 3000;
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        fmgs.core.ApAltitudeTarget = 50; // FCU altitude 5000 ft
        // The values the tests set stand for the simulator's.
        fmgs.core.SimulatorRead = true;
    }
    std::string& phase() { return fmgs.cycle.FlightPhase; }

    model::Fmgs fmgs;
    simlink::MemoryLink link;
    core::State& s = fmgs.core;
};

TEST_F(Gates, ToyModeFromAnEmptyPhaseOrPreflightInTheAir)
{
    std::vector<std::string> pulls;
    fmgs.hooks.pullSpeedKnob = [&] { pulls.push_back("speed"); };
    fmgs.hooks.pullHeadingKnob = [&] { pulls.push_back("heading"); };
    fmgs.hooks.pullAltitudeKnob = [&] { pulls.push_back("altitude"); };
    const std::vector<std::string> all{"speed", "heading", "altitude"};

    // Nothing read from the simulator yet: the gate waits.
    s.SimulatorRead = false;
    cycle::toyModeGate(fmgs, link);
    EXPECT_EQ(phase(), "");
    EXPECT_TRUE(pulls.empty());
    s.SimulatorRead = true;

    s.LocApprArmInhibit = true;
    cycle::toyModeGate(fmgs, link);
    EXPECT_EQ(phase(), phase::ToyMode);
    EXPECT_EQ(pulls, all);

    pulls.clear();
    phase() = phase::Preflight;
    cycle::toyModeGate(fmgs, link); // on the ground
    EXPECT_EQ(phase(), phase::Preflight);
    s.LocApprArmInhibit = false;
    cycle::toyModeGate(fmgs, link);
    EXPECT_EQ(phase(), phase::ToyMode);
    cycle::toyModeGate(fmgs, link); // toy mode stays, no second pull
    EXPECT_EQ(pulls, all);

    phase() = phase::Climb;
    cycle::toyModeGate(fmgs, link);
    EXPECT_EQ(phase(), phase::Climb);
}

TEST_F(Gates, GroundAndTakeoffGatesTestNoPhase)
{
    struct Case
    {
        const char* what;
        bool onGround;
        long double groundSpeed, altitude;
        bool toga;
        std::int32_t fcuHundreds;
        std::string_view expected; // from "CLIMB"
    };
    const std::vector<Case> cases{
        {"landed, slow", true, 89, 400, false, 50, phase::Preflight},
        {"landed at 90 kt", true, 90, 400, false, 50, phase::Climb},
        {"95 kt without TO/GA", true, 95, 400, false, 50, phase::Climb},
        {"take-off run", true, 95, 400, true, 50, phase::Takeoff},
        {"go-around below THR RED", false, 140, 1000, true, 50, phase::Takeoff},
        {"TO/GA above THR RED", false, 140, 1600, true, 50, phase::Climb},
        {"THR RED at the FCU altitude", true, 95, 400, true, 15, phase::Climb},
        {"TO/GA standing still", true, 0, 400, true, 50, phase::Preflight},
    };
    for (const Case& c : cases) {
        phase() = phase::Climb;
        s.LocApprArmInhibit = c.onGround;
        s.GroundSpeed = c.groundSpeed;
        s.Altitude = c.altitude;
        s.ThrLeverToga = c.toga;
        s.ApAltitudeTarget = c.fcuHundreds;
        cycle::preflightGate(fmgs);
        cycle::takeoffGate(fmgs);
        EXPECT_EQ(phase(), c.expected) << c.what;
    }
}

TEST_F(Gates, ClimbAndCruiseGates)
{
    s.ThrLeverToga = true;
    s.Altitude = 3500;
    phase() = phase::Takeoff;
    EXPECT_FALSE(cycle::climbGate(fmgs)); // levers still in TO/GA
    s.ThrLeverToga = false;
    s.Altitude = 3000;
    EXPECT_FALSE(cycle::climbGate(fmgs)); // at ACC, not above
    s.Altitude = 3001;
    EXPECT_TRUE(cycle::climbGate(fmgs));
    EXPECT_EQ(phase(), phase::Climb);
    EXPECT_FALSE(cycle::climbGate(fmgs)); // only from "TAKEOFF"

    s.Altitude = 34000;
    cycle::topOfClimbGate(fmgs);
    EXPECT_EQ(phase(), phase::Climb); // 1000 ft below is not within
    s.Altitude = 35999;
    cycle::topOfClimbGate(fmgs);
    EXPECT_EQ(phase(), phase::Crz2);
    EXPECT_TRUE(cycle::cruiseGate(fmgs));
    EXPECT_EQ(phase(), phase::Crz);
    EXPECT_FALSE(cycle::cruiseGate(fmgs));
    cycle::topOfClimbGate(fmgs);
    EXPECT_EQ(phase(), phase::Crz);
}

// On the plan due south along 5 E with its descent points.
class DescentGates : public Gates
{
protected:
    void SetUp() override
    {
        Gates::SetUp();
        link.open();
        cycle_test::addDescentPlan(fmgs);
        fmgs.fpln.ActiveFplnCursor.toIndex = 2;
        fmgs.cycle.FmaLateralActive = "NAV";
        fmgs.cycle.FcuAltWindow = 3000;
        fmgs.cycle.FcuAltTarget = 35000;
    }
    // North of the point at `lat` by `nm`, on the meridian, or east of it.
    void at(long double lat, long double northNm, long double eastNm = 0)
    {
        fmgs.cycle.AircraftLat = lat + northNm / 60;
        fmgs.cycle.AircraftLon = 5 + eastNm / 60 / std::cos(geo::degToRad(lat));
    }
    bool descending() const
    {
        return fmgs.cycle.FlightPhase == phase::Des && fmgs.cycle.FcuAltTarget == 3000 &&
               fmgs.cycle.IdlePath && !fmgs.cycle.GeomPath && fmgs.cycle.FmaVerticalActive == "DES";
    }
};

TEST_F(DescentGates, OnTheLegOfTheTopOfDescentTheAlongTrackTestDecides)
{
    phase() = phase::Crz;
    fmgs.cycle.GeomPath = true;
    at(46.5L, 2); // 2 NM before the point
    cycle::topOfDescentGate(fmgs);
    EXPECT_EQ(phase(), phase::Crz);
    at(46.5L, 0.5L, 3); // abeam within 1 NM, 3 NM off the leg
    cycle::topOfDescentGate(fmgs);
    EXPECT_TRUE(descending());
}

TEST_F(DescentGates, OffTheLegNearnessStartsTheDescentFromCruiseOrClimbOnly)
{
    struct Case
    {
        std::string_view from;
        long double northNm;
        bool descends;
    };
    // Flying to element 3: the point is not on the active leg.
    const std::vector<Case> cases{
        {phase::Crz, 4.9L, true},   {phase::Crz, 5.1L, false},    {phase::Climb, 2, true},
        {phase::Appr, 2, false},    {phase::Preflight, 2, false}, {phase::Takeoff, 2, false},
        {phase::ToyMode, 2, false}, {phase::Crz2, 2, false},
    };
    fmgs.fpln.ActiveFplnCursor.toIndex = 3;
    for (const Case& c : cases) {
        phase() = c.from;
        fmgs.cycle.FcuAltTarget = 35000;
        fmgs.cycle.FmaVerticalActive = "ALT";
        at(46.5L, c.northNm);
        cycle::topOfDescentGate(fmgs);
        EXPECT_EQ(descending(), c.descends) << c.from << " " << static_cast<double>(c.northNm);
        if (!c.descends) {
            EXPECT_EQ(phase(), c.from);
        }
    }

    // A descent already begun is not started again.
    phase() = phase::Des;
    fmgs.cycle.FcuAltTarget = 8000;
    cycle::topOfDescentGate(fmgs);
    EXPECT_EQ(fmgs.cycle.FcuAltTarget, 8000);

    // Without an index the nearness alone still counts; the lateral mode
    // does not matter off the leg.
    fmgs.fpln.ActiveFpln[0].computed.topOfDescent.index = plan::Unset;
    fmgs.fpln.ActiveFplnCursor.toIndex = 2;
    fmgs.cycle.FmaLateralActive = "HDG";
    phase() = phase::Crz;
    at(46.5L, 3);
    cycle::topOfDescentGate(fmgs);
    EXPECT_TRUE(descending());
}

TEST_F(DescentGates, ATopOfDescentNeverComputedStartsNothing)
{
    // Until the profile runs the point stays at 0 N 0 E with index 0.
    fmgs.fpln.ActiveFpln[0].computed.topOfDescent = {};
    for (const std::int32_t active : {0, 3}) {
        fmgs.fpln.ActiveFplnCursor.toIndex = active;
        phase() = phase::Crz;
        fmgs.cycle.AircraftLat = 0.02L;
        fmgs.cycle.AircraftLon = 0;
        cycle::topOfDescentGate(fmgs);
        EXPECT_EQ(phase(), phase::Crz) << active;
    }
}

TEST_F(DescentGates, ShortPlansAreLeftAlone)
{
    fmgs.fpln.ActiveFpln.resize(2);
    phase() = phase::Des;
    fmgs.fpln.ActiveFplnCursor.toIndex = 4; // past the plan
    at(44.5L, 0);
    cycle::topOfDescentGate(fmgs);
    cycle::decelerationPointGate(fmgs, link);
    EXPECT_EQ(phase(), phase::Des);
}

TEST_F(DescentGates, DecelerationPointGivesTheApproachSpeed)
{
    struct Case
    {
        const char* what;
        std::int32_t vapp;
        bool selected;
        long double expected; // kt in ApSpeedTarget, FcuSpeedWindow, SpeedTarget
    };
    // The simulator's autopilot airspeed: the input/output pass reads the
    // target back from it, so a managed approach speed must reach it.
    constexpr std::uint32_t apSpeed = model::ApSpeedOffset;
    const std::vector<Case> cases{
        {"within the limits", 140, false, 140},
        {"raised to VLS rounded", 120, false, 135},
        {"lowered to VMAX rounded", 190, false, 178},
        {"selected speed kept", 140, true, 250},
    };
    fmgs.cycle.SpeedLowerLimit = 135.4L;
    fmgs.cycle.SpeedUpperLimit = 177.6L;
    fmgs.fpln.ActiveFplnCursor.toIndex = 4;
    for (const Case& c : cases) {
        phase() = phase::Des;
        fmgs.cycle.SpdSelected = c.selected;
        fmgs.fpln.ActivePerf.vappKt = c.vapp;
        s.ApSpeedTarget = 250;
        link.set<std::uint16_t>(apSpeed, 250);
        // Read by the pass before the gate, as every pass reads it.
        std::uint16_t read = 0;
        ASSERT_TRUE(simlink::readNow(link, apSpeed, read));
        fmgs.cycle.FcuSpeedWindow = 250;
        fmgs.cycle.SpeedTarget = 250;
        at(44.5L, 0.5L);
        cycle::decelerationPointGate(fmgs, link);
        EXPECT_EQ(phase(), phase::Appr) << c.what;
        EXPECT_TRUE(fmgs.cycle.GeomPath && !fmgs.cycle.IdlePath);
        EXPECT_EQ(fmgs.cycle.FcuAltTarget, 3000);
        EXPECT_EQ(s.ApSpeedTarget, c.expected) << c.what;
        EXPECT_EQ(fmgs.cycle.FcuSpeedWindow, c.expected) << c.what;
        EXPECT_EQ(fmgs.cycle.SpeedTarget, c.expected) << c.what;
        EXPECT_EQ(link.get<std::uint16_t>(apSpeed), c.expected) << c.what;
    }
}

TEST_F(DescentGates, DecelerationPointNeedsDescentNavAndTheAbeamPoint)
{
    fmgs.fpln.ActiveFplnCursor.toIndex = 4;
    const auto check = [&](const char* what) {
        phase() = phase::Des;
        cycle::decelerationPointGate(fmgs, link);
        EXPECT_EQ(phase(), phase::Des) << what;
    };
    at(44.5L, 2);
    check("2 NM before the point");
    at(44.5L, 0);
    fmgs.cycle.FmaLateralActive = "HDG";
    check("heading mode");
    fmgs.cycle.FmaLateralActive = "NAV";
    fmgs.fpln.ActiveFplnCursor.toIndex = 3;
    check("another leg");
    fmgs.fpln.ActiveFplnCursor.toIndex = 4;
    phase() = phase::Crz;
    cycle::decelerationPointGate(fmgs, link);
    EXPECT_EQ(phase(), phase::Crz);
}

} // namespace
