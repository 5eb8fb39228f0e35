// The flight control laws inside the input/output pass: the step every law
// uses, the manual laws' protections, the yaw damper, and the autopilot laws'
// commands to the simulator.

#include "flight_pass_fixture.h"
#include "platform/scene/objects.h"
#include "server/core/pid_step.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/fma_modes.h"
#include "server/model/radio_offsets.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

namespace mode = cycle::mode;

TEST(PidStep, TheLawsStepAndItsOutputForms)
{
    // u = 0, K = 1000, h = 0.05, Ti = 1e8, Td = 1e-4: the bank hold of the
    // roll law at a 10 deg error.
    const long double v = core::PIDStep(0, 1000, 1, 0.05L, 1e8L, 1e-4L, 0.1L, 0, -29489.4L,
                                        29489.4L, 0, 10, 0, 0, 0, 0);
    EXPECT_NEAR(static_cast<double>(v), 10000.000005, 1e-9);
    EXPECT_EQ(core::controlE(v), -5556);
    EXPECT_EQ(core::controlP(v), 5556);
    EXPECT_EQ(core::controlR(2.5L), -2) << "halves to even";

    // Crossed limits: the upper one wins, as min(max(v, lo), hi) does.
    EXPECT_EQ(core::PIDStep(0, 1, 1, 0.05L, 1, 1, 0.1L, 0, 0, -3276.6L, 0, 50, 0, 0, 0, 0),
              -3276.6L);
    // A value no 16-bit control can take saturates; NaN is 0.
    EXPECT_EQ(core::controlP(1e9L), 32767);
    EXPECT_EQ(core::controlE(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(core::headingWord(359.999L), 0) << "a heading that rounds to 360 is north";

    // A value that is not a number never stays in a law: an input keeps the
    // previous output, a stored output starts again from 0.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const core::LawGains g{5, 1000, 1e-5L, -75, 0};
    EXPECT_EQ(core::lawStep(-12, g, 0.05L, nan, 140), -12);
    EXPECT_EQ(core::lawStep(-12, g, 0.05L, 150, nan), -12);
    EXPECT_EQ(core::lawStep(nan, g, 0.05L, 150, 160), core::lawStep(0, g, 0.05L, 150, 160));
}

using ManualLawsTest = FlightPassTest;

TEST_F(ManualLawsTest, PitchProtectionLatchesPastTheNoseDownLimitAndReleasesWithTheStickNotPushed)
{
    struct Step
    {
        double pitch;
        std::int16_t stick;
        bool latched;
    };
    const Step steps[] = {
        {15.0, 0, true},     // past 14.99: held at 14.5
        {14.95, 0, true},    // not yet back below 14.9
        {14.8, -2000, true}, // back, but the stick pushes on
        {14.8, 0, false},    // released
    };
    for (const Step& st : steps) {
        setPitch(st.pitch);
        link.set<std::int16_t>(model::ElevatorAxisOffset, st.stick);
        pass();
        EXPECT_EQ(s.PitchLimitLatch, st.latched) << "pitch " << st.pitch;
        EXPECT_EQ(s.PitchHoldTarget, 14.5L);
    }
    // Held at 14.5 from 15 deg nose down: the elevator pulls (positive).
    setPitch(15.0);
    pass();
    ASSERT_TRUE(s.PitchLimitLatch);
    EXPECT_GT(*lastWriteAt(model::ElevatorOffset), 0);
}

TEST_F(ManualLawsTest, TheStickDrivesTheElevatorSoftenedAtHighLoadFactor)
{
    struct Case
    {
        double g;
        std::int16_t stick;
        std::int64_t elevator;
    };
    const Case cases[] = {{1.0, 3000, 3000}, {2.6, 3000, 2000}, {-1.0, -3000, -2000}};
    for (const Case& k : cases) {
        link.set<std::int16_t>(model::LoadFactorOffset, static_cast<std::int16_t>(k.g * 624));
        link.set<std::int16_t>(model::ElevatorAxisOffset, k.stick);
        pass();
        EXPECT_EQ(lastWriteAt(model::ElevatorOffset), k.elevator) << k.g << " g";
    }
    // Stick released: the attitude of that moment is held.
    setPitch(-4);
    link.set<std::int16_t>(model::ElevatorAxisOffset, 0);
    pass();
    EXPECT_EQ(s.PitchStickInput, 0);
    EXPECT_EQ(s.PitchHoldTarget, -4);
}

TEST_F(ManualLawsTest, BankBeyond33WithTheStickCentredIsBroughtBackTo33OnTheSameSide)
{
    for (double bank : {40.0, -40.0}) {
        setBank(bank);
        pass();
        const long double side = bank > 0 ? 1 : -1;
        EXPECT_EQ(s.BankHoldTarget, 33 * side);
        const long double expected =
            core::PIDStep(0, 1000, 1, 0.05L, 1e8L, 1e-4L, 0.1L, 0, -29489.4L, 29489.4L, 0,
                          33 * side, 0, static_cast<long double>(bank), 0, 0);
        EXPECT_EQ(lastWriteAt(model::AileronOffset), core::controlE(expected)) << bank;
        // Rolling back towards wings level.
        EXPECT_EQ(*lastWriteAt(model::AileronOffset) > 0, bank > 0);
    }
}

TEST_F(ManualLawsTest, BankProtectionHoldsTheBankReachedOnlyWhileTheStickOpposesIt)
{
    setBank(70);
    link.set<std::int16_t>(model::AileronAxisOffset, -8000); // against the bank (sign opposite)
    pass();
    EXPECT_TRUE(s.BankLimitLatch);
    EXPECT_EQ(s.BankHoldTarget, 66.9L);
    setBank(60);
    pass();
    EXPECT_TRUE(s.BankLimitLatch) << "the stick still opposes the bank";
    link.set<std::int16_t>(model::AileronAxisOffset, 0);
    pass();
    EXPECT_FALSE(s.BankLimitLatch);
    EXPECT_EQ(s.BankHoldTarget, 33);
}

TEST_F(ManualLawsTest, TheRudderFollowsThePedalsOnTheGroundAndCentresTheBallInFlight)
{
    link.set<std::int16_t>(model::RudderAxisOffset, 1234);
    link.set<std::int8_t>(model::SlipBallOffset, 40);
    setOnGround(true);
    pass();
    EXPECT_EQ(lastWriteAt(model::RudderOffset), 1234);

    setOnGround(false);
    pass();
    const auto rudder = lastWriteAt(model::RudderOffset);
    ASSERT_TRUE(rudder);
    EXPECT_GT(*rudder, 0) << "against a ball out to the positive side";
    EXPECT_LE(*rudder, 16383);
}

TEST_F(ManualLawsTest, WithAutopilot1EngagedOnlyTheYawDamperRunsAmongTheManualLaws)
{
    c.Ap1Engaged = true;
    link.set<std::int16_t>(model::ElevatorAxisOffset, 3000);
    setBank(40);
    pass();
    EXPECT_TRUE(writesAt(model::ElevatorOffset).empty());
    EXPECT_TRUE(writesAt(model::AileronOffset).empty());
    EXPECT_EQ(writesAt(model::RudderOffset).size(), 1u);
}

using AutopilotLawsTest = FlightPassTest;

TEST_F(AutopilotLawsTest, HeadingSelectTurnsTowardsTheTargetWithinTheBankLimit)
{
    struct Case
    {
        double heading, target, tas;
        bool nearGsTransmitter; // APPR armed within 8 NM
        double bankLimit;
    };
    const Case cases[] = {
        {90, 120, 250, false, 27}, // right turn, 27 deg cap
        {90, 60, 250, false, 27},  // left turn
        {350, 20, 250, false, 27}, // right through north
        {90, 120, 60, false, 9},   // 0.15 x TAS
        {90, 120, 250, true, 15},  // close to the glideslope transmitter
    };
    for (const Case& k : cases) {
        s.BankCommand = 0;
        c.Ap1Engaged = true;
        c.FmaLateralActive = std::string(mode::Hdg);
        c.HdgSelected = true;
        c.HdgVsMode = true;
        c.HeadingTarget = k.target;
        c.ApprArmed = k.nearGsTransmitter;
        setHeading(k.heading);
        setTas(k.tas);
        setBank(0);
        const bool right = std::remainder(k.target - k.heading, 360.0) > 0;
        for (int i = 0; i < 20; ++i) {
            pass();
            ASSERT_TRUE(lastWriteAt(model::AileronOffset)) << k.target;
            EXPECT_EQ(*lastWriteAt(model::AileronOffset) > 0, right)
                << k.heading << " to " << k.target;
            EXPECT_LE(std::abs(static_cast<double>(s.BankCommand)), k.bankLimit + 1e-9);
        }
        EXPECT_NEAR(static_cast<double>(s.BankCommand), right ? -k.bankLimit : k.bankLimit, 1e-9)
            << "a large error commands the limit";
        EXPECT_EQ(lastWriteAt(model::ApHeadingOffset),
                  static_cast<std::int16_t>(std::lround(k.target * 65536 / 360)));
    }
}

TEST_F(AutopilotLawsTest, TrackModeFliesTheTrackPlusTheDriftAndStaysOffWhileLocIsArmed)
{
    c.HdgVsMode = false;
    c.TrackTarget = 350;
    c.DriftAngle = 15;
    pass();
    EXPECT_EQ(lastWriteAt(model::ApHeadingOffset), std::lround(5.0 * 65536 / 360))
        << "365 wraps to 5";
    c.LocArmed = true;
    pass();
    EXPECT_FALSE(lastWriteAt(model::ApHeadingOffset));
}

TEST_F(AutopilotLawsTest, LocaliserInterceptAngleNarrowsNearTheGlideslopeTransmitter)
{
    c.HdgSelected = false;
    c.ApprArmed = true;
    link.set<std::int8_t>(model::Nav1ToFromOffset, 1); // NAV1 "to"
    link.set<std::uint16_t>(model::LocInverseCourseOffset,
                            49152); // inverse course 270: localiser 090
    const auto placeTransmitterNm = [&](double nm) {
        link.set<std::int32_t>(model::GsTransmitterLatOffset,
                               static_cast<std::int32_t>(nm / 60 * 10001750 / 90));
    };
    struct Case
    {
        double distanceNm;
        std::int8_t deviation;
        long double interceptAngle;
    };
    const Case cases[] = {
        {20, 100, -20},               // 36 before the 1/1.8
        {6, 100, -8},                 // 13.5
        {4, 100, -3},                 // 5.4
        {4, -100, 3},   {2, -100, 0}, // within 3 NM a small angle is dropped
    };
    fmgs.fpln.ActiveArrival.ApprName = "ILS09";
    for (bool viaText : {false, true}) {
        fmgs.fpln.ActiveArrival.IlsApproach = !viaText;
        if (viaText) fmgs.scene.find<scene::Text>("APPtext")->text = "LOC APP";
        for (const Case& k : cases) {
            s.LocInterceptAngle = 0;
            placeTransmitterNm(k.distanceNm);
            link.set<std::int8_t>(model::LocNeedleOffset, k.deviation);
            passes(5);
            EXPECT_EQ(s.LocInterceptAngle, k.interceptAngle) << k.distanceNm << " NM";
            EXPECT_EQ(lastWriteAt(model::ApHeadingOffset),
                      std::lround(static_cast<double>(90 - k.interceptAngle) * 65536 / 360));
        }
    }
    fmgs.scene.find<scene::Text>("APPtext")->text = "RNAV";
    fmgs.fpln.ActiveArrival.IlsApproach = false;
    pass();
    EXPECT_FALSE(lastWriteAt(model::ApHeadingOffset)) << "neither an ILS nor a LOC approach";
    fmgs.fpln.ActiveArrival = {};
    fmgs.fpln.ActiveArrival.IlsApproach = true;
    pass();
    EXPECT_FALSE(lastWriteAt(model::ApHeadingOffset)) << "the ILS flag without a chosen approach";
}

// Lever in CL with the autothrust armed: CL-ATHR.
class VerticalLawsTest : public FlightPassTest
{
protected:
    VerticalLawsTest()
    {
        calibrate();
        setThrottleAxis(kClAxis);
        setAthrArmSwitch(true);
        c.Ap1Engaged = true;
    }
};

TEST_F(VerticalLawsTest, SpeedOnElevatorInClimbPitchesUpWhenFastAndDownWhenSlow)
{
    c.FmaVerticalActive = std::string(mode::Clb);
    setSimSpeedTarget(250);
    struct Case
    {
        double ias, pitch;
        bool noseUp;
    };
    const Case cases[] = {{280, 0, true}, {200, -5, false}};
    for (const Case& k : cases) {
        s.PitchTarget = 0;
        setIas(k.ias);
        setPitch(k.pitch);
        for (int i = 0; i < 10; ++i) {
            pass();
            EXPECT_GE(s.PitchTarget, -30);
            EXPECT_LE(s.PitchTarget, 0);
            const auto elevator = lastWriteAt(model::ElevatorOffset);
            ASSERT_TRUE(elevator);
            EXPECT_EQ(*elevator > 0, k.noseUp) << k.ias << " kt";
            EXPECT_LE(std::abs(*elevator), 16383);
        }
        // The simulator's speed hold and master off, its V/S from the pitch error.
        EXPECT_EQ(writesAt(model::ApSpeedHoldOffset).back(), 0);
        EXPECT_EQ(writesAt(model::ApMasterOffset).back(), 0);
        EXPECT_EQ(lastWriteAt(model::ApVsOffset),
                  std::lround(0 - static_cast<double>(s.PitchTarget - k.pitch) * 50));
    }
    EXPECT_TRUE(s.AthrActive);
    EXPECT_EQ(writesAt(model::N1HoldOffset), (std::vector<std::int64_t>{1})) << "N1 hold in CLB";
}

TEST_F(VerticalLawsTest, GlideslopeTrackingPitchesOntoThePathAndLeavesSpeedToTheSimulator)
{
    fmgs.fpln.ActiveArrival.ApprName = "ILS09";
    fmgs.fpln.ActiveArrival.IlsApproach = true;
    c.ApprArmed = true;
    link.set<std::int8_t>(model::Nav1ToFromOffset, 1);        // NAV1 "to"
    link.set<std::uint8_t>(model::GsUsableOffset, 1);         // glideslope usable
    link.set<std::uint8_t>(model::Nav1CodeFlagsOffset, 0x40); // and received
    link.set<std::uint16_t>(model::GsInclinationOffset,
                            static_cast<std::uint16_t>(std::lround(357.0 / 360 * 65536)));
    struct Case
    {
        double pitch; // positive nose down; no angle of attack: the path angle is -pitch
        std::int8_t deviation;
        bool noseUp;
    };
    const Case cases[] = {
        {0, 0, false},   // level on the glideslope: down onto the 3 deg path
        {6, 0, true},    // 6 deg down: up onto it
        {-3, 60, false}, // climbing and high: down
    };
    for (const Case& k : cases) {
        s.GsCorrection = 0;
        setPitch(k.pitch);
        link.set<std::int8_t>(model::GsNeedleOffset, k.deviation);
        pass();
        ASSERT_TRUE(s.GsTrackLatch);
        const auto elevator = lastWriteAt(model::ElevatorOffset);
        ASSERT_TRUE(elevator);
        EXPECT_EQ(*elevator > 0, k.noseUp) << "pitch " << k.pitch;
        EXPECT_LE(std::abs(*elevator), 16383);
        EXPECT_LE(std::abs(s.GsCorrection), 4) << "at most 7.2 / 1.8";
        EXPECT_EQ(lastWriteAt(model::ApSpeedHoldOffset), 1);
        EXPECT_EQ(lastWriteAt(model::ApMasterOffset), 0);
    }
    // An approach that is not an ILS one (chosen without the ILS kind, or
    // the kind without a choice) has no glide path to fly, as the localiser
    // law and the mode logic have none.
    for (const bool named : {true, false}) {
        fmgs.fpln.ActiveArrival.ApprName = named ? "RNV09" : "";
        fmgs.fpln.ActiveArrival.IlsApproach = !named;
        pass();
        ASSERT_TRUE(s.GsTrackLatch);
        EXPECT_FALSE(lastWriteAt(model::ElevatorOffset)) << named;
        EXPECT_FALSE(lastWriteAt(model::ApMasterOffset)) << named;
    }
}

TEST_F(VerticalLawsTest, HoldModesHandTheSimulatorItsMasterAndSpeedHold)
{
    c.FmaVerticalActive = std::string(mode::Alt);
    pass();
    EXPECT_EQ(writesAt(model::ApMasterOffset), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(writesAt(model::ApSpeedHoldOffset), (std::vector<std::int64_t>{1, 1}))
        << "the mode and the autothrust";

    c.Ap1Engaged = false;
    c.FmaVerticalActive.clear();
    pass();
    EXPECT_EQ(writesAt(model::ApMasterOffset), (std::vector<std::int64_t>{0}))
        << "the pass's own master off";
}

// The altitude hold flies its V/S word to its altitude word, and away from it
// when the aircraft has passed it. A capture V/S that went through as the
// aircraft passed the altitude (read in whole feet, or late) is given anew,
// toward it, once the aircraft is seen flying it away.
TEST_F(VerticalLawsTest, ACaptureVsTheAircraftFliesAwayFromItsAltitudeIsGivenAnew)
{
    c.FmaVerticalActive = std::string(mode::Alt);
    const auto fly = [&](std::int32_t altitudeFt, double vsFpm) {
        link.set<std::int32_t>(model::AltitudeOffset, altitudeFt);
        link.set<std::int32_t>(model::VerticalSpeedOffset,
                               static_cast<std::int32_t>(vsFpm / 60 / 3.28084 * 256));
        link.set<std::int16_t>(model::ApVsOffset, static_cast<std::int16_t>(s.ApVerticalSpeed));
        pass();
    };
    link.set<std::uint32_t>(model::ApAltitudeOffset,
                            static_cast<std::uint32_t>(std::lround(5000 / 3.2808399 * 65536)));
    // Level at 5,000 ft, drifting up: the capture goes up, onto the altitude.
    fly(5000, 40);
    EXPECT_EQ(lastWriteAt(model::ApVsOffset), 500);
    struct Case
    {
        std::int32_t altitudeFt;
        double vsFpm;
        std::optional<std::int64_t> written;
    };
    const Case cases[] = {
        {5005, 500, std::nullopt}, // within the hold's own reach: left alone
        {5030, 0, std::nullopt},   // not flown away
        {5030, 500, -1000},        // flown away: back toward the altitude
        {5025, -1000, std::nullopt},
    };
    for (const Case& k : cases) {
        fly(k.altitudeFt, k.vsFpm);
        EXPECT_EQ(lastWriteAt(model::ApVsOffset), k.written) << k.altitudeFt << " ft";
    }
}

TEST_F(VerticalLawsTest, ManagedDescentCapsTheSpeedBelow10000FtAndFliesItNoseDown)
{
    c.FmaVerticalActive = std::string(mode::Des);
    c.FmaLateralActive = std::string(mode::Nav);
    c.IdlePath = true;
    c.SpeedUpperLimit = 320;
    c.SpeedLowerLimit = 200;
    link.set<std::int32_t>(model::AltitudeOffset, 8000);      // altitude
    link.set<std::int32_t>(model::MaxSpeedOffset, 340 * 128); // max speed
    setSimSpeedTarget(300);
    setIas(300);
    pass();
    EXPECT_EQ(s.ApSpeedTarget, 250);
    EXPECT_EQ(c.SpeedTarget, 250);
    EXPECT_EQ(c.FcuSpeedWindow, 250);
    EXPECT_TRUE(s.ThrLeverIdle);
    EXPECT_GE(s.PitchTarget, 0);
    EXPECT_LE(s.PitchTarget, 15);
    EXPECT_EQ(lastWriteAt(model::ApSpeedHoldOffset), 0);
    EXPECT_EQ(lastWriteAt(model::ApMasterOffset), 0);
    EXPECT_EQ(writesAt(model::N1HoldOffset), (std::vector<std::int64_t>{0}))
        << "idle thrust in DES";
    EXPECT_EQ(lastWriteAt(model::Throttle1LeverOffset), 0);

    c.FmaVerticalActive = std::string(mode::Alt);
    pass();
    EXPECT_FALSE(s.ThrLeverIdle);
}

} // namespace

namespace {

// The speed tape's range around the managed descent target stands where the
// PFD's speed scale put the tape on the main cycle's last pass.
TEST_F(VerticalLawsTest, ManagedDescentRangeStandsOnTheSpeedScale)
{
    c.FmaVerticalActive = std::string(mode::Des);
    c.FmaLateralActive = std::string(mode::Nav);
    c.IdlePath = true;
    c.SpeedUpperLimit = 320;
    c.SpeedLowerLimit = 200;
    link.set<std::int32_t>(model::AltitudeOffset, 8000);
    link.set<std::int32_t>(model::MaxSpeedOffset, 340 * 128);
    setSimSpeedTarget(300);
    for (const double ias : {300.0, 240.0}) {
        setIas(ias);
        c.SpeedScaleBase = static_cast<float>((38 - ias) * 0.035); // as the PFD block leaves it
        pass();
        SCOPED_TRACE(ias);
        ASSERT_EQ(s.ApSpeedTarget, 250);
        const auto& high = *fmgs.scene.find("APIASdesmax");
        const auto& low = *fmgs.scene.find("APIASdesmin");
        EXPECT_TRUE(high.visible);
        EXPECT_TRUE(low.visible);
        EXPECT_FALSE(fmgs.scene.find("APselIAS")->visible);
        EXPECT_NEAR(high.position.y, c.SpeedScaleBase + (270 - 38) * 0.035, 1e-5);
        EXPECT_NEAR(low.position.y, c.SpeedScaleBase + (230 - 38) * 0.035, 1e-5);
    }
}

} // namespace
