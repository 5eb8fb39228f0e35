// The server's PFD picture: scene objects after the PFD blocks ran.

#include "common/pfd/pfd_attitude.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/main_cycle.h"
#include "server/cycle/pfd_display.h"
#include "server/model/pfd_pools.h"
#include "server/model/pfd_scene_objects.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Every test gets a fresh fixture from GoogleTest, so state carries over between draws inside one
// test but not between tests. The member order matters: clock and fmgs are constructed before pfd,
// which takes both, and s and c alias the state inside the same fmgs. Writing through them
// therefore sets what the next draw() works on, and what it computes is read back the same way.
class PfdTest : public ::testing::Test
{
protected:
    timing::ManualClock clock;
    model::Fmgs fmgs;
    cycle::PfdDisplay pfd{fmgs, clock};
    core::State& s = fmgs.core;
    cycle::State& c = fmgs.cycle;

    // Throws when the scene has no object of that name and type, so a mistyped name ends the test
    // with the name in the message instead of dereferencing null.
    template <class T = scene::Node> T& object(const char* name)
    {
        T* found = fmgs.scene.find<T>(name);
        if (!found) throw std::logic_error(name);
        return *found;
    }
    float y(const char* name) { return object(name).position.y; }
    float z(const char* name) { return object(name).position.z; }
    bool visible(const char* name) { return object(name).visible; }
    const std::string& text(const char* name) { return object<scene::Text>(name).text; }
};

// The scale runs at 0.035 per knot with graduations 20 kt (0.7) apart. Up to 40 kt the base rests
// at -0.07. From there it moves down by the excess: 40.5 kt gives -0.07 - 0.5 * 0.035 = -0.0875,
// and 250 kt gives -0.07 - 210 * 0.035 = -7.42.
TEST_F(PfdTest, SpeedGraduationsRestAt40KtAndScrollOnWithoutAJump)
{
    struct Case
    {
        long double ias;
        float g;                 // height of the first graduation
        // At 0 and 40 kt the base height is the same, yet graduation 3 shows only at 40, so
        // visibility cannot be derived from the height alone.
        std::vector<bool> shown; // graduations 0, 1, 3, 5, 10
    };
    const std::vector<Case> cases{
        {0, -0.07f, {true, true, false, false, false}},
        {40, -0.07f, {true, true, true, false, false}},
        {40.5L, -0.0875f, {true, true, true, false, false}},
        {250, -7.42f, {false, false, false, false, true}},
    };
    const std::size_t index[] = {0, 1, 3, 5, 10};
    for (const Case& k : cases) {
        s.Ias = k.ias;
        pfd.draw();
        SCOPED_TRACE(static_cast<double>(k.ias));
        EXPECT_NEAR(c.SpeedScaleBase, k.g, 1e-5);
        for (std::size_t n = 0; n < 5; ++n) {
            const std::size_t i = index[n];
            const float expected = k.g + 0.7f * static_cast<float>(i);
            EXPECT_NEAR(c.SpeedScaleLabels[i]->position.y, expected, 1e-5);
            EXPECT_NEAR(c.SpeedScaleTicks[i]->position.y, expected + 0.09f, 1e-5);
            // SpeedScaleTicks holds two runs: index i goes with the label, and 21 + i sits 0.35
            // higher, which is 10 kt or half a graduation.
            EXPECT_NEAR(c.SpeedScaleTicks[21 + i]->position.y, expected + 0.44f, 1e-5);
            EXPECT_EQ(c.SpeedScaleLabels[i]->visible, k.shown[n]) << "graduation " << i;
            EXPECT_EQ(c.SpeedScaleTicks[21 + i]->visible, k.shown[n]) << "graduation " << i;
        }
    }
}

// The line's end lies at 0.35 per kt/s, which is ten seconds of trend on the 0.035 per knot tape,
// and is held at 1.5 either way: 0.25 gives 0.0875, while 6 would give 2.1 and is cut. The arrow
// sits 0.05 short of the end, towards the centre.
TEST_F(PfdTest, SpeedTrendLineAndArrowsFromTheThreshold)
{
    struct Case
    {
        long double trend; // kt/s
        bool line, up, down;
        float end, arrow;
    };
    // The first case lies under the display threshold. Its line and arrow are hidden, but their
    // positions are still computed and checked.
    for (const Case k :
         {Case{0.15L, false, false, false, 0.0525f, 0.0025f},
          Case{0.25L, true, true, false, 0.0875f, 0.0375f}, Case{6, true, true, false, 1.5f, 1.45f},
          Case{-6, true, false, true, -1.5f, -1.45f}}) {
        s.SpeedTrend = k.trend;
        pfd.draw();
        SCOPED_TRACE(static_cast<double>(k.trend));
        EXPECT_EQ(visible("speedtrend"), k.line);
        EXPECT_EQ(visible("flecheaccel"), k.up);
        EXPECT_EQ(visible("flechedeccel"), k.down);
        EXPECT_NEAR(object<scene::Lines>("speedtrend").nodes[1].y, k.end, 1e-5);
        EXPECT_NEAR(y(k.trend < 0 ? "flechedeccel" : "flecheaccel"), k.arrow, 1e-5);
    }
}

