// Whole flights on the in-memory link: the input/output pass converts what
// the simulator shows, the main cycle moves the phase and the speed limits.
// The thrust lever flags and the lateral mode are set directly: their own
// logic is not part of these passes yet.

#include "platform/simlink/memory_link.h"
#include "platform/text/files.h"
#include "platform/timing/manual_clock.h"
#include "server/core/io_cycle.h"
#include "server/cycle/main_cycle.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/flight_phase_names.h"
#include "tests/server/cycle/descent_plan.h"
#include "tools/sim-offsets/offset_values.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace phase = cycle::phase;

// Runs the two cycles against an in-memory link and a clock that moves only when pass() moves it.
// A test writes raw simulator values with the helpers, calls pass(), then reads the result through
// c and phaseNow(). Whatever a step does not rewrite stays as the step before left it.
class Flight : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No throttle calibration: the lever flags are the test's to set.
        fmgs.core.ThrottleCfgMissing = true;
        // Both tables share one index, the flap configuration. Index 3 pairs slats 22 with flaps
        // 15; slats 22 also stands at index 4, so only the flap angle tells those two apart.
        fmgs.core.SlatsPositions = {0, 18, 18, 22, 22, 27};
        fmgs.core.FlapsPositions = {0, 0, 10, 15, 20, 35};
        fmgs.core.Vle = 280;
        fmgs.core.FlapSpeedLimits = {230, 215, 200, 185, 177};
        fmgs.fpln.ActivePerf.thrRedFt = 1500;
        fmgs.fpln.ActivePerf.accFt = 3000;
        fmgs.fpln.ActivePerf.vappKt = 140;
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        // The guidance gives the simulator's autopilot this altitude every
        // pass, and the take-off gate reads it back from there.
        fmgs.cycle.FcuAltTarget = 35000;
        fmgs.hooks.pullSpeedKnob = [&] { pulls.push_back("speed"); };
        fmgs.hooks.pullHeadingKnob = [&] { pulls.push_back("heading"); };
        fmgs.hooks.pullAltitudeKnob = [&] { pulls.push_back("altitude"); };
    }

    void load(const std::string& name)
    {
        const auto lines = text::readTextLines(A320_SOURCE_DIR "/data/sample/sim/" + name);
        ASSERT_TRUE(lines) << name;
        for (const auto& line : *lines) {
            std::string error;
            // A line may yield no write and still be fine; only a non-empty error marks it as bad.
            // The error string is new for each line, so one message cannot carry over to the next.
            if (const auto w = simoffsets::parseScenarioLine(line, error))
                link.setBytes(w->offset, w->bytes);
            ASSERT_TRUE(error.empty()) << error;
        }
        // Opened only after all the bytes are in, so the first pass already sees the whole
        // scenario.
        link.open();
    }

    void pass()
    {
        // The input/output pass goes first because the main cycle works on the values it converts.
        // The clock moves last, so each later pass runs 50 ms after the one before it.
        io.pass();
        main.pass();
        clock.advance(std::chrono::milliseconds(50));
    }

    // What the simulator shows, in its raw units.
    void at(long double lat, long double lon)
    {
        // 90 degrees is 10001750 times 2^32, so 45 degrees puts 5000875 in the upper 32 bits and
        // the lower 32 hold the fraction.
        link.set<std::int64_t>(model::RawLatitudeOffset,
                               static_cast<std::int64_t>(lat * 10001750 * 4294967296.0L / 90));
        // The full circle is 2^64, so 90 degrees is 2^62. Exactly 180 would be 2^63, which a
        // signed 64-bit value cannot hold: pass longitudes below 180.
        link.set<std::int64_t>(model::RawLongitudeOffset,
                               static_cast<std::int64_t>(lon / 360 * 18446744073709551616.0L));
    }
    void groundSpeed(long double kt)
    {
        // Knots become metres per second in 16.16 fixed point: 95 kt is about 48.87 m/s, then
        // multiplied by 65536.
        link.set<std::int32_t>(model::GroundSpeedOffset,
                               static_cast<std::int32_t>(kt / 1.943844492L * 65536));
    }
    void altitude(std::int32_t ft) { link.set<std::int32_t>(model::AltitudeOffset, ft); }
    void onGround(bool on) { link.set<std::int16_t>(model::OnGroundOffset, on ? 1 : 0); }
    void gear(bool down)
    {
        for (std::uint32_t offset :
             {model::GearNoseOffset, model::GearRightOffset, model::GearLeftOffset})
            link.set<std::int32_t>(offset, down ? 16383 : 0);
    }
    void flapsAndSlats(std::int16_t flapsDeg, std::int16_t slatsDeg)
    {
        // The surfaces are in 1/256 degree, so 15 degrees is stored as 3840. Angles of 128 degrees
        // or more would not fit the 16 bits.
        link.set<std::int16_t>(model::FlapSurfaceOffset, static_cast<std::int16_t>(flapsDeg * 256));
        link.set<std::int16_t>(model::SlatSurfaceOffset, static_cast<std::int16_t>(slatsDeg * 256));
    }

    // The order of these members matters: link, clock and fmgs must exist before the two cycles
    // that are built on them, and fmgs before the reference c.
    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    core::IoCycle io{fmgs, link, clock};
    cycle::MainCycle main{fmgs, link, clock};
    std::vector<std::string> pulls;
    const std::string& phaseNow() const { return fmgs.cycle.FlightPhase; }
    const cycle::State& c = fmgs.cycle;
};

