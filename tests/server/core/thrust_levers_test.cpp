// The thrust levers inside the input/output pass: the detents of the
// calibrated axis, alpha floor and the TOGA lock, the autothrust words given
// to the simulator, the N1 lever law, and the speed target synchronisation.

#include "flight_pass_fixture.h"
#include "platform/scene/objects.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/fma_modes.h"

#include <string>

namespace {

namespace mode = cycle::mode;

TEST(ThrustLeverValues, ReverseLeverAndManualRangeN1)
{
    struct Reverse
    {
        std::int32_t axis, c0, c1, lever;
    };
    const Reverse reverse[] = {
        {-12192, -16384, -8000, -2048}, // halfway
        {-16384, -16384, -8000, -4096}, // at reverse MAX
        {-8001, -16384, -8000, 0},      // just below reverse idle
        {-16384, -12000, -8000, -4096}, // below reverse MAX: held, not beyond
        {-9000, -8000, -8000, -4096},   // zero-width range
    };
    for (const Reverse& r : reverse)
        EXPECT_EQ(core::reverseLeverValue(r.axis, r.c0, r.c1), r.lever) << r.axis;

    EXPECT_EQ(core::manualRangeN1(0, -4000, 4000, 89), 57) << "halfway with a CL N1 of 89";
    EXPECT_EQ(core::manualRangeN1(-4000, -4000, 4000, 89), 25);
    EXPECT_EQ(core::manualRangeN1(-4000, -4000, -4000, 89), 25) << "zero-width range";

    EXPECT_EQ(core::thrustValueText(89.47L), "89.4");
    EXPECT_EQ(core::thrustValueText(95), "95.0");
    // As read from the simulator: the tenth of its decimal text, not of the
    // binary fraction just below it.
    EXPECT_EQ(core::thrustValueText(static_cast<double>(85.3)), "85.3");
}

class ThrustLeversTest : public FlightPassTest
{
protected:
    ThrustLeversTest() { calibrate(); }