// With 250 kt at the centre, targets of 350 and 150 lie 3.5 above and below, so the mark gives way
// to a text at that end. The mark's position is not clamped: it follows the target even while
// hidden.
TEST_F(PfdTest, SelectedSpeedBeyondTheTapeIsWrittenAtItsEnd)
{
    s.Ias = 250;
    struct Case
    {
        long double target;
        bool mark, low, high;
        const char* text;
    };
    for (const Case k : {Case{350, false, false, true, "350"}, Case{150, false, true, false, "150"},
                         Case{260, true, false, false, nullptr}}) {
        s.ApSpeedTarget = k.target;
        pfd.draw();
        SCOPED_TRACE(static_cast<double>(k.target));
        EXPECT_EQ(visible("APselIAS"), k.mark);
        EXPECT_EQ(visible("APiasSelTxtB"), k.low);
        EXPECT_EQ(visible("APiasSelTxtH"), k.high);
        if (k.text) {
            EXPECT_EQ(text(k.high ? "APiasSelTxtH" : "APiasSelTxtB"), k.text);
        }
        EXPECT_NEAR(y("APselIAS"), (k.target - 250) * 0.035, 1e-5);
    }

    // With the managed range shown the mark and texts keep their state.
    object("APIASdesmax").visible = true;
    // The target is still 260, for which the loop has just seen the mark shown. Clearing it by
    // hand therefore proves that draw() leaves it alone rather than switching it on again.
    object("APselIAS").visible = false;
    pfd.draw();
    EXPECT_FALSE(visible("APselIAS"));
}

// Each expected height is (speed - 250) * 0.035, then held at a limit that depends on the object:
// 1.7 for the bands but 1.6 for the V1 text, whose 300 kt would give 1.75. Vr at 260 stays inside
// and lands at 0.35.
TEST_F(PfdTest, SpeedMarksAndBandsKeepToTheTape)
{
    s.Ias = 250;
    s.MaxSpeed = 340;     // 3.15 above: held at 1.7
    s.DesignSpeedB = 210; // green dot 1.4 below
    s.DesignSpeedA = 140; // stall band: held at -1.7
    fmgs.fpln.ActivePerf.v1 = 300;
    fmgs.fpln.ActivePerf.vr = 260;
    s.Mach = 0.785L;
    pfd.draw();
    EXPECT_FLOAT_EQ(object<scene::Lines>("vitesseMax").nodes[0].y, 1.7f);
    // The bands' squares go with their speed ends.
    EXPECT_FLOAT_EQ(object("GLPolygon2").parent()->position.y, 1.7f);
    EXPECT_FLOAT_EQ(object("GLPolygon22").parent()->position.y, -1.7f);
    EXPECT_NEAR(y("finessemax"), -1.4, 1e-5);
    EXPECT_TRUE(visible("finessemax"));
    EXPECT_FLOAT_EQ(object<scene::Lines>("Vstall").nodes[0].y, -1.7f);
    EXPECT_TRUE(visible("Vstall"));
    EXPECT_FLOAT_EQ(y("V1text"), 1.6f);
    EXPECT_NEAR(y("Vrdisk"), 0.35, 1e-5);
    // The Mach text drops the leading zero, and at 0.5 it is hidden altogether, as the second half
    // checks.
    EXPECT_EQ(text("machtxt"), ".785");
    EXPECT_TRUE(visible("machtxt"));

    // Green dot is now 100 kt below the current speed, or -3.5, so it is hidden, not held at the
    // edge as the bands are.
    s.DesignSpeedB = 150;
    s.LocApprArmInhibit = true;
    s.Mach = 0.5L;
    pfd.draw();
    EXPECT_FALSE(visible("finessemax"));
    EXPECT_FALSE(visible("Vstall"));
    s.MaxSpeed = 280; // 1.05 above
    pfd.draw();
    EXPECT_NEAR(object("GLPolygon2").parent()->position.y, 1.05, 1e-5);
    EXPECT_FALSE(visible("machtxt"));
}