// One continuous flight: every step starts from the phase and the raw values the last one left, so
// steps cannot be reordered or dropped on their own.
TEST_F(Flight, FromTheGateToTheApproachAndBack)
{
    load("parked-at-gate.txt");
    cycle_test::addDescentPlan(fmgs);
    pass();
    EXPECT_EQ(phaseNow(), phase::Preflight);
    EXPECT_EQ(pulls, (std::vector<std::string>{"speed", "heading", "altitude"}));
    EXPECT_NEAR(static_cast<double>(c.AircraftLat), 49.0097, 1e-4);
    EXPECT_EQ(c.SpeedLowerLimit, 0);
    EXPECT_EQ(c.AlphaFloorSpeed, -10);
    EXPECT_NEAR(static_cast<double>(c.VsReference), 140, 0.01);
    EXPECT_EQ(c.SpeedUpperLimit, 280); // gear down

    groundSpeed(95);
    pass();
    EXPECT_EQ(phaseNow(), phase::Preflight); // no TO/GA yet
    fmgs.core.ThrLeverToga = true;
    pass();
    EXPECT_EQ(phaseNow(), phase::Takeoff);

    onGround(false);
    gear(false);
    groundSpeed(160);
    altitude(2500);
    pass();
    EXPECT_EQ(phaseNow(), phase::Takeoff);
    fmgs.core.ThrLeverToga = false;
    // 2500 ft was below the 3000 ft acceleration altitude and kept the take-off phase. This step
    // passes it and also takes the lever out of TO/GA, so it does not show the effect of either
    // alone.
    altitude(3500);
    pass();
    EXPECT_EQ(phaseNow(), phase::Climb);

    // 900 ft below the cruise level of 350 (35000 ft), near enough for the cruise phase.
    altitude(34100);
    pass();
    EXPECT_EQ(phaseNow(), phase::Crz); // through "CRZ2" in the same pass
    EXPECT_NEAR(static_cast<double>(c.SpeedLowerLimit), 1.28 * 140, 0.01);
    EXPECT_NEAR(static_cast<double>(c.AlphaFloorSpeed), 1.23 * 140, 0.01);
    EXPECT_EQ(c.SpeedUpperLimit, 350); // the barber pole

    fmgs.cycle.FmaLateralActive = "NAV";
    fmgs.fpln.ActiveFplnCursor.toIndex = 2;
    at(46.51L, 5); // 0.6 NM before the top of descent
    pass();
    EXPECT_EQ(phaseNow(), phase::Des);
    EXPECT_EQ(c.FcuAltTarget, c.FcuAltWindow);
    EXPECT_TRUE(c.IdlePath);
    EXPECT_EQ(c.FmaVerticalActive, "DES");

    fmgs.fpln.ActiveFplnCursor.toIndex = 4;
    altitude(3000);
    gear(true);
    flapsAndSlats(15, 22); // configuration 2
    at(44.51L, 5);
    pass();
    EXPECT_EQ(fmgs.core.FlapConfig, 3);
    EXPECT_NEAR(static_cast<double>(c.VsReference), 135, 0.01);
    EXPECT_NEAR(static_cast<double>(c.SpeedLowerLimit), 1.23 * 135, 0.01);
    EXPECT_NEAR(static_cast<double>(c.AlphaFloorSpeed), 1.18 * 135, 0.01);
    EXPECT_EQ(c.SpeedUpperLimit, 200); // VFE 2 below VLE
    EXPECT_EQ(phaseNow(), phase::Appr);
    EXPECT_TRUE(c.GeomPath);
    EXPECT_FALSE(c.IdlePath);
    // VLS is 1.23 * 135 = 166.05, above the entered 140, so the target becomes 166.
    EXPECT_EQ(c.SpeedTarget, 166); // VAPP 140 raised to VLS
    EXPECT_EQ(c.FcuSpeedWindow, 166);
    EXPECT_EQ(fmgs.core.ApSpeedTarget, 166);

    onGround(true);
    groundSpeed(60);
    pass();
    EXPECT_EQ(phaseNow(), phase::Preflight);
    // Still the three pulls of the first pass: coming back to preflight does not pull the knobs
    // again.
    EXPECT_EQ(pulls.size(), 3u);
}

TEST_F(Flight, LinkOpenedInTheAirGivesToyMode)
{
    load("cruise-fl350.txt");
    pass();
    EXPECT_EQ(phaseNow(), phase::ToyMode);
    // A second pass shows that the phase holds and, with the check below, that the knobs are
    // pulled only once.
    pass();
    EXPECT_EQ(phaseNow(), phase::ToyMode);
    EXPECT_EQ(pulls, (std::vector<std::string>{"speed", "heading", "altitude"}));
    EXPECT_NEAR(static_cast<double>(c.AircraftLat), 44.9, 1e-4);
    EXPECT_NEAR(static_cast<double>(c.AircraftLon), 5.9, 1e-4);
}

} // namespace