    std::vector<bool> flags() const
    {
        return {s.ThrLeverRev, s.ThrLeverIdleDetent, s.ThrLeverManual,
                s.ThrLeverCl,  s.ThrLeverFlxMct,     s.ThrLeverToga};
    }
};

TEST_F(ThrustLeversTest, DetentsAcrossTheCalibratedRange)
{
    enum Detent { Rev, Idle, Manual, Cl, FlxMct, Toga };
    struct Case
    {
        std::int16_t axis;
        Detent detent;
        std::optional<std::int64_t> detentLever; // written by the detent step
        std::optional<std::int64_t> armWord;     // 0x0810 written by it
        bool armed;
    };
    // Calibration: -16000 -8000 -7000 -4000 4000 9000 14000 16383.
    const Case cases[] = {
        {-16384, Rev, -4096, 0, false}, // below reverse MAX: full reverse
        {-12000, Rev, -2048, 0, false}, // halfway through the reverse range
        {-8000, Idle, 0, 0, false},     // exactly the reverse idle limit
        {-4001, Idle, 0, 0, false},
        {-4000, Manual, {}, {}, false}, // exactly the idle upper limit
        {4000, Cl, {}, {}, false},      // exactly CL: not armed, so nothing armed
        {9000, FlxMct, {}, 1, true},    // FLX/MCT arms
        {14000, Toga, {}, 1, true},     // exactly TOGA lower
        {16383, Toga, {}, 1, true},
    };
    for (const Case& k : cases) {
        setAthrArmSwitch(false);
        setThrottleAxis(k.axis);
        setOnGround(true);
        pass();
        std::vector<bool> expected(6, false);
        expected[k.detent] = true;
        EXPECT_EQ(flags(), expected) << k.axis;
        const auto levers = writesAt(model::Throttle1LeverOffset);
        if (k.detentLever) {
            ASSERT_FALSE(levers.empty()) << k.axis;
            EXPECT_EQ(levers.front(), *k.detentLever) << k.axis;
            EXPECT_EQ(writesAt(model::Throttle2LeverOffset).front(), *k.detentLever);
            EXPECT_EQ(s.Throttle1Lever, *k.detentLever) << "stored as the lever of the pass";
        }
        const auto arm = writesAt(model::AthrArmOffset);
        EXPECT_EQ(arm.empty() ? std::nullopt : std::optional<std::int64_t>(arm.front()), k.armWord)
            << k.axis;
        EXPECT_EQ(s.AthrArmed, k.armed) << k.axis;
    }
}

TEST_F(ThrustLeversTest, ReverseIsCommandedOnTheGroundOnlyAndIdleTakesTheAutothrustAway)
{
    setThrottleAxis(-12000);
    setOnGround(true);
    pass();
    EXPECT_EQ(writesAt(model::Throttle1LeverOffset), (std::vector<std::int64_t>{-2048, -2048}));
    setOnGround(false);
    pass();
    EXPECT_EQ(writesAt(model::Throttle1LeverOffset), (std::vector<std::int64_t>{-2048, 0}))
        << "airborne: back to 0";

    // A lever brought to idle disarms and deactivates the autothrust.
    setAthrArmSwitch(true);
    setThrottleAxis(kClAxis);
    pass();
    ASSERT_TRUE(s.AthrActive);
    setThrottleAxis(-6000);
    pass();
    EXPECT_FALSE(s.AthrArmed);
    EXPECT_FALSE(s.AthrActive);
    EXPECT_EQ(writesAt(model::AthrArmOffset), (std::vector<std::int64_t>{0}));
}

TEST_F(ThrustLeversTest, AlphaFloorForcesTogaAndTheLockHoldsUntilTheAutothrustIsDisarmed)
{
    c.AlphaFloorSpeed = 150;
    setAthrArmSwitch(true);
    setThrottleAxis(kClAxis);
    setIas(200);
    pass();
    ASSERT_TRUE(s.ThrLeverCl);

    setIas(140); // below the alpha floor speed, lever still in CL
    pass();
    EXPECT_TRUE(s.AlphaFloor);
    EXPECT_TRUE(s.ThrLeverToga);
    EXPECT_EQ(s.ThrottleAxisRaw, 16383);

    setIas(170); // speed back: the lock keeps TOGA
    passes(3);
    EXPECT_FALSE(s.AlphaFloor);
    EXPECT_TRUE(s.TogaLock);
    EXPECT_TRUE(s.ThrLeverToga);
    EXPECT_EQ(lastWriteAt(model::N1HoldOffset), 0) << "the TOGA lever law flies";

    // The A/THR push-button disarms it between passes.
    s.AthrArmed = false;
    setAthrArmSwitch(false);
    pass();
    EXPECT_FALSE(s.TogaLock);
    EXPECT_FALSE(s.AlphaFloor);
    EXPECT_TRUE(s.ThrLeverCl);
}

TEST_F(ThrustLeversTest, ActiveAutothrustHandsTheSpeedToTheSimulatorByVerticalMode)
{
    setAthrArmSwitch(true);
    setThrottleAxis(kClAxis);
    struct Case
    {
        std::string_view vertical;
        bool idlePath;
        std::vector<std::int64_t> n1Hold;    // 0x07F4
        std::vector<std::int64_t> n1Target;  // 0x07FA
        std::vector<std::int64_t> speedHold; // 0x07DC (thrust step, then the CL-ATHR mode)
        std::vector<std::int64_t> lever1;    // 0x088C
    };
    const Case cases[] = {
        {mode::Clb, false, {1}, {14582}, {1}, {}}, // N1 hold at CL N1 89
        {mode::Des, true, {0}, {}, {1}, {0}},      // idle descent
        {mode::Alt, false, {}, {}, {1, 1}, {}},    // speed hold
    };
    for (const Case& k : cases) {
        c.FmaVerticalActive = std::string(k.vertical);
        c.IdlePath = k.idlePath;
        pass();
        ASSERT_TRUE(s.AthrActive);
        EXPECT_EQ(writesAt(model::N1HoldOffset), k.n1Hold) << k.vertical;
        EXPECT_EQ(writesAt(model::N1HoldTargetOffset), k.n1Target) << k.vertical;
        EXPECT_EQ(writesAt(model::ApSpeedHoldOffset), k.speedHold) << k.vertical;
        EXPECT_EQ(writesAt(model::Throttle1LeverOffset), k.lever1) << k.vertical;
    }
}

TEST_F(ThrustLeversTest, TheN1LeverLawKeepsTheLeversInTheBandOfTheCommandedN1)
{
    const long double perN1 = 16383.0L / 100;
    struct Case
    {
        std::int16_t axis;
        bool armed;
        double n1;
        long double target;
        long double expectedLever; // the band's edge the law runs into
    };
    const Case cases[] = {
        // TOGA (95): 65 .. 87 points; far below the target the upper edge.
        {kTogaAxis, true, 40, 95, (95 - 8) * perN1},
        // Manual thrust in CL (89): 59 .. 69; above the target the lower edge.
        {kClAxis, false, 99, 89, (89 - 30) * perN1},
        // Manual range halfway: N1 57.
        {0, false, 20, 57, (57 - 20) * perN1},
    };
    for (const Case& k : cases) {
        setAthrArmSwitch(k.armed);
        setThrottleAxis(k.axis);
        setN1Left(k.n1);
        passes(20);
        EXPECT_EQ(s.N1Target, k.target) << k.axis;
        const auto lever = lastWriteAt(model::Throttle1LeverOffset);
        ASSERT_TRUE(lever) << k.axis;
        EXPECT_EQ(*lever, std::llround(static_cast<double>(k.expectedLever))) << k.axis;
        EXPECT_EQ(lastWriteAt(model::Throttle2LeverOffset), lever);
    }
    // Manual thrust frees the levers in the same exchange.
    EXPECT_EQ(lastWriteAt(model::ControlDisconnectOffset), -1);
}

TEST_F(ThrustLeversTest, TogaWithNoVerticalModeStartsTheClimbWhenTheTargetIsAboveAcceleration)
{
    fmgs.fpln.ActivePerf.accFt = 30; // compared as stored with hundreds of ft
    link.set<std::uint32_t>(model::ApAltitudeOffset,
                            static_cast<std::uint32_t>(3000 / 3.2808399 * 65536));
    setThrottleAxis(kTogaAxis);
    pass();
    EXPECT_EQ(c.FmaVerticalActive, "") << "30 is not above 30";
    link.set<std::uint32_t>(model::ApAltitudeOffset,
                            static_cast<std::uint32_t>(3100 / 3.2808399 * 65536));
    passes(2); // the altitude target converts after the detents
    EXPECT_EQ(c.FmaVerticalActive, mode::Climb);
    c.FmaVerticalActive = std::string(mode::Alt);
    pass();
    EXPECT_EQ(c.FmaVerticalActive, mode::Alt) << "only from no mode";
}

TEST_F(FlightPassTest, WithoutACalibrationNoDetentIsKnownAndNoReverseIsCommanded)
{
    ASSERT_TRUE(s.ThrottleCfgMissing);
    setThrottleAxis(-16384);
    pass();
    EXPECT_FALSE(s.ThrLeverRev);
    EXPECT_TRUE(writesAt(model::AthrArmOffset).empty());
    EXPECT_EQ(lastWriteAt(model::Throttle1LeverOffset), 0)
        << "the manual-thrust band crosses at N1 0";
}

TEST_F(FlightPassTest, TheSelectedSpeedBecomesTheSimulatorsTargetWithinTheEnvelope)
{
    c.SpdSelected = true;
    c.SpeedTarget = 300;
    c.SpeedUpperLimit = 280.4L;
    c.SpeedLowerLimit = 150;
    pass();
    EXPECT_EQ(s.ApSpeedTarget, 280);
    EXPECT_EQ(link.get<std::uint16_t>(model::ApSpeedOffset), 280);

    c.SpdSelected = false;
    link.set<std::uint16_t>(model::ApSpeedOffset, 123);
    pass();
    EXPECT_EQ(s.ApSpeedTarget, 123) << "managed: the simulator's target is left alone";
}

TEST_F(FlightPassTest, InMachTheSimulatorsSpeedEquivalentIsTakenOnlyWhenItsReadSucceeds)
{
    c.SpdSelected = true;
    c.MachMode = true;
    s.ApMachTarget = 0.78L;
    s.ApSpeedTarget = 250;
    link.set<std::uint16_t>(model::ApSpeedOffset, 290);
    core::IoPass p(link);

    link.failQueueAt(model::ApSpeedOffset);
    core::speedSync(fmgs, p);
    EXPECT_EQ(s.ApSpeedTarget, 250);
    EXPECT_EQ(link.get<std::int32_t>(model::ApMachOffset), std::lround(0.78 * 65536));

    link.clearFailures();
    core::speedSync(fmgs, p);
    EXPECT_EQ(s.ApSpeedTarget, 290);
}

TEST_F(ThrustLeversTest, TheEwdShowsTheN1TheCommandedThrustAndTheArcBetween)
{
    scene::Scene& sc = fmgs.scene;
    auto& needle = *sc.find<scene::Lines>("N1Lline");
    auto& value = *sc.find<scene::Text>("N1Ltext");
    auto& mark = *sc.find("LVRposL");
    auto& arc = *sc.find<scene::Disk>("N1transientL");
    auto& rating = *sc.find<scene::Text>("ThrustRatingText");
    auto& maxThrust = *sc.find<scene::Text>("MaxThrustText");
    auto& idle = *sc.find<scene::Text>("idletext");

    setAthrArmSwitch(true);
    setThrottleAxis(kClAxis);
    setN1Left(60);
    c.FmaVerticalActive = std::string(mode::Clb);
    passes(3); // N1 converts after the gauges: one pass behind
    EXPECT_FLOAT_EQ(needle.rollAngle(), 135 - 60 * 1.8f);
    EXPECT_EQ(value.text, "60.0");
    EXPECT_FLOAT_EQ(mark.rollAngle(), 135 - 89 * 1.8f);
    EXPECT_TRUE(mark.visible);
    EXPECT_EQ(rating.text, "CLB");
    EXPECT_EQ(maxThrust.text, "89.0");
    ASSERT_TRUE(arc.visible);
    EXPECT_FLOAT_EQ(arc.startAngle, -(135 - 60 * 1.8f));
    EXPECT_NEAR(arc.sweepAngle, (89 - 60) * 1.8f, 1e-3) << "from the N1 to the mark";

    setThrottleAxis(-6000);
    pass();
    EXPECT_TRUE(idle.visible);
    EXPECT_FALSE(mark.visible);
    EXPECT_FALSE(arc.visible);
}

} // namespace
