// Whole passes flown against the test aircraft: the laws must hold the
// aircraft in every state they reach, from the runway to the end of the plan.

#include "common/geo/geodesy.h"
#include "common/plan/kinds.h"
#include "common/plan/records.h"
#include "server/core/mcdu_entry.h"
#include "server/cycle/vertical_guidance.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"
#include "server/model/procedures.h"
#include "server/model/radio_offsets.h"
#include "server/navdb/database.h"
#include "tests/support/closed_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numbers>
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
    // set to `fcuAltitudeFt` after the start pass (which selects the present
    // altitude); the simulator's V/S word as a restart leaves it.
    void restartedInTheAir(double altitudeFt, std::int32_t fcuAltitudeFt, double headingTrue = 90)
    {
        inTheAir(altitudeFt, 250, headingTrue);
        link.set<std::int16_t>(model::ApVsOffset, 0);
        link.set<std::int32_t>(model::AthrArmOffset, 1);
        setThrottleAxis(kClAxis);
        step();
        link.set<std::uint16_t>(model::FcuAltitudeWordOffset,
                                static_cast<std::uint16_t>(fcuAltitudeFt));
        fmgs.cycle.FcuAltWindow = fcuAltitudeFt;
        fmgs.cycle.FcuAltTarget = fcuAltitudeFt;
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
    // The last step wrote a 16-bit word other than 0 at `offset`.
    bool wroteNonZero(std::uint32_t offset) const
    {
        for (const auto& call : link.calls())
            if (call.kind == simlink::MemoryLink::Call::Kind::Write && call.offset == offset &&
                call.data.size() == 2 && (call.data[0] != 0 || call.data[1] != 0))
                return true;
        return false;
    }

    // Started in the air 13 NM out on the sample Nice runway 04L centreline at
    // 3,000 ft and 180 kt, the levers in CL, AP1 on in toy mode: ILS04L
    // inserted from the arrival pages, which tunes NAV1. The localiser
    // transmitter stands `beyondFt` past where the glide path meets the
    // runway, so the beam is received down to the ground.
    static constexpr double kNiceLat = 43.651712, kNiceLon = 7.203957, kNiceCourse = 44;
    void onNice04L(double beyondFt = 0)
    {
        aircraft.ils = test_support::TestAircraft::Ils{
            .lat = kNiceLat,
            .lon = kNiceLon,
            .courseTrue = kNiceCourse,
            .pathDeg = 3,
            .elevationFt = -beyondFt * std::tan(3 * std::numbers::pi / 180)};
        inTheAir(3000, 180, kNiceCourse);
        auto& a = aircraft.s;
        a.magVar = 0;
        a.groundFt = 0;
        placeOnNice04L(13, 0);
        link.set<std::int32_t>(model::AthrArmOffset, 1);
        setThrottleAxis(Flight::kClAxis);
        step();
        fcu.pressFcuKey(cycle::FcuKey::AP1);
        fly(2);
        ASSERT_EQ(fmgs.cycle.FlightPhase, phase::ToyMode);
        ASSERT_EQ(fmgs.cycle.FmaLateralActive, mode::Hdg);

        navdb::Database database{A320_SOURCE_DIR "/data/sample/navdata"};
        core::McduEntry mcdu{fmgs, database, link, io.keptWrites()};
        using fpln::McduKey;
        mcdu.pressKey(McduKey::INIT);
        for (const std::uint16_t key :
             std::initializer_list<std::uint16_t>{'L', 'F', 'P', 'G', 111, 'L', 'F', 'M', 'N'})
            mcdu.keyDown(key);
        // FROM/TO, the plan, LAT REV at the destination, ARRIVAL, ILS04L, NIZ1A,
        // INSERT*.
        for (const McduKey key : {McduKey::RSK1, McduKey::FPLN, McduKey::LSK6, McduKey::RSK1,
                                  McduKey::LSK3, McduKey::LSK3, McduKey::RSK6})
            mcdu.pressKey(key);
        ASSERT_EQ(fmgs.fpln.ActiveArrival.ApprName, "ILS04L");
        ASSERT_TRUE(fmgs.fpln.ActiveArrival.IlsApproach);
        ASSERT_EQ(link.get<std::uint16_t>(model::Nav1BcdOffset), 0x0995) << "NAV1 on 109.95";
        fly(1);
    }
    // `outNm` before the Nice threshold, `leftNm` left of the centreline.
    void placeOnNice04L(double outNm, double leftNm)
    {
        const double out = (kNiceCourse + 180) * std::numbers::pi / 180;
        const double left = (kNiceCourse - 90) * std::numbers::pi / 180;
        const double north = outNm * std::cos(out) + leftNm * std::cos(left);
        const double east = outNm * std::sin(out) + leftNm * std::sin(left);
        const double perDegLat = test_support::TestAircraft::kNmPerDegLat;
        aircraft.s.lat = kNiceLat + north / perDegLat;
        aircraft.s.lon =
            kNiceLon + east / (perDegLat * std::cos(kNiceLat * std::numbers::pi / 180));
    }

    // The runway 09 threshold with its ILS: course 090 true, a 3 degree path.
    static constexpr double kThresholdLat = 49.0, kThresholdLon = 2.5;
    // In the approach at 3,000 ft, 14 NM before the threshold and 1 NM right
    // of the centreline, heading 060 true to intercept it; AP1 on, APPR
    // pressed, below the glide path on the way in. The arrival chose the ILS.
    void onIlsApproach()
    {
        const double nmPerDegLon = test_support::TestAircraft::kNmPerDegLat *
                                   std::cos(kThresholdLat * std::numbers::pi / 180);
        const auto threshold = waypoint("RW09", kThresholdLat, kThresholdLon);
        fmgs.fpln.ActiveFpln = {waypoint("CI09", kThresholdLat, kThresholdLon - 10 / nmPerDegLon),
                                threshold};
        fmgs.fpln.ActiveFplnCursor.toIndex = 1;
        fmgs.fpln.ActiveArrival.ApprName = "ILS09";
        fmgs.fpln.ActiveArrival.Runway = "09";
        fmgs.fpln.ActiveArrival.IlsApproach = true;
        aircraft.ils = test_support::TestAircraft::Ils{.lat = kThresholdLat,
                                                       .lon = kThresholdLon,
                                                       .courseTrue = 90,
                                                       .pathDeg = 3,
                                                       .elevationFt = 0};
        restartedInTheAir(3000, 3000, 60);
        aircraft.s.lat = kThresholdLat - 1 / test_support::TestAircraft::kNmPerDegLat;
        aircraft.s.lon = kThresholdLon - 14 / nmPerDegLon;
        aircraft.s.groundFt = 0;
        auto& c = fmgs.cycle;
        c.FlightPhase = std::string(phase::Appr);
        c.FmaLateralActive = std::string(mode::Nav);
        c.FmaVerticalActive = std::string(mode::Alt);
        c.FmaLateralArmed.clear();
        c.FmaVerticalArmed.clear();
        c.HdgManaged = true;
        c.HdgSelected = false;
        c.ApprArmed = true;
    }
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

// A start in the air selects the present heading before it pulls the knob:
// engaging AP1 keeps the aircraft on its heading instead of turning north.
TEST(ClosedLoopFlight, AirborneStartKeepsItsHeadingWhenAp1Engages)
{
    Flight f;
    f.restartedInTheAir(7000, 7000, 200);
    double worst = 0;
    f.fly(60, [&] {
        worst = std::max(
            worst, std::fabs(test_support::TestAircraft::diff(f.aircraft.s.headingTrue, 200)));
    });
    EXPECT_EQ(f.fmgs.cycle.FlightPhase, phase::ToyMode);
    EXPECT_EQ(f.fmgs.cycle.FmaLateralActive, mode::Hdg);
    EXPECT_LT(worst, 3);
}

// A start in the air at FL350 and M0.78: the start's knob pulls select the
// present Mach and altitude, so the simulator's autopilot, the FCU and the
// frame keep M0.78 and FL350 instead of the start windows' Mach and 5,000 ft.
TEST(ClosedLoopFlight, AirborneStartKeepsItsMachAndAltitude)
{
    Flight f;
    f.inTheAir(35000, 270, 90);
    f.link.set<std::uint16_t>(model::MachOffset, static_cast<std::uint16_t>(0.78 * 20480));
    f.link.set<std::uint32_t>(model::ApMachOffset, 51118); // M0.78, as the scenario loads it
    f.link.set<std::int32_t>(model::AthrArmOffset, 1);
    f.setThrottleAxis(Flight::kClAxis);
    f.fly(2);
    const auto& c = f.fmgs.cycle;
    EXPECT_EQ(c.FlightPhase, phase::ToyMode);
    EXPECT_TRUE(c.MachMode);
    EXPECT_EQ(f.link.get<std::uint32_t>(model::ApMachOffset), 51118u);
    EXPECT_EQ(f.link.get<std::uint16_t>(model::FcuSpeedWordOffset), 78);
    EXPECT_EQ(c.FcuSpeedText, "0.78");
    EXPECT_EQ(c.FcuAltWindow, 35000);
    EXPECT_EQ(c.FcuAltTarget, 35000);
    EXPECT_EQ(f.link.get<std::uint16_t>(model::FcuAltitudeWordOffset), 35000);
    EXPECT_NE(f.main.lastFrame().find("#FCU@0.78@"), std::string::npos);
    EXPECT_NE(f.main.lastFrame().find("@35000@"), std::string::npos);
    EXPECT_NEAR(f.aircraft.s.altitudeFt, 35000, 100);
}

// A start in cruise with AP1 off and the stick and the wheel at rest: the
// manual laws hold the pitch and bank the aircraft started with instead of
// level pitch and wings level, so it neither dives nor rolls out. At 182 kt
// the test aircraft's level pitch is 3.4 degrees nose up.
TEST(ClosedLoopFlight, HandsOffAirborneStartKeepsItsAttitude)
{
    for (const double bank : {0.0, 15.0}) {
        SCOPED_TRACE(bank);
        Flight f;
        f.inTheAir(35000, 182, 90);
        f.aircraft.s.bankLeftDeg = bank;
        f.aircraft.s.n1 = 32; // thrust for the drag at 182 kt
        const double startPitch = f.pitchUp();
        ASSERT_NEAR(startPitch, 3.4, 0.05);
        double worstAltitude = 0, worstPitch = 0, worstBank = 0;
        f.fly(30, [&] {
            const auto& a = f.aircraft.s;
            worstAltitude = std::max(worstAltitude, std::fabs(a.altitudeFt - 35000));
            worstPitch = std::max(worstPitch, std::fabs(a.pitchUpDeg - startPitch));
            worstBank = std::max(worstBank, std::fabs(a.bankLeftDeg - bank));
        });
        EXPECT_FALSE(f.fmgs.cycle.Ap1Engaged);
        EXPECT_EQ(f.fmgs.cycle.FlightPhase, phase::ToyMode);
        EXPECT_LT(worstAltitude, 300);
        EXPECT_LT(worstPitch, 2);
        EXPECT_LT(worstBank, 2);
    }
}

// An ILS approach (chosen, of the ILS kind) captures the localiser first,
// then the glideslope from below, and tracks both within a dot.
TEST(ClosedLoopFlight, IlsApproachCapturesLocBeforeGlideslopeAndTracksBoth)
{
    Flight f;
    f.onIlsApproach();
    double locAt = -1, gsAt = -1, t = 0;
    const auto& c = f.fmgs.cycle;
    f.fly(
        240,
        [&] {
            t += 0.05;
            if (locAt < 0 && c.FmaLateralActive == mode::Loc) locAt = t;
            if (gsAt < 0 && c.FmaVerticalActive == mode::Gs) gsAt = t;
        },
        [&] { return gsAt >= 0; });
    ASSERT_GE(locAt, 0);
    ASSERT_GE(gsAt, 0);
    EXPECT_LT(locAt, gsAt);
    // Both beams tracked down to 3 NM from the threshold.
    std::int32_t worstLoc = 0, worstGs = 0;
    const auto threshold = Flight::waypoint("RW09", Flight::kThresholdLat, Flight::kThresholdLon);
    f.fly(
        300,
        [&] {
            worstLoc = std::max(worstLoc, std::abs(f.fmgs.core.LocDeviation));
            worstGs = std::max(worstGs, std::abs(f.fmgs.core.GsDeviation));
        },
        [&] { return f.distanceTo(threshold) < 3; });
    EXPECT_LT(f.distanceTo(threshold), 3);
    EXPECT_LT(worstLoc, 64) << "one dot";
    EXPECT_LT(worstGs, 64) << "one dot";
    EXPECT_EQ(c.FmaLateralActive, mode::Loc);
    EXPECT_EQ(c.FmaVerticalActive, mode::Gs);
}

// Started in the air 13 NM out on the sample Nice runway 04L centreline at
// 3,000 ft and 180 kt, AP1 on: ILS04L inserted from the arrival pages (which
// tunes NAV1), LOC pushed, APPR 0.1 s later. The localiser, captured at once,
// stays the lateral mode while the glideslope is armed and captured.
TEST(ClosedLoopFlight, ApprPushedWithTheLocaliserCapturedKeepsIt)
{
    Flight f;
    f.onNice04L();
    auto& c = f.fmgs.cycle;
    f.fcu.pressFcuKey(cycle::FcuKey::LOC);
    f.fly(0.1);
    f.fcu.pressFcuKey(cycle::FcuKey::APPR);
    double t = 0, locAt = -1, gsArmedAt = -1, gsAt = -1;
    std::string leftLoc;
    f.fly(
        150,
        [&] {
            t += 0.05;
            if (locAt < 0 && c.FmaLateralActive == mode::Loc) locAt = t;
            if (locAt >= 0 && leftLoc.empty() && c.FmaLateralActive != mode::Loc)
                leftLoc = c.FmaLateralActive + " at " + std::to_string(t) + " s";
            if (gsArmedAt < 0 && c.FmaVerticalArmed == mode::Gs) gsArmedAt = t;
            if (gsAt < 0 && c.FmaVerticalActive == mode::Gs) gsAt = t;
        },
        [&] { return gsAt >= 0 && t > gsAt + 5; });
    EXPECT_NEAR(locAt, 0.05, 1e-9) << "captured with the APPR push";
    EXPECT_EQ(leftLoc, "");
    EXPECT_GE(gsArmedAt, 0);
    EXPECT_GT(gsAt, gsArmedAt);
    EXPECT_EQ(c.FmaLateralActive, mode::Loc);
    EXPECT_EQ(c.FmaVerticalActive, mode::Gs);
    EXPECT_LT(std::abs(f.fmgs.core.LocDeviation), 15);
}

// A hold flown in a managed descent: the hold fix and the hold leg stand at
// one place with one altitude, a profile leg of no length. The descent law
// keeps a finite pitch target (its elevator) and so does the climb that
// follows it (its elevator and V/S).
TEST(ClosedLoopFlight, HoldInTheDescentKeepsTheLawsFinite)
{
    Flight f;
    const long double fixLat = 49.0L, fixLon = 2.1L;
    auto fix = Flight::waypoint("HLD", fixLat, fixLon);
    fix.HoldEntry = true;
    fix.PassAltitude = 8000;
    auto leg = fix;
    leg.HoldEntry = false;
    leg.Ident = plan::holdLegIdent("R");
    leg.HoldIndex = 0;
    auto exit = Flight::waypoint(plan::holdExitIdent("HLD"), fixLat, fixLon);
    exit.HoldExit = true;
    auto orig = Flight::waypoint("ORIG", 49.0L, 1.8L);
    orig.PassAltitude = 12000;
    plan::THold hold;
    hold.FixLat = fixLat;
    hold.FixLon = fixLon;
    hold.InboundCourse = 90;
    hold.Turn = "R";
    hold.FixIdent = "HLD";
    hold.PlanIndex = 1;
    hold.PatternPoints[0] = {fixLat - 0.033L, fixLon + 0.02L};
    hold.PatternPoints[1] = {fixLat - 0.033L, fixLon - 0.08L};
    f.fmgs.fpln.ActiveHolds = {hold};
    f.cruisingInNav({orig, fix, leg, exit, Flight::waypoint("NEXT", 49.0L, 2.6L)});
    f.fmgs.fpln.ActiveFplnCursor.toIndex = 2; // the hold leg
    auto& profile = f.fmgs.fpln.ActiveFpln.front().computed;
    profile.topOfDescent = {.distanceNm = 60, .lat = 49.0L, .lon = 1.9L, .index = 0};
    profile.fl100 = {.distanceNm = 58, .lat = 49.0L, .lon = 1.95L, .index = 0};
    profile.decel.index = 4;
    f.aircraft.s.altitudeFt = 12000;
    auto& c = f.fmgs.cycle;
    c.FcuAltWindow = c.FcuAltTarget = 5000;
    f.link.set<std::uint16_t>(model::FcuAltitudeWordOffset, 5000);
    c.FlightPhase = std::string(phase::Des);
    c.FmaVerticalActive = std::string(mode::Des);
    c.IdlePath = true;
    c.GeomPath = false;

    // The descent law's output, and the deviation it is fed, every step.
    const auto& s = f.fmgs.core;
    int notFinite = 0;
    f.fly(120, [&] {
        if (!std::isfinite(s.PitchTarget) || !std::isfinite(c.VerticalDeviation)) ++notFinite;
    });
    EXPECT_EQ(notFinite, 0) << "of 2400 steps";
    EXPECT_EQ(f.fmgs.fpln.ActiveFplnCursor.toIndex, 2) << "still in the hold";
    EXPECT_LT(f.aircraft.s.altitudeFt, 11000) << "descending";

    // Out of the hold, a climb to 14,000 ft: the climb law writes a V/S
    // every step and the aircraft climbs.
    const double climbFrom = f.aircraft.s.altitudeFt;
    f.fmgs.fpln.ActiveInitA.CruiseFl = 160;
    c.FlightPhase = std::string(phase::Climb);
    c.FmaVerticalActive = std::string(mode::Clb);
    c.FcuAltWindow = c.FcuAltTarget = 14000;
    f.link.set<std::uint16_t>(model::FcuAltitudeWordOffset, 14000);
    // As the guidance writes it for the climb, read back by the next pass.
    f.link.set<std::uint32_t>(model::ApAltitudeOffset, cycle::altitudeWord(14000));
    int vsWritten = 0;
    f.fly(30, [&] {
        if (!std::isfinite(s.PitchTarget)) ++notFinite;
        if (f.wroteNonZero(model::ApVsOffset)) ++vsWritten;
    });
    EXPECT_EQ(notFinite, 0);
    EXPECT_GT(vsWritten, 550) << "of 600 steps";
    EXPECT_GT(f.aircraft.s.altitudeFt, climbFrom + 300);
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

namespace {

// The FMA's vertical and lateral columns, each "active(armed)".
std::string fma(const cycle::State& c)
{
    const auto column = [](const std::string& active, const std::string& armed) {
        return armed.empty() ? active : active + "(" + armed + ")";
    };
    return column(c.FmaVerticalActive, c.FmaVerticalArmed) + " " +
           column(c.FmaLateralActive, c.FmaLateralArmed);
}

// Each FMA shown in turn, without repeats.
struct FmaSequence
{
    std::vector<std::string> seen;
    void add(const cycle::State& c)
    {
        const std::string now = fma(c);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
};

double headingOff(const Flight& f, double heading)
{
    return std::fabs(test_support::TestAircraft::diff(f.aircraft.s.headingTrue, heading));
}

// LOC pushed alone on the beam: the FMA shows the LOC the localiser law
// flies, the simulator's NAV hold off. AP1 off then gives the stick back: the
// simulator's autopilot stays off and the wheel turns the aircraft off the
// localiser.
TEST(ClosedLoopFlight, LocAloneIsShownAndAp1OffGivesTheStickBack)
{
    Flight f;
    f.onNice04L();
    const auto& c = f.fmgs.cycle;
    f.fcu.pressFcuKey(cycle::FcuKey::LOC);
    f.fly(5);
    EXPECT_EQ(c.FmaLateralActive, mode::Loc) << fma(c);
    EXPECT_EQ(f.link.get<std::int32_t>(model::ApNavHoldOffset), 0);

    f.fcu.pressFcuKey(cycle::FcuKey::AP1);
    ASSERT_FALSE(c.Ap1Engaged);
    const double heading = f.aircraft.s.headingTrue;
    std::int32_t master = 0;
    const auto watch = [&] {
        master = std::max(master, f.link.get<std::int32_t>(model::ApMasterOffset));
    };
    f.link.set<std::int16_t>(model::AileronAxisOffset, 8000);
    f.fly(3, watch);
    f.link.set<std::int16_t>(model::AileronAxisOffset, 0);
    f.fly(10, watch);
    EXPECT_EQ(master, 0) << "the simulator's autopilot master after AP1 off";
    EXPECT_GT(headingOff(f, heading), 20) << "the wheel turns the aircraft";
}

// NAV1 retuned away from the ILS with LOC engaged: within a second the FMA
// shows HDG on the present heading with LOC armed, the aircraft holds that
// heading, and the localiser is captured again when it comes back.
TEST(ClosedLoopFlight, ALostLocaliserIsShownAsHdgAndCapturedAgain)
{
    Flight f;
    f.onNice04L();
    const auto& c = f.fmgs.cycle;
    f.fcu.pressFcuKey(cycle::FcuKey::APPR);
    f.fly(5);
    ASSERT_EQ(c.FmaLateralActive, mode::Loc) << fma(c);
    const auto beam = f.aircraft.ils;
    f.aircraft.ils.reset(); // a VOR on NAV1: no localiser
    f.fly(1);
    EXPECT_EQ(c.FmaLateralActive, mode::Hdg) << fma(c);
    EXPECT_EQ(c.FmaLateralArmed, mode::Loc);
    const double lostAt = f.aircraft.s.headingTrue;
    EXPECT_EQ(c.FcuHdgWindow, std::round(lostAt)) << "the present heading selected";
    double worst = 0;
    FmaSequence shown;
    f.fly(45, [&] {
        worst = std::max(worst, headingOff(f, lostAt));
        shown.add(c);
    });
    EXPECT_LT(worst, 2);
    EXPECT_EQ(shown.seen, std::vector<std::string>{fma(c)});
    EXPECT_EQ(c.FmaLateralActive, mode::Hdg);

    f.aircraft.ils = beam;
    f.fly(10, {}, [&] { return c.FmaLateralActive == mode::Loc; });
    EXPECT_EQ(c.FmaLateralActive, mode::Loc) << "captured when the beam comes back";
}

// With APPR or LOC pushed, AP1 off, the aircraft flown by hand out of the
// beam below the FCU altitude: the FMA shows HDG with LOC armed, and AP1
// pushed on there holds the present heading (no turn back to the last
// localiser heading) and captures the FCU altitude, ending in ALT.
TEST(ClosedLoopFlight, Ap1EngagedOutOfTheBeamHoldsItsHeadingAndReachesTheFcuAltitude)
{
    for (const auto key : {cycle::FcuKey::APPR, cycle::FcuKey::LOC}) {
        SCOPED_TRACE(key == cycle::FcuKey::APPR ? "APPR" : "LOC");
        Flight f;
        f.onNice04L();
        const auto& c = f.fmgs.cycle;
        f.fcu.pressFcuKey(key);
        f.fly(5);
        ASSERT_EQ(c.FmaLateralActive, mode::Loc) << fma(c);
        f.fcu.pressFcuKey(cycle::FcuKey::AP1);
        f.fly(1);
        // 3 NM out, 4 NM right of the centreline, flying away from it.
        auto& a = f.aircraft.s;
        f.placeOnNice04L(3, -4);
        a.headingTrue = 133;
        a.altitudeFt = 2763;
        a.vsFpm = 0;
        a.bankLeftDeg = 0;
        a.pitchUpDeg = f.aircraft.angleOfAttack();
        f.fly(5);
        ASSERT_EQ(f.fmgs.core.Nav1ToFrom, 0);
        EXPECT_EQ(c.FmaLateralActive, mode::Hdg) << fma(c);
        EXPECT_EQ(c.FmaLateralArmed, mode::Loc);

        f.fcu.pressFcuKey(cycle::FcuKey::AP1);
        const double heading = a.headingTrue;
        double worst = 0;
        f.fly(75, [&] { worst = std::max(worst, headingOff(f, heading)); });
        EXPECT_LT(worst, 3) << "now on " << a.headingTrue;
        EXPECT_NEAR(a.altitudeFt, 3000, 20);
        EXPECT_EQ(c.FmaVerticalActive, mode::Alt) << fma(c);
    }
}

// AP1 engaged level at 5,000 ft with the aircraft drifting up through it:
// the capture's V/S, worked out from the altitude in whole feet, goes up as
// the aircraft passes the altitude, and the simulator's hold would fly it away
// for good. The aircraft is brought back and held there.
TEST(ClosedLoopFlight, ACaptureVsThatGoesThroughAsTheAltitudeIsPassedLevelsThere)
{
    Flight f;
    f.inTheAir(5000, 200, 90);
    f.link.set<std::int32_t>(model::AthrArmOffset, 1);
    f.setThrottleAxis(Flight::kClAxis);
    f.fly(1);
    auto& a = f.aircraft.s;
    f.fcu.pressFcuKey(cycle::FcuKey::AP1);
    // Half a foot above the altitude, climbing 40 ft/min, until the capture.
    for (int i = 0; i < 40 && !f.fmgs.core.CaptureVsWritten; ++i) {
        a.altitudeFt = 5000.46;
        a.vsFpm = 40;
        f.step();
    }
    ASSERT_TRUE(f.fmgs.core.CaptureVsWritten);
    ASSERT_EQ(f.link.get<std::int16_t>(model::ApVsOffset), 500);
    double highest = 0;
    f.fly(30, [&] { highest = std::max(highest, a.altitudeFt); });
    EXPECT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::Alt) << fma(f.fmgs.cycle);
    EXPECT_LT(highest, 5015);
    EXPECT_NEAR(a.altitudeFt, 5000, 1);
}

// An ILS approach flown down to the runway: below 100 ft the localiser and
// the glideslope stay engaged, nothing armed again, whatever the needles do
// as the beams narrow.
TEST(ClosedLoopFlight, AnEngagedIlsStaysEngagedDownToTheRunway)
{
    Flight f;
    f.onNice04L(6076);
    const auto& c = f.fmgs.cycle;
    f.fcu.pressFcuKey(cycle::FcuKey::APPR);
    FmaSequence low;
    const auto radio = [&] { return f.aircraft.s.altitudeFt - f.aircraft.s.groundFt; };
    f.fly(
        400,
        [&] {
            if (radio() < 100) low.add(c);
        },
        [&] { return radio() < 5; });
    ASSERT_LT(radio(), 5) << "reached the runway";
    EXPECT_EQ(low.seen, std::vector<std::string>{"G/S LOC"});
}

} // namespace

// A bridge holding the space's lock 45 ms of every 49 ms lets the passes'
// exchanges through only while a pass falls in its 4 ms gap (or within the
// lock wait before it): a few passes in a row every 2.5 s, the others fail
// whole. The autopilot altitude the server writes then misses most passes,
// and a read in between still holds the older one: the modes and laws work
// to the altitude commanded all the same, so CLB engages when the FCU
// altitude is raised, as without the bridge.
TEST(ClosedLoopFlight, ClimbUnderABusyBridgeEngagesOnTheAltitudeCommanded)
{
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy bridge" : "free space");
        Flight f;
        f.restartedInTheAir(5000, 5000);
        f.fly(10);
        ASSERT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::Alt);
        for (int i = 0; i < 3; ++i)
            f.fcu.pressFcuKey(cycle::FcuKey::ALTplus);
        int passesInAlt = 0;
        for (int pass = 0; pass < 2 * 49; ++pass) {
            f.link.setExchangesFail(busy && (pass * 50) % 49 < 40);
            f.step();
            if (f.fmgs.cycle.FmaVerticalActive == mode::Alt) ++passesInAlt;
        }
        f.link.setExchangesFail(false);
        EXPECT_LE(passesInAlt, 2);
        EXPECT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::Clb);
        EXPECT_EQ(f.fmgs.core.ApAltitudeTarget, 80);
    }
}

