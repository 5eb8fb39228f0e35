// The call-out selection, the highest radio altitude and the ground-proximity
// modes: the envelopes at their bounds, the bands in their order, the modes in
// their precedence.

#include "server/cycle/gpws.h"
#include "server/cycle/gpws_envelopes.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace cycle;

// Two plain tests compare the envelope functions with tables of bounds, without any state. The
// remaining tests use the Gpws fixture, whose pass() sets altitude and tick and then runs call-out
// selection, the highest-altitude record and mode evaluation on one shared context. That context
// carries the previous altitude, its tick and the highest altitude from pass to pass, so the order
// and timing of the pass() calls decide the expected result. The table of reference points is the
// exception: it evaluates a fresh context for each row, which keeps history from leaking between
// rows.
struct EnvelopeCase
{
    const char* what;
    // The envelope call is wrapped in a function so that one table can hold envelopes with
    // different arguments; it runs in the loop below, where a mismatch is reported under the row's
    // label.
    std::function<bool()> holds;
    bool expected;
};

TEST(GpwsEnvelopes, BoundsAreStrictOrInclusiveAsDrawn)
{
    // Rows come mostly in pairs just inside and just outside a bound, so a change from strict to
    // inclusive, or a small shift of a line, flips at least one. In mode 3, 1501 ft with a highest
    // of 1640.99 ft is a loss of 139.99 ft and still on the slope, while a highest of 1641 ft
    // makes the loss 140 ft and the limit a flat 1500 ft, so 1501 ft is out. The sign of the rate
    // is ignored in mode 1 and 2A, but it matters with landing flaps, where a negative rate is a
    // climb.
    const std::vector<EnvelopeCase> cases{
        // Mode 1 at 3000 ft/min: sink rate up to 1230 ft, pull up below 675.45 ft.
        {"sink rate inside", [] { return GpwsMode1SinkRate(1229.9L, -3000); }, true},
        {"sink rate above", [] { return GpwsMode1SinkRate(1230.1L, -3000); }, false},
        {"sink rate gives way to pull up", [] { return GpwsMode1SinkRate(675.44L, -3000); }, false},
        {"sink rate just above pull up", [] { return GpwsMode1SinkRate(675.46L, -3000); }, true},
        {"pull up below its line", [] { return GpwsMode1PullUp(675.44L, -3000); }, true},
        {"pull up above its line", [] { return GpwsMode1PullUp(675.46L, -3000); }, false},
        {"climbing counts by magnitude", [] { return GpwsMode1PullUp(600, 3000); }, true},
        // Mode 2A: its three pieces and the cap from 9500 ft/min.
        {"2A from 2000 ft/min", [] { return GpwsMode2A(1650, 29, -2000); }, true},
        {"2A below 2000 ft/min", [] { return GpwsMode2A(1650, 29, -1999.9L); }, false},
        {"2A second line", [] { return GpwsMode2A(1650, 1800, -9499); }, true},
        {"2A capped from 9500", [] { return GpwsMode2A(1650, 1800, -9500); }, false},
        {"2A under the cap", [] { return GpwsMode2A(1650, 1650, -9500); }, true},
        {"2A sign does not count", [] { return GpwsMode2A(1650, 1800, 9499); }, true},
        // Landing flaps, rate positive while descending.
        {"landing flaps from 2000", [] { return GpwsMode2LandingFlaps(29, 2000); }, true},
        {"landing flaps below 2000", [] { return GpwsMode2LandingFlaps(29, 1999); }, false},
        {"landing flaps line at 3000", [] { return GpwsMode2LandingFlaps(843, 3000); }, true},
        {"landing flaps 800 ft after 3000", [] { return GpwsMode2LandingFlaps(801, 3000.1L); },
         false},
        {"landing flaps up to 10000", [] { return GpwsMode2LandingFlaps(800, 10000); }, true},
        {"landing flaps beyond 10000", [] { return GpwsMode2LandingFlaps(800, 10000.1L); }, false},
        {"landing flaps climbing", [] { return GpwsMode2LandingFlaps(0, -5000); }, false},
        // Mode 3: the sloped line below a loss of 140 ft, 1500 ft from it.
        {"mode 3 sloped line", [] { return GpwsMode3(1501, 1640.99L); }, true},
        {"mode 3 flat from 140 ft lost", [] { return GpwsMode3(1501, 1641); }, false},
        {"mode 3 at 1500 ft", [] { return GpwsMode3(1500, 1640); }, true},
        {"mode 3 nothing lost", [] { return GpwsMode3(0, 0); }, false},
        // Mode 4.
        {"too low gear slow", [] { return GpwsMode4TooLowGear(500, 189.9L); }, true},
        {"too low gear slow above", [] { return GpwsMode4TooLowGear(500.1L, 189.9L); }, false},
        {"too low gear on the line", [] { return GpwsMode4TooLowGear(749.99L, 220); }, true},
        {"too low gear over the line", [] { return GpwsMode4TooLowGear(750.01L, 220); }, false},
        {"too low gear fast", [] { return GpwsMode4TooLowGear(1000, 250.1L); }, true},
        {"too low gear fast above", [] { return GpwsMode4TooLowGear(1000.1L, 250.1L); }, false},
        {"too low flaps slow", [] { return GpwsMode4TooLowFlaps(245, 158.9L); }, true},
        {"too low flaps slow above", [] { return GpwsMode4TooLowFlaps(245.1L, 158.9L); }, false},
        {"too low flaps line from 159 kt", [] { return GpwsMode4TooLowFlaps(245, 159); }, false},
        {"too low flaps under the line", [] { return GpwsMode4TooLowFlaps(241, 159); }, true},
        {"too low terrain three quarters", [] { return GpwsMode4TooLowTerrain(749.75L, 1000); },
         true},
        {"too low terrain above", [] { return GpwsMode4TooLowTerrain(749.76L, 1000); }, false},
        {"too low terrain flat from 1333", [] { return GpwsMode4TooLowTerrain(1000, 1333); }, true},
        {"too low terrain just below 1333", [] { return GpwsMode4TooLowTerrain(999.5L, 1332.9L); },
         false},
        // Mode 5: the sloped line from 1.3 to 3 dots, 1000 ft beyond.
        {"glideslope at 1.3 dots", [] { return GpwsMode5Glideslope(444, -1.3L); }, true},
        {"glideslope under 1.3 dots", [] { return GpwsMode5Glideslope(444, -1.29L); }, false},
        {"glideslope at 3 dots", [] { return GpwsMode5Glideslope(604, -3); }, true},
        {"glideslope at 3 dots above", [] { return GpwsMode5Glideslope(605, -3); }, false},
        {"glideslope beyond 3 dots", [] { return GpwsMode5Glideslope(1000, -3.01L); }, true},
        {"glideslope beyond 3 dots above", [] { return GpwsMode5Glideslope(1001, -3.01L); }, false},
    };
    for (const EnvelopeCase& c : cases)
        EXPECT_EQ(c.holds(), c.expected) << c.what;
}