TEST_F(PfdTest, FlightDirectorFiltersComeToRestInTheirBands)
{
    struct Case
    {
        const char* what;
        long double start, command;
        // Pointers to members let one loop drive both the pitch and the bank filter, each paired
        // with its own command.
        long double cycle::State::*filtered;
        long double core::State::*commanded;
        long double step, rest;
    };
    using C = cycle::State;
    using S = core::State;
    for (const Case& k : {
             Case{"pitch from below", 0, 5, &C::FdPitchFiltered, &S::PitchTarget, 0.5L, 4},
             Case{"pitch from above", 10, 5, &C::FdPitchFiltered, &S::PitchTarget, -0.5L, 5.5L},
             Case{"bank from below", 0, 10, &C::FdBankFiltered, &S::BankCommand, 1, 8},
             Case{"bank from above", 20, 10, &C::FdBankFiltered, &S::BankCommand, -1, 11},
         }) {
        SCOPED_TRACE(k.what);
        c.*k.filtered = k.start;
        s.*k.commanded = k.command;
        pfd.draw();
        EXPECT_NEAR(static_cast<double>(c.*k.filtered), static_cast<double>(k.start + k.step),
                    1e-9);
        // The longest approach takes nine steps (20 to 11 in bank, 10 to 5.5 in pitch), so 30 more
        // draws also show that the value stays put once at rest.
        for (int i = 0; i < 30; ++i)
            pfd.draw();
        EXPECT_NEAR(static_cast<double>(c.*k.filtered), static_cast<double>(k.rest), 1e-9);
    }

    // The bank band: no step from 2.1 below to 1.1 above the command.
    for (const long double e : {-2.0L, 1.0L}) {
        c.FdBankFiltered = 10 + e;
        s.BankCommand = 10;
        pfd.draw();
        EXPECT_NEAR(static_cast<double>(c.FdBankFiltered), static_cast<double>(10 + e), 1e-9);
    }
}

TEST_F(PfdTest, FlightDirectorBarsInHdgVsAndThePathDirectorInTrkFpa)
{
    c.FdOn = true;
    c.HdgVsMode = true;
    s.FlightDirectorPitch = -20; // 20 degrees nose up, the sky at 0: held at 0.8
    s.BankAngle = 0;
    // The filtered bank is 0.5 above the command, inside the rest band, so draw() does not step it
    // and the bar can be checked against exactly 5.5.
    c.FdBankFiltered = 5.5L;
    s.BankCommand = 5;
    pfd.draw();
    EXPECT_TRUE(visible("FDhoriz"));
    EXPECT_TRUE(visible("FDvertical"));
    EXPECT_FLOAT_EQ(y("FDhoriz"), 0.8f);
    EXPECT_NEAR(z("FDvertical"), 5.5 / 27 * 2, 1e-5);
    EXPECT_FALSE(visible("FPAdiretcorline"));

    // Only the mode changes here, with the director still on: the two bars and the path director
    // replace each other and are not shown together.
    c.HdgVsMode = false;
    pfd.draw();
    EXPECT_FALSE(visible("FDhoriz"));
    EXPECT_FALSE(visible("FDvertical"));
    EXPECT_TRUE(visible("FPAdiretcorline"));

    c.FdOn = false;
    pfd.draw();
    EXPECT_FALSE(visible("FPAdiretcorline"));
}

// The first two cases expect zero drift where the ratio of the speeds gives no usable angle: no
// ground speed at all, and 500 ft/s sideways against 100 kt, which is only about 169 ft/s.
TEST_F(PfdTest, DriftAngleMovesTrackMarkAndBird)
{
    struct Case
    {
        long double groundSpeed, lateral, drift;
    };
    // 67.7 ft/s sideways at 460 kt is about 5 degrees.
    for (const Case k : {Case{0, 20, 0}, Case{100, 500, 0}, Case{460, 67.7L, 5.0L}}) {
        s.GroundSpeed = k.groundSpeed;
        // The sideways speed reaches the drift calculation through VerticalVelocity, whatever its
        // name suggests.
        s.VerticalVelocity = k.lateral;
        // Nose up is negative, so -2.5 with an angle of attack of 2.5 means a level flight path,
        // and the bird must stay at height 0.
        s.PitchAttitude = -2.5L;
        s.AngleOfAttack = 2.5L;
        pfd.draw();
        EXPECT_NEAR(static_cast<double>(c.DriftAngle), static_cast<double>(k.drift), 5e-3);
        EXPECT_NEAR(z("MagTrack"), 0.085 * static_cast<double>(k.drift), 1e-3);
        const scene::Node& bird = object(pfd::FlightPathVectorName);
        // The bird moves opposite in sign to the track mark and by 0.85 of its distance: 5 degrees
        // put the mark at 0.425 and the bird at about -0.361.
        EXPECT_NEAR(bird.position.x, -0.85 * 0.085 * static_cast<double>(k.drift), 1e-3);
        EXPECT_FLOAT_EQ(bird.position.y, 0);
    }
}