// Levelled off from above, the simulator's altitude hold keeps the V/S it
// captured down with. An FCU altitude raised then is captured anew: the hold
// is given a V/S up to it, not left descending away from it.
TEST(ClosedLoopFlight, AnFcuAltitudeRaisedAfterALevelOffFromAboveIsFlownUp)
{
    Flight f;
    f.restartedInTheAir(5030, 5000);
    f.fly(20);
    ASSERT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::Alt);
    ASSERT_LT(f.link.get<std::int16_t>(model::ApVsOffset), 0) << "captured from above";
    f.fcu.pressFcuKey(cycle::FcuKey::ALTplus);
    // The hold may fly the old V/S for the one step before the new one is
    // written; then it climbs.
    const double pressedAt = f.aircraft.s.altitudeFt;
    double lowest = pressedAt;
    f.fly(5, [&] { lowest = std::min(lowest, f.aircraft.s.altitudeFt); });
    EXPECT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::AltStar);
    EXPECT_GE(lowest, pressedAt - 1);
    EXPECT_GT(f.aircraft.s.altitudeFt, pressedAt + 50);
}

// Under the same bridge the laws' commands reach the simulator only a few
// passes every 2.5 s, and the last one stands there meanwhile. Speed on
// elevator, in a climb and in a descent, neither goes against its mode nor
// pitches further than it does on a free space, and flies the speed flown
// there.
TEST(ClosedLoopFlight, SpeedOnElevatorUnderABusyBridgeFliesAsOnAFreeSpace)
{
    for (const bool climb : {true, false}) {
        double freeMost = 0, freeIas = 0;
        for (const bool busy : {false, true}) {
            SCOPED_TRACE(std::string(climb ? "climb" : "descent") +
                         (busy ? ", busy bridge" : ", free space"));
            Flight f;
            f.restartedInTheAir(5000, 5000);
            f.fly(10);
            for (int i = 0; i < 3; ++i)
                f.fcu.pressFcuKey(climb ? cycle::FcuKey::ALTplus : cycle::FcuKey::ALTminus);
            // Up positive in a climb, down positive in a descent.
            const double sense = climb ? 1 : -1;
            double leastVs = 1e9, most = -90;
            for (int pass = 0; pass < 20 * 60; ++pass) {
                f.link.setExchangesFail(busy && (pass * 50) % 49 < 40);
                f.step();
                if (f.fmgs.cycle.FmaVerticalActive != (climb ? mode::Clb : mode::Des)) continue;
                leastVs = std::min(leastVs, sense * f.aircraft.s.vsFpm);
                most = std::max(most, sense * f.aircraft.s.pitchUpDeg);
            }
            ASSERT_LT(leastVs, 1e9) << "the mode was flown";
            if (!busy) {
                freeMost = most;
                freeIas = f.aircraft.s.ias;
                continue;
            }
            EXPECT_GE(leastVs, 0);
            EXPECT_LE(most, freeMost + 0.5);
            EXPECT_NEAR(f.aircraft.s.ias, freeIas, 2) << "the speed flown";
        }
    }
}