// Both limits are flat, then sloped, then flat again. Mode 4 rises from 500 ft at 190 kt to 1000
// ft at 250 kt, so 220 kt, halfway, gives 750 ft. Mode 2 rises from 1650 ft at 220 kt to 2450 ft
// at 310 kt, so 250 kt gives 1650 + 30 * 800 / 90 = 1916.67 ft. The tolerance of 0.01 covers that
// rounded figure.
TEST(GpwsEnvelopes, UpperLimitsFollowTheSpeed)
{
    struct Case
    {
        long double speedKt;
        long double mode2Ft;
        long double mode4Ft;
    };
    const std::vector<Case> cases{
        {0, 1650, 500},        {190, 1650, 500},  {220, 1650, 750},
        {250, 1916.67L, 1000}, {310, 2450, 1000}, {400, 2450, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(GpwsMode2UpperLimit(c.speedKt)),
                    static_cast<double>(c.mode2Ft), 0.01)
            << static_cast<double>(c.speedKt);
        EXPECT_NEAR(static_cast<double>(GpwsMode4UpperLimit(c.speedKt)),
                    static_cast<double>(c.mode4Ft), 0.01)
            << static_cast<double>(c.speedKt);
    }
}

class Gpws : public ::testing::Test
{
protected:
    // Approach is a phase in which call-outs are chosen; in take-off, climb or an empty phase the
    // selection would leave the old value standing.
    Gpws() { fmgs.cycle.FlightPhase = "APPR"; }