// Bank is carried by pitchAngle() on the attitude and roll pointer nodes but by rollAngle() on the
// bird. Pitch moves the sky by 0.1 per degree, so 5 degrees nose up lower it by 0.5.
TEST_F(PfdTest, AttitudeTurnsWithTheBankAndTheSkyMovesWithThePitch)
{
    s.BankAngle = 20;
    s.PitchAttitude = -5;
    s.SlipBall = 127;
    pfd.draw();
    EXPECT_FLOAT_EQ(object("DummyPFD").pitchAngle(), 20);
    EXPECT_FLOAT_EQ(object("GLDummyCubeflecheRoll").pitchAngle(), 20);
    EXPECT_FLOAT_EQ(y("cielPFD"), -0.5f);
    EXPECT_FLOAT_EQ(z("sideslip"), -0.5f);
    EXPECT_FLOAT_EQ(object(pfd::FlightPathVectorName).rollAngle(), 20);
}

// Calls the alignment block alone. Mode 4 selects the arc mark and mode 2 the rose mark, and
// switching must also hide the one shown before.
TEST_F(PfdTest, IrsFlagsUntilAlignedAndTheNdMarksOfItsMode)
{
    fmgs.cycle.NdMode = 4;
    pfd.irsAlignment();
    EXPECT_TRUE(visible("DummyIRSpfd"));
    EXPECT_TRUE(visible("ADIRUfaultND"));
    EXPECT_TRUE(visible("IRSNDarc"));
    EXPECT_FALSE(visible("IRSNDrose"));
    fmgs.cycle.NdMode = 2;
    pfd.irsAlignment();
    EXPECT_FALSE(visible("IRSNDarc"));
    EXPECT_TRUE(visible("IRSNDrose"));

    fmgs.fpln.ActiveInitA.IrsAligned = true;
    pfd.irsAlignment();
    EXPECT_FALSE(visible("DummyIRSpfd"));
    EXPECT_FALSE(visible("ADIRUfaultND"));
}

TEST_F(PfdTest, GroundRollCrossAndVerticalDeviationDisk)
{
    s.LocApprArmInhibit = true;
    s.N1Left = 10.5L;
    s.AileronAxis = 16383;
    s.ElevatorAxis = -16383;
    pfd.groundRollCross();
    EXPECT_TRUE(visible("dummygndcontrol"));
    EXPECT_FLOAT_EQ(z("croixgndctl"), -2);
    EXPECT_FLOAT_EQ(y("croixgndctl"), -6);
    s.N1Left = 10;
    pfd.groundRollCross();
    EXPECT_FALSE(visible("dummygndcontrol"));

    c.FlightPhase = "DES";
    // The deviation disk depends on the lateral mode too: with the same phase and deviation, NAV
    // shows it and HDG hides it.
    c.FmaLateralActive = "NAV";
    c.VerticalDeviation = 1000;
    pfd.verticalDeviationDisk();
    EXPECT_TRUE(visible("VDEVdisk1"));
    EXPECT_FLOAT_EQ(y("VDEVdisk1"), 2);
    c.FmaLateralActive = "HDG";
    pfd.verticalDeviationDisk();
    EXPECT_FALSE(visible("VDEVdisk1"));
}