// A climb long enough under the bridge for the V/S hold to settle on its
// speed: when the bridge ends the elevator takes over from the attitude
// flown, with no dip, whatever an earlier hand-back left.
TEST(ClosedLoopFlight, AClimbHandedBackOnItsSpeedKeepsItsAttitude)
{
    Flight f;
    f.restartedInTheAir(5000, 5000);
    f.fly(10);
    for (int i = 0; i < 5; ++i)
        f.fcu.pressFcuKey(cycle::FcuKey::ALTplus);
    for (int pass = 0; pass < 20 * 60; ++pass) {
        f.link.setExchangesFail((pass * 50) % 49 < 40);
        f.step();
    }
    f.link.setExchangesFail(false);
    ASSERT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::Clb);
    const double before = f.aircraft.s.pitchUpDeg;
    double lowest = before, leastVs = 1e9;
    f.fly(30, [&] {
        lowest = std::min(lowest, f.aircraft.s.pitchUpDeg);
        leastVs = std::min(leastVs, f.aircraft.s.vsFpm);
    });
    ASSERT_EQ(f.fmgs.cycle.FmaVerticalActive, mode::Clb);
    EXPECT_GE(lowest, before - 1.5) << "from " << before;
    EXPECT_GT(leastVs, 500);
}

namespace {

// The simulator's heading word (magnetic; the Nice flights have no variation).
double headingBug(const Flight& f)
{
    return f.link.get<std::uint16_t>(model::ApHeadingOffset) * 360.0 / 65536;
}

// An engaged glideslope lost (flag bit 6 clear, the usable byte 0, the needle
// centred) is not flown down: the FMA shows the vertical mode flown with G/S
// armed again, the localiser still engaged, and the aircraft keeps its height.
TEST(ClosedLoopFlight, ALostGlideslopeIsNotFlownAndIsArmedAgain)
{
    Flight f;
    f.onNice04L(6076);
    const auto& c = f.fmgs.cycle;
    f.fcu.pressFcuKey(cycle::FcuKey::APPR);
    f.fly(200, {}, [&] { return c.FmaVerticalActive == mode::Gs; });
    ASSERT_EQ(fma(c), "G/S LOC");
    f.fly(5);
    const double lostAt = f.aircraft.s.altitudeFt;
    f.aircraft.ils->gsReceived = false;
    FmaSequence shown;
    double lowest = lostAt;
    f.fly(40, [&] {
        shown.add(c);
        lowest = std::min(lowest, f.aircraft.s.altitudeFt);
    });
    ASSERT_FALSE(shown.seen.empty());
    for (const auto& seen : shown.seen)
        EXPECT_NE(seen.rfind("G/S", 0), 0u) << seen << " with no glideslope";
    EXPECT_EQ(c.FmaVerticalArmed, mode::Gs) << fma(c);
    EXPECT_EQ(c.FmaLateralActive, mode::Loc) << fma(c);
    EXPECT_LT(lostAt - lowest, 150) << "from " << lostAt;
}

// A glideslope received but not usable (the usable byte 0) is never shown
// captured or in capture, level below the path on the way in.
TEST(ClosedLoopFlight, AnUnusableGlideslopeShowsNoGsStar)
{
    Flight f;
    f.onNice04L();
    const auto& c = f.fmgs.cycle;
    f.aircraft.ils->gsUsable = false;
    f.fcu.pressFcuKey(cycle::FcuKey::APPR);
    FmaSequence shown;
    double needle = 127;
    f.fly(90, [&] {
        shown.add(c);
        needle = std::min(needle, std::fabs(static_cast<double>(f.fmgs.core.GsDeviation)));
    });
    ASSERT_LT(needle, 20) << "the aircraft met the glide path";
    for (const auto& seen : shown.seen)
        EXPECT_EQ(seen.find("G/S*"), std::string::npos) << seen;
    EXPECT_EQ(c.FmaVerticalArmed, mode::Gs) << fma(c);
}

// 2.5 NM left of the centreline at 3,000 ft, the FCU altitude raised to
// 5,000 ft (CLB, then ALT*), the glideslope unusable: LOC pushed alone, or
// LOC then APPR. During LOC* the aircraft flies the heading the server's
// localiser law writes whatever the vertical mode, and captures the beam; no
// G/S* climbing through the glide path.
TEST(ClosedLoopFlight, TheLocaliserIsFlownAlikeInEveryVerticalMode)
{
    for (const bool appr : {false, true}) {
        SCOPED_TRACE(appr ? "LOC, APPR" : "LOC");
        Flight f;
        f.onNice04L();
        const auto& c = f.fmgs.cycle;
        f.placeOnNice04L(13, 2.5);
        f.aircraft.ils->gsUsable = false;
        f.fcu.pressFcuKey(cycle::FcuKey::LOC);
        f.fly(0.1);
        f.link.set<std::uint16_t>(model::FcuAltitudeWordOffset, 5000);
        f.fmgs.cycle.FcuAltWindow = 5000;
        f.fmgs.cycle.FcuAltTarget = 5000;
        if (appr) f.fcu.pressFcuKey(cycle::FcuKey::APPR);
        FmaSequence shown;
        std::string vertical = c.FmaVerticalActive;
        double bug = headingBug(f), since = 0, worst = 0;
        std::vector<std::string> verticalsInLocStar;
        f.fly(
            300,
            [&] {
                shown.add(c);
                const bool steady =
                    vertical == c.FmaVerticalActive && std::fabs(bug - headingBug(f)) < 0.5;
                since = steady ? since + 0.05 : 0;
                vertical = c.FmaVerticalActive;
                bug = headingBug(f);
                if (c.FmaLateralActive != mode::LocStar) return;
                if (verticalsInLocStar.empty() || verticalsInLocStar.back() != vertical)
                    verticalsInLocStar.push_back(vertical);
                // The heading written and the vertical mode held for a while:
                // the heading written is the one flown.
                if (since > 20) worst = std::max(worst, headingOff(f, headingBug(f)));
            },
            [&] { return c.FmaLateralActive == mode::Loc; });
        EXPECT_EQ(c.FmaLateralActive, mode::Loc) << fma(c);
        EXPECT_GE(verticalsInLocStar.size(), 2u) << "LOC* through CLB and ALT*";
        EXPECT_LT(worst, 3) << "the heading written against the heading flown";
        for (const auto& seen : shown.seen)
            EXPECT_EQ(seen.find("G/S*"), std::string::npos) << seen;
    }
}

// A busy bridge as it lets exchanges through: two passes every 2.5 s, and
// once every 30 s none for 12 s.
bool missedOnABusyBridge(int pass)
{
    const int t = pass % 600;
    return (t >= 300 && t < 540) || pass % 50 >= 2;
}

// The ILS approach flown on a free space and with exchanges missed as on a
// busy bridge from the glide path's capture on: while a command stands for
// seconds, the aircraft stays within a dot of both beams, banks no more than
// on a free space, and lands where it does there.
TEST(ClosedLoopFlight, AnIlsApproachUnderABusyBridgeLandsAsOnAFreeSpace)
{
    double freeBank = 0, freeAlong = 0;
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy bridge" : "free space");
        Flight f;
        f.onNice04L(1000);
        const auto& c = f.fmgs.cycle;
        auto& a = f.aircraft.s;
        f.fcu.pressFcuKey(cycle::FcuKey::APPR);
        f.fly(300, {}, [&] { return c.FmaVerticalActive == mode::Gs; });
        ASSERT_EQ(fma(c), "G/S LOC");
        const auto radio = [&] { return a.altitudeFt - a.groundFt; };
        double bank = 0, lowestGs = 127, worstAt1000 = 0, worstAt500 = 0;
        for (int pass = 0; pass < 20 * 300 && radio() > 0.5; ++pass) {
            f.link.setExchangesFail(busy && missedOnABusyBridge(pass));
            f.step();
            const double loc = std::abs(f.link.get<std::int8_t>(model::LocNeedleOffset));
            const double gs = f.link.get<std::int8_t>(model::GsNeedleOffset);
            bank = std::max(bank, std::fabs(a.bankLeftDeg));
            if (radio() > 100) lowestGs = std::min(lowestGs, gs);
            const double worst = std::max(loc, std::fabs(gs));
            if (radio() < 1000 && radio() > 500) worstAt1000 = std::max(worstAt1000, worst);
            if (radio() < 500 && radio() > 200) worstAt500 = std::max(worstAt500, worst);
        }
        f.link.setExchangesFail(false);
        ASSERT_LE(radio(), 0.5) << "reached the runway";
        // Feet past where the glide path meets the runway.
        const double along =
            (std::cos(Flight::kNiceCourse * std::numbers::pi / 180) * (a.lat - Flight::kNiceLat) +
             std::sin(Flight::kNiceCourse * std::numbers::pi / 180) * (a.lon - Flight::kNiceLon) *
                 std::cos(Flight::kNiceLat * std::numbers::pi / 180)) *
                test_support::TestAircraft::kNmPerDegLat * 6076.12 +
            1000;
        std::printf("%s: touchdown %.0f ft past the path's foot; max bank %.1f; lowest G/S "
                    "%.2f dot; worst needle 1,000-500 ft %.2f dot, 500-200 ft %.2f dot\n",
                    busy ? "busy" : "free", along, bank, lowestGs / 63.5, worstAt1000 / 63.5,
                    worstAt500 / 63.5);
        EXPECT_GE(lowestGs, -63.5) << "more than a dot below the glide path";
        EXPECT_LE(worstAt1000, 63.5);
        EXPECT_LE(worstAt500, 63.5);
        if (!busy) {
            freeBank = bank;
            freeAlong = along;
            continue;
        }
        EXPECT_LE(bank, freeBank + 5);
        EXPECT_NEAR(along, freeAlong, 1000);
    }
}

} // namespace