    // Blocks 1 to 3 of one pass at `radioAltitudeFt`, `tickMs` later than the last.
    void pass(long double radioAltitudeFt, std::uint32_t tickMs = 50)
    {
        fmgs.core.RadioAltitude = radioAltitudeFt;
        // The tick moves before evaluation because the closure rate divides the altitude lost by
        // the ticks since the last evaluated sample. The addition is unsigned and may wrap.
        fmgs.core.PassTick += tickMs;
        selectCallout(fmgs);
        // The record is updated before the modes are evaluated, so a pass that sets a new highest
        // altitude counts as no loss in that same pass.
        keepHighestRadioAltitude(fmgs);
        evaluateGpwsModes(fmgs);
    }
    std::int32_t state() const { return fmgs.cycle.GpwsAlertState; }
    std::int32_t variant() const { return fmgs.cycle.GpwsAlertVariant; }

    model::Fmgs fmgs;
};

// The rows share one context. The 2530 ft row follows one that chose 2500 and expects 0, so a pass
// that matches no band must clear the value and not keep the last one. With a decision height of
// 200 ft, hundred above is due at 300 ft and is coded -100; minimum is coded -200 and holds down
// to 198 ft.
TEST_F(Gpws, CalloutBandsAreTakenInOrderTheLaterWinning)
{
    struct Case
    {
        long double radioAltitudeFt;
        std::int32_t decisionHeightFt;
        std::int32_t callout;
        bool retard;
    };
    const std::vector<Case> cases{
        {25, -999, 20, true},
        {15, -999, 10, true},
        {35, -999, 30, false},
        {10, -999, 10, false},
        {45, -999, 40, false},
        {2512, -999, 2500, false},
        {2530, -999, 0, false},
        {1010, -999, 1000, false},
        // Hundred above and minimum over the hundreds.
        {300, 200, -100, false},
        {205, 200, -200, false},
        {198, 200, -200, false},
        {197.9L, 200, 0, false},
        // "NO DH" puts both below the ground.
        {0, -998, 0, false},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that a flag raised by the 25 ft or 15 ft row cannot be mistaken
        // for one raised by a later row.
        fmgs.cycle.RetardPending = false;
        fmgs.fpln.ActivePerf.dhFt = c.decisionHeightFt;
        pass(c.radioAltitudeFt);
        EXPECT_EQ(fmgs.cycle.CalloutValue, c.callout)
            << static_cast<double>(c.radioAltitudeFt) << " ft, DH " << c.decisionHeightFt;
        EXPECT_EQ(fmgs.cycle.RetardPending, c.retard) << static_cast<double>(c.radioAltitudeFt);
    }
}