// The heading scale uses 0.085 per degree with positive z to the left, so heading 4 puts label 0
// at 0.34 and label 1, ten degrees on, at 0.34 - 0.85 = -0.51. The wrap is written back into the
// state: 364 becomes 4, and -10 becomes 350.
TEST_F(PfdTest, HeadingAbove360IsBroughtBackAndDrawnAsItsEquivalent)
{
    s.Heading = 364;
    pfd.draw();
    EXPECT_FLOAT_EQ(static_cast<float>(s.Heading), 4);
    // Label "0" of the first set 4 degrees to the left; the ticks with it.
    EXPECT_NEAR(c.HeadingScaleLabels[0]->position.z, 0.34, 1e-5);
    EXPECT_NEAR(c.HeadingScaleLabels[1]->position.z, -0.51, 1e-5);
    EXPECT_NEAR(c.HeadingScaleTicks[0]->position.z, 0.34, 1e-5);
    // The horizon ticks follow the value as stored.
    EXPECT_NEAR(c.HorizonHeadingTicks[0]->position.x, (30 - 36.4) * 0.85, 1e-4);

    s.Heading = -10;
    pfd.draw();
    EXPECT_FLOAT_EQ(static_cast<float>(s.Heading), 350);
}

// The difference is wrapped to the short way round before scaling. From 10 to 200 is 190 to the
// right, hence 170 to the left and 170 * 0.085 = 14.45. From 350 to 30 is 40 to the right across
// north, hence -3.4. The 25 degree case still shows the mark, the 40 degree case its text.
TEST_F(PfdTest, SelectedHeadingTakesTheShortWayAndItsTextBeyondTheEnds)
{
    struct Case
    {
        long double heading, target;
        bool mark;
        const char* left;  // hdgseltxt1, else hidden
        const char* right; // hdgseltxt2, else hidden
        float lateral;
    };
    for (const Case k :
         {Case{10, 200, false, "200", nullptr, 14.45f},
          Case{10, 35, true, nullptr, nullptr, -2.125f}, Case{350, 30, false, nullptr, "30", -3.4f},
          Case{100, 90, true, nullptr, nullptr, 0.85f}}) {
        s.Heading = k.heading;
        s.ApHeadingTarget = k.target;
        pfd.draw();
        SCOPED_TRACE(static_cast<double>(k.target));
        EXPECT_NEAR(z("APselHDG"), k.lateral, 1e-4);
        EXPECT_EQ(visible("APselHDG"), k.mark);
        EXPECT_EQ(visible("hdgseltxt1"), k.left != nullptr);
        EXPECT_EQ(visible("hdgseltxt2"), k.right != nullptr);
        if (k.left) {
            EXPECT_EQ(text("hdgseltxt1"), k.left);
        }
        if (k.right) {
            EXPECT_EQ(text("hdgseltxt2"), k.right);
        }
    }
}

// Hundreds and remainder are split by truncation towards zero, so -250 gives -2 and -50, not -3
// and 50. The drum turns by 0.015 per foot of the remainder's size, the same way on both sides of
// sea level: 50 and -50 both give -0.75.
TEST_F(PfdTest, AltitudeWindowAndDrumAboveAndBelowSeaLevel)
{
    struct Case
    {
        long double altitude;
        const char* window;
        std::int32_t hundreds, remainder;
        float drum;
    };
    for (const Case k : {Case{42, "000", 0, 42, -0.63f}, Case{1250, "012", 12, 50, -0.75f},
                         Case{35000, "350", 350, 0, 0}, Case{-250, "-02", -2, -50, -0.75f},
                         Case{-230, "-02", -2, -30, -0.45f}}) {
        s.Altitude = k.altitude;
        pfd.draw();
        SCOPED_TRACE(static_cast<double>(k.altitude));
        EXPECT_EQ(text("actualAlti"), k.window);
        EXPECT_EQ(c.AltitudeHundreds, k.hundreds);
        EXPECT_EQ(c.AltitudeRemainder, k.remainder);
        // Drum digit 0 is the first "00"; the digit brought to the window
        // reads the feet beyond the hundreds.
        EXPECT_NEAR(c.AltitudeDrumLabels[0]->position.y, k.drum, 1e-5);
    }
}

