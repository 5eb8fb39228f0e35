// Whole passes flown against the test aircraft: the laws must hold the
// aircraft in every state they reach, from the runway to the end of the plan.

#include "common/geo/geodesy.h"
#include "common/plan/records.h"
#include "server/cycle/vertical_guidance.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"
#include "tests/support/closed_loop.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace phase = cycle::phase;
namespace mode = cycle::mode;

struct Flight : test_support::ClosedLoop
{
    Flight()
    {
        auto& s = fmgs.core;
        s.SlatsPositions = {0, 18, 18, 22, 22, 27};
        s.FlapsPositions = {0, 0, 10, 15, 20, 35};
        s.Vle = 280;
        s.FlapSpeedLimits = {230, 215, 200, 185, 177};
        fmgs.fpln.ActivePerf.thrRedFt = 1500;
        fmgs.fpln.ActivePerf.accFt = 3000;
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        calibrate();
        // Stall and design speeds (ft/s) that put the alpha floor at 130 kt
        // in configuration 1+F.
        link.set<double>(model::StallSpeedOffset, 227.854);
        link.set<double>(model::DesignSpeedAOffset, 185.66);
        link.set<std::int32_t>(model::MaxSpeedOffset, 350 * 128);
    }

    // At the gate, flaps 1+F, the altitude window at `altitudeFt`.
    void atTheGate(std::int32_t altitudeFt)
    {
        link.set<std::int16_t>(model::FlapSurfaceOffset, 10 * 256);
        link.set<std::int16_t>(model::SlatSurfaceOffset, 18 * 256);
        fmgs.cycle.FcuAltWindow = altitudeFt;
        fmgs.cycle.FcuAltTarget = altitudeFt;
        step();
    }
    // Take-off thrust with the autothrust armed and AP1 on, from a standstill.
    void takeOff()
    {
        link.set<std::int32_t>(model::AthrArmOffset, 1);
        fmgs.cycle.Ap1Engaged = true;
        setThrottleAxis(kTogaAxis);
    }

    // In the air at `altitudeFt`, `ias` kt, heading `headingTrue`, at PON.
    void inTheAir(double altitudeFt, double ias, double headingTrue)
    {
        auto& a = aircraft.s;
        a.onGround = false;
        a.altitudeFt = altitudeFt;
        a.ias = ias;
        a.headingTrue = headingTrue;
        a.pitchUpDeg = aircraft.angleOfAttack();
        a.n1 = 60;
        a.lat = 49.0;
        a.lon = 2.0;
    }

    // Restarted in the air, AP1 on with the levers in CL, the FCU altitude
    // at `fcuAltitudeFt`; the simulator's V/S word as a restart leaves it.
    void restartedInTheAir(double altitudeFt, std::int32_t fcuAltitudeFt, double headingTrue = 90)
    {
        inTheAir(altitudeFt, 250, headingTrue);
        link.set<std::uint16_t>(model::FcuAltitudeWordOffset,
                                static_cast<std::uint16_t>(fcuAltitudeFt));
        fmgs.cycle.FcuAltWindow = fcuAltitudeFt;
        fmgs.cycle.FcuAltTarget = fcuAltitudeFt;
        link.set<std::int16_t>(model::ApVsOffset, 0);
        link.set<std::int32_t>(model::AthrArmOffset, 1);
        setThrottleAxis(kClAxis);
        step();
        fmgs.cycle.Ap1Engaged = true;
    }

    // In cruise at 10,000 ft, AP1 on in NAV and ALT, the levers in CL.
    void cruisingInNav(std::vector<plan::TFPLN> plan)
    {
        fmgs.fpln.ActiveInitA.CruiseFl = 100;
        fmgs.fpln.ActiveFpln = std::move(plan);
        fmgs.fpln.ActiveFplnCursor.toIndex = 1;
        restartedInTheAir(10000, 10000);
        auto& c = fmgs.cycle;
        c.FlightPhase = std::string(phase::Crz);
        c.FmaLateralActive = std::string(mode::Nav);
        c.FmaVerticalActive = std::string(mode::Alt);
        c.FmaLateralArmed.clear();
        c.HdgManaged = true;
        c.HdgSelected = false;
    }
    static plan::TFPLN waypoint(std::string ident, long double lat, long double lon)
    {
        plan::TFPLN e;
        e.Ident = std::move(ident);
        e.Lat = lat;
        e.Lon = lon;
        return e;
    }
    long double distanceTo(const plan::TFPLN& e) const
    {
        return geo::GreatCircleDistance(fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon, e.Lat,
                                        e.Lon);
    }