TEST_F(Gpws, NoCalloutIsChosenInTakeoffOrClimbOrWhileOneIsSpoken)
{
    pass(25);
    // The value 20 serves as a marker: 505 ft would select 500, so finding 20 afterwards shows
    // that selection was skipped and did not clear the value either. If this failed, the checks
    // below would prove nothing.
    ASSERT_EQ(fmgs.cycle.CalloutValue, 20);
    for (const char* phase : {"TAKEOFF", "CLIMB", ""}) {
        fmgs.cycle.FlightPhase = phase;
        pass(505);
        EXPECT_EQ(fmgs.cycle.CalloutValue, 20) << '"' << phase << '"';
    }
    fmgs.cycle.FlightPhase = "DES";
    fmgs.cycle.CalloutCycleActive = true;
    pass(505);
    EXPECT_EQ(fmgs.cycle.CalloutValue, 20);
    fmgs.cycle.CalloutCycleActive = false;
    // The same altitude in the same phase now yields 500, which shows that only the active
    // call-out cycle was holding the selection back.
    pass(505);
    EXPECT_EQ(fmgs.cycle.CalloutValue, 500);
}

// Each row prepares a context and evaluates the modes once, without call-out selection or the
// highest-altitude update, so the highest altitude is exactly what the row sets. The state is the
// mode number; the variant separates calls within a mode, such as sink rate 0 and pull up 1.
TEST_F(Gpws, ModesAtTheirReferencePoints)
{
    struct Case
    {
        const char* what;
        std::function<void(model::Fmgs&)> set;
        long double radioAltitudeFt;
        std::int32_t state;
        std::int32_t variant;
    };
    const auto descending = [](model::Fmgs& f) { f.core.VerticalSpeed = -3000; };
    // Returns a setter with the needle value copied in, because the setter runs later, in the
    // loop. Gear down and flaps at 5 keep modes 4a and 4b out, so a nonzero state here comes from
    // the glideslope.
    const auto onGlideslope = [](std::int32_t needle) {
        return [needle](model::Fmgs& f) {
            f.core.Nav1CodeBit6 = 1;
            f.core.GearDown = true;
            f.core.FlapConfig = 5;
            f.core.GsDeviation = needle;
        };
    };
    const std::vector<Case> cases{
        {"mode 1 above both lines", descending, 1300, 0, 0},
        {"mode 1 sink rate", descending, 1000, 1, 0},
        {"mode 1 pull up", descending, 600, 1, 1},
        {"mode 5 needle -1", onGlideslope(-1), 450, 0, 0},
        {"mode 5 needle -60", onGlideslope(-60), 450, 5, 0},
        {"mode 5 needle -60 above 498.8 ft", onGlideslope(-60), 500, 0, 0},
        {"mode 5 without a glideslope",
         [&](model::Fmgs& f) {
             onGlideslope(-60)(f);
             // Must come after the shared setup, which sets this bit; everything else then equals
             // the row that alerts at 450 ft.
             f.core.Nav1CodeBit6 = 0;
         },
         450, 0, 0},
        {"mode 4a gear up after 700 ft",
         [](model::Fmgs& f) {
             // A highest altitude of 3000 ft puts the take-off well behind. The 2600 ft lost since
             // then must give mode 4, not mode 3.
             f.cycle.GpwsMaxRadioAltitude = 3000;
             f.core.Ias = 150;
         },
         400, 4, 0},
        {"mode 4b gear down, flaps short of full",
         [](model::Fmgs& f) {
             f.cycle.GpwsMaxRadioAltitude = 3000;
             f.core.GearDown = true;
             f.core.FlapConfig = 3;
             f.core.Ias = 150;
         },
         200, 4, 1},
        {"mode 4b not with full flaps",
         [](model::Fmgs& f) {
             f.cycle.GpwsMaxRadioAltitude = 3000;
             f.core.GearDown = true;
             f.core.FlapConfig = 5;
             f.core.Ias = 150;
         },
         200, 0, 0},
        {"mode 4b not in take-off",
         [](model::Fmgs& f) {
             f.cycle.GpwsMaxRadioAltitude = 3000;
             // Replaces the approach phase given by the loop; the row would otherwise resemble the
             // 4b alert above it.
             f.cycle.FlightPhase = "TAKEOFF";
             f.core.GearDown = true;
             f.core.Ias = 150;
         },
         200, 0, 0},
        {"mode 4c below three quarters of the highest",
         [](model::Fmgs& f) {
             f.cycle.GpwsMaxRadioAltitude = 2000;
             f.core.GearDown = true;
             f.core.FlapConfig = 5;
             f.core.GroundSpeed = 300;
         },
         900, 4, 2},
        {"mode 3 after take-off", [](model::Fmgs& f) { f.cycle.GpwsMaxRadioAltitude = 600; }, 450,
         3, 0},
        {"mode 3 over mode 1",
         [&](model::Fmgs& f) {
             descending(f);
             // At 600 ft and -3000 ft/min alone the result is mode 1 with variant 1. With 400 ft
             // lost from the highest altitude mode 3 takes over, and the variant must be 0 again.
             f.cycle.GpwsMaxRadioAltitude = 1000;
         },
         600, 3, 0},
    };
    for (const Case& c : cases) {
        model::Fmgs f;
        f.cycle.FlightPhase = "APPR";
        // Runs after the default phase is set so that a row can override it, and before the
        // altitude is set, which no row changes itself.
        c.set(f);
        f.core.RadioAltitude = c.radioAltitudeFt;
        f.cycle.PrevRadioAltitude = c.radioAltitudeFt; // no closure
        f.core.PassTick = 50;
        evaluateGpwsModes(f);
        EXPECT_EQ(f.cycle.GpwsAlertState, c.state) << c.what;
        EXPECT_EQ(f.cycle.GpwsAlertVariant, c.variant) << c.what;
    }
}