// The tape runs at 0.003 per foot with labels 500 ft apart. At 5300 ft, label 2 carries 5000, the
// step below, at -300 * 0.003 = -0.9, and label 0 carries 4000 at -3.9.
TEST_F(PfdTest, AltitudeLabelsSelectedAltitudeAndGroundLine)
{
    s.Altitude = 5300;
    // The selected altitude is in hundreds of feet: 100 stands for 10000 ft, far above the tape,
    // so the upper end text takes over from the mark.
    s.ApAltitudeTarget = 100;
    s.GroundElevation = 5250;
    // 2499.6 is rounded to "2500" and still shown, while exactly 2500 is hidden below: the limit
    // applies to the value before rounding.
    s.RadioAltitude = 2499.6L;
    pfd.draw();
    EXPECT_EQ(text("actualAlti"), "053");
    EXPECT_EQ(c.AltitudeScaleLabels[2]->text, "050");
    EXPECT_NEAR(c.AltitudeScaleLabels[2]->position.y, -0.9, 1e-5);
    EXPECT_EQ(c.AltitudeScaleLabels[4]->text, "060");
    EXPECT_NEAR(c.AltitudeScaleLabels[0]->position.y, -3.9, 1e-5);
    EXPECT_FALSE(visible("APselALTI"));
    EXPECT_FALSE(visible("APselAltiTXT"));
    EXPECT_TRUE(visible("apselaltitxt2"));
    EXPECT_EQ(text("apselaltitxt2"), "10000");
    EXPECT_FLOAT_EQ(y("apselaltitxt2"), 1.85f);
    // The ground line's upper end, held at -0.26; its lower end at the foot.
    const auto& ground = object<scene::Lines>("lignesol").nodes;
    EXPECT_FLOAT_EQ(ground[1].y, -0.26f);
    EXPECT_FLOAT_EQ(ground[0].y, -1.7f);
    EXPECT_EQ(text("radioAltiTxt"), "2500");
    EXPECT_TRUE(visible("radioAltiTxt"));

    s.ApAltitudeTarget = 55;
    s.RadioAltitude = 2500;
    s.Altitude = 35000; // at cruise the line has no length
    pfd.draw();
    // ground is a reference to the object's nodes, so it reads the heights set by the latest
    // draw().
    EXPECT_FLOAT_EQ(ground[1].y, -1.7f);
    EXPECT_FLOAT_EQ(ground[0].y, -1.7f);
    s.Altitude = 5300;
    pfd.draw();
    EXPECT_TRUE(visible("APselALTI"));
    EXPECT_FALSE(visible("apselaltitxt2"));
    // 5500 ft is 200 ft above the aircraft, so the text moves with the tape at 200 * 0.003 = 0.6.
    EXPECT_NEAR(y("APselAltiTXT"), 0.6, 1e-5);
    EXPECT_EQ(text("APselAltiTXT"), "5500");
    EXPECT_FALSE(visible("radioAltiTxt"));
}

// The scale has a break at 1000 ft/min, beyond which it is half as steep. The text's height shows
// it best: 500 gives 0.5, 1250 gives 1 + 0.125, 1500 gives 1.25, and 4000 is held at 1.5. The text
// counts hundreds without a sign and truncated, so -1250 reads "12", and it goes on past the
// needle's limit, so 4000 reads "40".
TEST_F(PfdTest, VerticalSpeedNeedleTextAndLimits)
{
    struct Case
    {
        long double vs;
        float inner, outer, at;
        const char* text;
    };
    for (const Case k :
         {Case{-1500, -0.8325f, -1.667f, -1.25f, "15"}, Case{500, 0.3335f, 0.6666667f, 0.5f, "5"},
          Case{4000, 1, 2, 1.5f, "40"}, Case{-1250, -0.74925f, -1.5003333f, -1.125f, "12"}}) {
        s.VerticalSpeed = k.vs;
        pfd.draw();
        SCOPED_TRACE(static_cast<double>(k.vs));
        const auto& needle = object<scene::Lines>("VSline").nodes;
        EXPECT_NEAR(needle[0].y, k.inner, 1e-5);
        EXPECT_NEAR(needle[1].y, k.outer, 1e-5);
        EXPECT_NEAR(y("VStext"), k.at, 1e-5);
        EXPECT_EQ(text("VStext"), k.text);
    }

    // For an upward advisory the first two green nodes take the needle's outer and inner heights
    // for +1500, mirroring the first case above. The current vertical speed of -1250 plays no part
    // in them.
    fmgs.ndmap.RaActive = true;
    fmgs.ndmap.RaUp = true;
    fmgs.ndmap.RaTarget = 1500;
    pfd.draw();
    const auto& green = object<scene::Polygon>("GreenTCAS").nodes;
    EXPECT_TRUE(visible("GreenTCAS"));
    EXPECT_NEAR(green[0].y, 1.667, 1e-5);
    EXPECT_NEAR(green[1].y, 0.8325, 1e-5);
    EXPECT_FLOAT_EQ(green[3].y, -2);
    EXPECT_FLOAT_EQ(object<scene::Polygon>("RedTCAS").nodes[3].y, 2);
    fmgs.ndmap.RaActive = false;
    pfd.draw();
    EXPECT_FALSE(visible("RedTCAS"));
    EXPECT_FALSE(visible("TCASpfdText"));
}