    double pitchUp() const { return aircraft.s.pitchUpDeg; }
};

// Without a speed target (managed speed, no V2) the take-off laws hold a
// fixed attitude instead of chasing 0 kt; with one (150 kt selected) the speed
// is flown. Both keep a sane pitch and stay above the alpha-floor speed.
TEST(ClosedLoopFlight, TakeOffWithAndWithoutASpeedTargetKeepsPitchAndSpeed)
{
    for (const int selected : {0, 150}) {
        SCOPED_TRACE(selected);
        Flight f;
        f.atTheGate(5000);
        if (selected)
            f.link.set<std::uint16_t>(model::FcuSpeedWordOffset, selected);
        else
            f.fcu.pushSpeedKnob();
        f.takeOff();
        double maxPitch = 0;
        long double lowestMargin = 1000;
        f.fly(90, [&] {
            maxPitch = std::max(maxPitch, f.pitchUp());
            if (!f.aircraft.s.onGround)
                lowestMargin =
                    std::min(lowestMargin, f.fmgs.core.Ias - f.fmgs.cycle.AlphaFloorSpeed);
        });
        EXPECT_FALSE(f.aircraft.s.onGround);
        EXPECT_GT(f.aircraft.s.altitudeFt, 1500);
        EXPECT_LE(maxPitch, 20);
        EXPECT_GT(lowestMargin, 0);
        EXPECT_EQ(f.fmgs.core.ApSpeedTarget, selected); // the FMA speed as it was
    }
}

// After a restart within 1,500 ft of the FCU altitude the capture starts at
// once, with the simulator's V/S word at 0: the aircraft still goes to the
// altitude and levels there, from below and from above.
TEST(ClosedLoopFlight, LevelOffAfterARestartReachesTheFcuAltitude)
{
    for (const double start : {5000.0, 7000.0}) {
        SCOPED_TRACE(start);
        Flight f;
        f.restartedInTheAir(start, 6000);
        f.fly(180);
        EXPECT_NEAR(f.aircraft.s.altitudeFt, 6000, 100);
        EXPECT_NEAR(f.aircraft.s.vsFpm, 0, 1);
    }
}

// A gate start with words an earlier run left in the simulator (its
// autopilot altitude at FL350, its V/S at +2,380 ft/min) engages no vertical
// mode before any input, so the take-off can arm and engage CLB.
TEST(ClosedLoopFlight, GateStartWithStaleWordsShowsNoVerticalMode)
{
    Flight f;
    f.link.set<std::uint32_t>(model::ApAltitudeOffset,
                              static_cast<std::uint32_t>(35000.0 * 65536 / 3.2808399));
    f.link.set<std::int16_t>(model::ApVsOffset, 2380);
    f.atTheGate(5000);
    f.fly(2);
    EXPECT_EQ(f.fmgs.cycle.FlightPhase, phase::Preflight);
    EXPECT_EQ(f.fmgs.cycle.FmaVerticalActive, "");
    EXPECT_EQ(f.fmgs.cycle.FmaVerticalArmed, mode::Clb);
}

// Past the last waypoint NAV keeps the last leg's track instead of turning
// back to the waypoint.
TEST(ClosedLoopFlight, NavPastTheLastWaypointKeepsItsTrack)
{
    Flight f;
    const auto from = Flight::waypoint("PON", 49.0L, 2.0L);
    const auto last = Flight::waypoint("MTD", 49.25L, 2.35L);
    f.cruisingInNav({Flight::waypoint("GATE", 49.0L, 1.9L), from, last});
    const double legTrack =
        static_cast<double>(geo::InitialBearing(last.Lat, last.Lon, from.Lat, from.Lon) + 180);
    f.fly(600, {}, [&] { return f.distanceTo(last) < 2; });
    ASSERT_LT(f.distanceTo(last), 2) << f.fmgs.fpln.ActiveFplnCursor.toIndex;
    long double furthest = 0;
    double worstTrack = 0;
    f.fly(240, [&] {
        furthest = std::max(furthest, f.distanceTo(last));
        worstTrack = std::max(worstTrack, std::fabs(test_support::TestAircraft::diff(
                                              f.aircraft.s.headingTrue, legTrack)));
    });
    EXPECT_GT(f.distanceTo(last), 5);
    EXPECT_NEAR(static_cast<double>(f.distanceTo(last)), static_cast<double>(furthest), 0.01);
    EXPECT_LT(worstTrack, 10);
    EXPECT_EQ(f.fmgs.fpln.ActiveFplnCursor.toIndex, 2);
}

} // namespace