TEST_F(Gpws, InhibitsSilenceTheBasicModesButNotTerrainAhead)
{
    fmgs.cycle.GpwsMaxRadioAltitude = 3000;
    fmgs.core.GearDown = true;
    fmgs.core.FlapConfig = 5;
    fmgs.core.VerticalSpeed = -3000;
    // The descent at 600 ft lies inside the pull-up envelope, so variant 1 is still written while
    // the state is held at 0. Read the state first: the variant alone does not mean an alert.
    fmgs.core.GpwsSysOff = true;
    pass(600);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(variant(), 1) << "the variant stays";

    fmgs.core.TerrainWarning = true;
    pass(600);
    EXPECT_EQ(state(), 8);

    // Terrain ahead in order of precedence, never at 30 ft or below.
    fmgs.core.GpwsSysOff = false;
    // With the system back on, the steep descent would raise mode 1 again and blur the terrain
    // checks.
    fmgs.core.VerticalSpeed = 0;
    fmgs.core.TerrainWarning = false;
    fmgs.core.TerrainCaution = true;
    pass(600);
    EXPECT_EQ(state(), 6);
    // The caution stays on, so a result of 7 shows that too low terrain outranks it.
    fmgs.core.TooLowTerrain = true;
    pass(600);
    EXPECT_EQ(state(), 7);
    pass(30);
    EXPECT_EQ(state(), 0);

    // The glideslope push-button silences mode 5 only.
    fmgs.core.TerrainCaution = fmgs.core.TooLowTerrain = false;
    fmgs.core.Nav1CodeBit6 = 1;
    fmgs.core.GsDeviation = -60;
    fmgs.core.GpwsGsModeOff = true;
    pass(450);
    EXPECT_EQ(state(), 0);
    fmgs.core.GpwsGsModeOff = false;
    pass(450);
    EXPECT_EQ(state(), 5);
}