// A localizer deviation of -127 puts LLZ at its full 2, and LLZ2 is hidden. The glide deviation of
// 64 is well short of that, and there both GP and GP2 show.
TEST_F(PfdTest, IlsDeviationsCourseAndDme)
{
    c.LsOn = true;
    s.Nav1CodeBit7 = 1; // a localizer
    s.Nav1CodeBit6 = 1; // with a glideslope
    s.LocDeviation = -127;
    s.GsDeviation = 64;
    // The course lies 10 degrees to the right across north, hence -0.85. An unwrapped difference
    // of -350 would put the mark at 29.75.
    s.Heading = 355;
    s.LocCourse = 5;
    s.Dme1Distance = 12.7L;
    s.Nav1ToFrom = 2;
    pfd.draw();
    EXPECT_FLOAT_EQ(z("LLZ"), 2);
    EXPECT_FALSE(visible("LLZ2"));
    EXPECT_TRUE(visible("LLZ"));
    EXPECT_TRUE(visible("GP"));
    EXPECT_TRUE(visible("GP2"));
    EXPECT_TRUE(visible("GLDisk11"));
    EXPECT_TRUE(visible("ILSID"));
    EXPECT_NEAR(z("ILScoursesigne"), -0.85, 1e-5);
    EXPECT_EQ(text("ILSDME"), "12.7 NM");
    EXPECT_FLOAT_EQ(y("TOfromline"), -0.8f);

    // Nav1CodeBit7 stays set, so this draw separates what follows the LS button (the deviation
    // marks) from what follows the receiver (the ident).
    s.Dme1Distance = 0;
    s.Nav1CodeBit6 = 0;
    c.LsOn = false;
    pfd.draw();
    EXPECT_EQ(text("ILSDME"), "0.0 NM");
    EXPECT_FALSE(visible("LLZ"));
    EXPECT_FALSE(visible("GP"));
    EXPECT_FALSE(visible("GLDisk4"));
    EXPECT_TRUE(visible("ILSID")) << "the ident follows the receiver, not the LS button";

    // A DME received without an ILS: its text and the frequency go with the
    // hidden ident.
    s.Nav1CodeBit7 = 0;
    object("ILSDME").visible = true;
    pfd.draw();
    EXPECT_FALSE(visible("ILSID"));
    // Asks shown() because the object's own visible flag, set by hand above, does not tell whether
    // a hidden ident takes it away.
    EXPECT_FALSE(object("ILSDME").shown());
    EXPECT_FALSE(object("ILSfreq").shown());
}

// The stored setting stays in hectopascals and is converted for display, 1013.25 giving 29.92. STD
// overrides the unit choice: it blanks the value although inches are still selected.
TEST_F(PfdTest, BaroTextsInHectopascalsInchesAndStd)
{
    s.AltimeterSetting = 1013.25L;
    pfd.draw();
    EXPECT_EQ(text("QNH"), "1013");
    EXPECT_EQ(text("baro"), "QNH");
    s.CaptBaroInHg = true;
    pfd.draw();
    EXPECT_EQ(text("QNH"), "29.92");
    c.BaroStd = true;
    pfd.draw();
    EXPECT_EQ(text("QNH"), "");
    EXPECT_EQ(text("baro"), "STD");
}

// Which transition altitude counts depends on the phase. The APPR case at 5500 ft lies between the
// two: it is below 6000, so STD is wrong there, whereas against 5000 it would be right.
TEST_F(PfdTest, BaroBlinksWhileTheSettingDoesNotSuitTheSideOfTheTransition)
{
    fmgs.fpln.ActivePerf.takeoffTransAltFt = 5000;
    fmgs.fpln.ActivePerf.apprTransAltFt = 6000;
    struct Case
    {
        const char* phase;
        long double altitude;
        bool std;
    };
    const scene::Rgba white{1, 1, 1, 1};
    for (const Case k : {Case{"CLIMB", 8000, false}, Case{"TAKEOFF", 3000, true},
                         Case{"DES", 7000, false}, Case{"APPR", 5500, true}}) {
        SCOPED_TRACE(k.phase);
        c.FlightPhase = k.phase;
        s.Altitude = k.altitude;
        c.BaroStd = k.std;
        pfd.draw();
        // An assertion that ends the test, because the colour samples below mean nothing if the
        // timer is not running.
        ASSERT_TRUE(pfd.blinkTimer().enabled());
        std::vector<scene::Rgba> seen;
        for (int i = 0; i < 4; ++i) {
            clock.advance(500ms);
            pfd.draw(); // never restarts the count
            seen.push_back(object("baro").material.emission);
        }
        // Checks only that the colour alternates every 500 ms, not which colour comes first.
        EXPECT_NE(seen[0], seen[1]);
        EXPECT_EQ(seen[0], seen[2]);
        EXPECT_EQ(seen[1], seen[3]);

        c.BaroStd = !k.std; // the right setting: steady white
        pfd.draw();
        EXPECT_FALSE(pfd.blinkTimer().enabled());
        EXPECT_EQ(object("baro").material.emission, white);
        // Three half-second periods pass without a draw(). The number is odd, so a timer still
        // toggling the colour would not end on the one it started from.
        clock.advance(1500ms);
        EXPECT_EQ(object("baro").material.emission, white);
    }
}