// Losing 3 ft in 50 ms is 60 ft/s, or 3600 ft/min. Repeating 497 ft gives a rate of zero, which
// ends the alert: the rate spans one pair of samples and is not smoothed.
TEST_F(Gpws, ClosureRateComesFromTwoPassesTheTickCountWrappingBetween)
{
    fmgs.cycle.GpwsMaxRadioAltitude = 3000;
    fmgs.core.GroundSpeed = 300;
    fmgs.core.GearDown = true;
    fmgs.core.FlapConfig = 3;
    pass(500);
    pass(497); // 3600 ft/min down
    EXPECT_EQ(state(), 2);
    pass(497);
    EXPECT_EQ(state(), 0);

    // The same sink, the count passing 2^32 between the two passes.
    fmgs.core.PassTick = 0xFFFFFFF0u;
    // A step of 0 ms stores the sample at the tick just set. The next pass adds 50 and wraps to
    // 0x22; unsigned subtraction still gives 50 ms and so the same 3600 ft/min.
    pass(500, 0);
    pass(497);
    EXPECT_EQ(fmgs.core.PassTick, 0x22u);
    EXPECT_EQ(state(), 2);

    // Two passes on one input/output pass give no rate at all.
    pass(1000);
    // 500 ft are lost with no time elapsed, so the calculation must yield no rate and not divide
    // by zero.
    pass(500, 0);
    EXPECT_EQ(state(), 0);

    // Full flaps take the landing envelope: 5000 ft/min only below 800 ft.
    fmgs.core.FlapConfig = 5;
    // The first pass of each pair only lays down the previous altitude; the second is the one
    // checked. The 4.2 ft lost in 50 ms are 84 ft/s, hence 5040 ft/min.
    pass(1004.2L);
    pass(1000); // 5040 ft/min
    EXPECT_EQ(state(), 0);
    fmgs.core.FlapConfig = 3;
    pass(1004.2L);
    pass(1000);
    EXPECT_EQ(state(), 2);
    fmgs.core.FlapConfig = 5;
    pass(704.2L);
    pass(700);
    EXPECT_EQ(state(), 2);
}

TEST_F(Gpws, EvaluationAndHistoryWaitWhileAnAlertIsSpoken)
{
    fmgs.cycle.GpwsMaxRadioAltitude = 3000;
    fmgs.core.VerticalSpeed = -3000;
    pass(600);
    ASSERT_EQ(state(), 1);
    fmgs.cycle.AlertCycleActive = true;
    fmgs.core.VerticalSpeed = 0;
    pass(300);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(fmgs.cycle.PrevRadioAltitude, 600);
    EXPECT_EQ(fmgs.cycle.PrevSampleTick, 50u);
    EXPECT_EQ(fmgs.cycle.GpwsMaxRadioAltitude, 3000) << "block 2 never lowers it";
    // The rate is taken from the last evaluation: 300 ft lost in 100 ms.
    fmgs.cycle.AlertCycleActive = false;
    // The stored sample is still 600 ft at tick 50 and the tick is now 150. Had the history moved
    // on during the alert, the previous altitude would be 300 ft, the rate zero, and mode 2 could
    // not follow.
    pass(300);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(fmgs.cycle.PrevRadioAltitude, 300);
}

TEST_F(Gpws, ANewOriginAndDestinationMakeModeThreeWatchTheTakeoffAgain)
{
    // After a flight the highest radio altitude is far above 1500 ft.
    fmgs.core.GearDown = true;
    fmgs.core.FlapConfig = 5;
    // Long steps keep the descent rates low: 150 ft in one minute is far below the 2000 ft/min
    // where the landing-flaps envelope begins, so mode 2 stays out of the result.
    constexpr std::uint32_t Minute = 60000;
    pass(33000);
    pass(600, 60 * Minute);
    pass(450, Minute);
    EXPECT_EQ(state(), 0);
    // The FROM/TO entry sets it to 0; the next take-off counts from there.
    fmgs.cycle.GpwsMaxRadioAltitude = 0;
    pass(600, Minute);
    EXPECT_EQ(fmgs.cycle.GpwsMaxRadioAltitude, 600);
    // The loss is now 600 - 450 = 150 ft, past the 140 ft where the limit becomes a flat 1500 ft,
    // so mode 3 answers. The same descent gave 0 above, when the highest altitude was 33000 ft.
    // The phase is the same both times, so the reset alone makes the difference.
    pass(450, Minute);
    EXPECT_EQ(state(), 3);
}

} // namespace