TEST_F(PfdTest, ApproachTextWhenAirborneWithAnApproach)
{
    fmgs.fpln.ApprLabelOn = true;
    pfd.draw();
    EXPECT_TRUE(visible("APPtext"));
    s.LocApprArmInhibit = true;
    pfd.draw();
    EXPECT_FALSE(visible("APPtext"));
}

// The PFD's declared names never hide another display's objects: the
// earliest-made object of a name is the one found.
TEST_F(PfdTest, VSpeedMarksShowOnlyBeforeTheClimb)
{
    // The nodes are looked up once and the references kept, since vSpeedMarks() changes their
    // flags in place.
    scene::Node& vr = *fmgs.scene.find("Vrdisk");
    scene::Node& v1 = *fmgs.scene.find("V1text");
    for (const auto& [phase, shown] : {std::pair{"PREFLIGHT", true}, std::pair{"TAKEOFF", true},
                                       std::pair{"CLIMB", false}, std::pair{"TOYMODE", false}}) {
        fmgs.cycle.FlightPhase = phase;
        pfd.vSpeedMarks();
        EXPECT_EQ(vr.visible, shown) << phase;
        EXPECT_EQ(v1.visible, shown) << phase;
    }
}

TEST_F(PfdTest, PfdNamesAreFoundAsThePfdsOwn)
{
    const scene::Node& pfdRoot = model::sceneRoot(fmgs.scene, model::PfdRootName);
    // Walks the whole PFD subtree with an explicit stack, looking up each named node under the
    // roots of the other displays. Unnamed nodes and the root itself are skipped, but their
    // children are still visited.
    std::vector<const scene::Node*> stack{&pfdRoot};
    int named = 0;
    while (!stack.empty()) {
        const scene::Node* n = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < n->childCount(); ++i)
            stack.push_back(&n->child(i));
        if (n->name().empty() || n == &pfdRoot) continue;
        ++named;
        for (const char* other :
             {model::NdRootName, model::NdArcRootName, model::McduRootName, model::EwdRootName})
            EXPECT_EQ(model::sceneRoot(fmgs.scene, other).find(n->name()), nullptr)
                << n->name() << " also under " << other;
    }
    // Guards against an empty pass: with few or no named nodes found, the loop above would succeed
    // without checking much.
    EXPECT_GT(named, 200);
}

// Whole passes: the blocks that read PFD objects act on them.
class PfdPassTest : public ::testing::Test
{
protected:
    // link, clock and fmgs come before cycle because MainCycle is constructed from all three.
    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    cycle::MainCycle cycle{fmgs, link, clock};
};

// Repeats two of the block checks through MainCycle::pass(), which shows that the pass really runs
// those blocks and that nothing later in it undoes their result. The state is written directly
// between passes.
TEST_F(PfdPassTest, VSpeedMarksLeaveAfterTakeOffAndThePathDirectorShowsInTrkFpa)
{
    fmgs.cycle.FlightPhase = "TAKEOFF";
    cycle.pass();
    EXPECT_TRUE(fmgs.scene.find("Vrdisk")->visible);
    EXPECT_TRUE(fmgs.scene.find("V1text")->visible);
    fmgs.cycle.FlightPhase = "CLIMB";
    cycle.pass();
    EXPECT_FALSE(fmgs.scene.find("Vrdisk")->visible);
    EXPECT_FALSE(fmgs.scene.find("V1text")->visible);

    fmgs.cycle.FdOn = true;
    fmgs.cycle.HdgVsMode = false;
    cycle.pass();
    EXPECT_TRUE(fmgs.scene.find("FPAdiretcorline")->visible);
}

} // namespace
