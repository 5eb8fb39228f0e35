// The right-hand side's redraw steps on the display's own picture: altitude
// scale and drum (also below sea level), selected altitude, vertical speed,
// advisory bands, baro texts and blink, radio altitude, ground line.

#include "clients/pfd/pfd_altitude_tape.h"
#include "clients/pfd/pfd_client.h"
#include "clients/pfd/pfd_scene.h"
#include "platform/scene/scene.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>
#include <string>

using namespace pfd;
using namespace std::chrono_literals;

namespace {

// Fixture that builds the display's picture in its own scene and runs the redraw steps on it
// directly, without a client or clock. Each test gets a new object, so values set in one test do
// not reach the next, but within a test they stay until overwritten.
class AltitudeTape : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared: the scene, then the picture under
    // its root, then the reference into that picture. Declaring pfd or o earlier would use an
    // object that is not built yet.
    AltitudeTape() : pfd(buildPfdScene(sc.root())), o(pfd.objects) {}

    void draw() { drawAltitudeAndVerticalSpeed(o, pfd.pools, frame, sim); }
    float drum(std::size_t k) const { return pfd.pools.AltitudeDrumLabels[k]->position.y; }

    scene::Scene sc;
    PfdScene pfd;
    PfdHandles& o;
    PfdFrameValues frame;
    PfdSimValues sim;
};

TEST_F(AltitudeTape, LabelsTicksHundredsAndDrum)
{
    struct Case
    {
        double altitude;
        const char* hundreds;
        float firstZero; // the drum's first "00"
    };
    // One foot is 0.015 units on the drum. The hundreds are cut towards zero while the drum takes
    // a rounded altitude: 5399.7 still reads 053, but the drum stands at the full -1.5, not at
    // 99.7 * 0.015 = 1.4955.
    const Case cases[] = {
        {5300, "053", 0},      {5399.7, "053", -1.5f}, // the "00" above it stands at the centre
        {-250, "-02", -0.75f},                         // 50 ft beyond -200
        {-230, "-02", -0.45f},                         // "30" at the centre
        {500, "005", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        sim.Altitude = c.altitude;
        draw();
        EXPECT_EQ(o.altitudeHundreds->text, c.hundreds);
        EXPECT_NEAR(drum(0), c.firstZero, 1e-5);
        EXPECT_NEAR(drum(10), c.firstZero + 1.5f, 1e-5);
        EXPECT_NEAR(drum(13), c.firstZero - 0.15f, 1e-5) << "\"90\" below it";
    }

    sim.Altitude = 5300;
    draw();
    const auto& labels = pfd.pools.AltitudeScaleLabels;
    // Heights are 0.003 units a foot from the current altitude: 4500 is 800 ft below 5300, so
    // -2.4. The labels come in pool order, not by height, so both arrays must keep the same order.
    const char* texts[] = {"045", "055", "050", "060", "040"};
    const float heights[] = {-2.4f, 0.6f, -0.9f, 2.1f, -3.9f};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(labels[k]->text, texts[k]) << k;
        EXPECT_NEAR(labels[k]->position.y, heights[k], 1e-5) << k;
    }
    const auto& ticks = pfd.pools.AltitudeScaleTicks;
    // Ticks 0 to 29 climb by 0.3, one per hundred feet, placed from the 4500 label at -2.4. Tick
    // 19 is at -6.6 + 19 * 0.3 = -0.9, level with the 5000 label.
    EXPECT_NEAR(ticks[0]->position.y, -2.4f - 4.2f, 1e-5);
    EXPECT_NEAR(ticks[29]->position.y, -2.4f + 4.5f, 1e-5);
    EXPECT_NEAR(ticks[19]->position.y, -0.9f, 1e-5) << "a tick at each label";
}

TEST_F(AltitudeTape, SelectedAltitudeOnAndBeyondTheScale)
{
    sim.Altitude = 5000;
    // The target is in hundreds of feet, the altitude in feet. 10000 ft would stand 5000 * 0.003 =
    // 15 units up, off the scale, so the end text replaces the symbol.
    frame.ApAltitudeTarget = 100;
    draw();
    EXPECT_FALSE(o.selectedAltitude->visible || o.selectedAltitudeText->visible);
    EXPECT_TRUE(o.selectedAltitudeEndText->visible);
    EXPECT_EQ(o.selectedAltitudeEndText->text, "10000");
    EXPECT_FLOAT_EQ(o.selectedAltitudeEndText->position.y, 1.85f);

    frame.ApAltitudeTarget = 45;
    draw();
    EXPECT_TRUE(o.selectedAltitude->visible && o.selectedAltitudeText->visible);
    EXPECT_FALSE(o.selectedAltitudeEndText->visible);
    EXPECT_NEAR(o.selectedAltitude->position.y, -1.5f, 1e-5);
    EXPECT_EQ(o.selectedAltitudeText->text, "4500");

    frame.ApAltitudeTarget = 20;
    draw();
    EXPECT_FLOAT_EQ(o.selectedAltitudeEndText->position.y, -1.85f);
}

TEST_F(AltitudeTape, VerticalSpeedNeedleAndAdvisoryBands)
{
    struct Case
    {
        double vs;
        float inner, outer, text;
        const char* digits;
    };
    // The text moves 1 unit per 1000 of vertical speed, half as fast beyond 1000, and stops at
    // 1.5: -1800 gives -(1 + 800 / 2000) = -1.4. The needle's ends lie near two thirds and four
    // thirds of that height. The digits are whole hundreds, cut and without sign, so -1250 reads
    // 12.
    const Case cases[] = {
        {-1800, -0.9324f, -1.867f, -1.4f, "18"},
        {-2500, -1, -2, -1.5f, "25"},
        {500, 0.3335f, 0.6666667f, 0.5f, "5"},
        {-1250, -0.74925f, -1.50033f, -1.125f, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vs);
        sim.VerticalSpeed = c.vs;
        draw();
        EXPECT_NEAR(o.vsNeedle->nodes[0].y, c.inner, 1e-4);
        EXPECT_NEAR(o.vsNeedle->nodes[1].y, c.outer, 1e-4);
        EXPECT_NEAR(o.vsText->position.y, c.text, 1e-4);
        EXPECT_NEAR(o.vsTextBack->position.y, c.text, 1e-4);
        EXPECT_EQ(o.vsText->text, c.digits);
    }

    draw();
    EXPECT_FALSE(o.tcasGreen->visible || o.tcasRed->visible || o.tcasText->visible);
    frame.RaActive = true;
    // The target uses the needle's scale: -1500 gives -1.25, so the shared edge of both bands runs
    // from about -0.83 to -1.67. RaUp decides which end of the scale each band reaches.
    frame.RaTarget = -1500;
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        frame.RaUp = up;
        draw();
        EXPECT_TRUE(o.tcasGreen->visible && o.tcasRed->visible && o.tcasText->visible);
        for (const scene::Polygon* band : {o.tcasGreen, o.tcasRed}) {
            EXPECT_NEAR(band->nodes[0].y, -1.6670f, 1e-4);
            EXPECT_NEAR(band->nodes[1].y, -0.8325f, 1e-4);
        }
        const float side = up ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(o.tcasGreen->nodes[2].y, -side);
        EXPECT_FLOAT_EQ(o.tcasGreen->nodes[3].y, -2 * side);
        EXPECT_FLOAT_EQ(o.tcasRed->nodes[2].y, side);
        EXPECT_FLOAT_EQ(o.tcasRed->nodes[3].y, 2 * side);
    }
}

TEST_F(AltitudeTape, VerticalDeviationDotInDescentOnNavOnly)
{
    frame.FlightPhase = "DES";
    frame.FmaLateralActive = "NAV";
    // At 0.004 units per unit of deviation 100 gives 0.4; -1000 would give -4 and is held at -2.
    frame.VerticalDeviation = 100;
    drawVerticalDeviation(o, frame);
    EXPECT_TRUE(o.verticalDeviation->visible);
    EXPECT_NEAR(o.verticalDeviation->position.y, 0.4f, 1e-6);
    frame.VerticalDeviation = -1000;
    drawVerticalDeviation(o, frame);
    EXPECT_FLOAT_EQ(o.verticalDeviation->position.y, -2);
    frame.FmaLateralActive = "HDG";
    drawVerticalDeviation(o, frame);
    EXPECT_FALSE(o.verticalDeviation->visible);
}

TEST(BaroSetting, TextsBySideAndUnit)
{
    struct Case
    {
        // Hectopascals on the captain's side, inches of mercury on the first officer's, whichever
        // unit is shown. Both sides therefore need a conversion in one of the two units.
        // Hectopascals are cut, so 1000.9 reads 1000.
        double setting;
        bool inHg, firstOfficer;
        const char* text;
    };
    const Case cases[] = {
        {1013.25, false, false, "1013"}, {1013.25, true, false, "29.92"},
        {29.92, false, true, "1013"},    {29.92, true, true, "29.92"},
        {1000.9, false, false, "1000"},  {30.1, true, true, "30.10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(baroSettingText(c.setting, c.inHg, c.firstOfficer), c.text)
            << c.setting << " " << c.inHg << " " << c.firstOfficer;
}

TEST_F(AltitudeTape, BaroTextsRadioAltitudeAndGroundLine)
{
    sim.BaroSetting = 1013.25;
    frame.BaroStd = true;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    EXPECT_EQ(o.baroLabel->text, "STD");
    EXPECT_EQ(o.baroSetting->text, "");
    frame.BaroStd = false;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    EXPECT_EQ(o.baroLabel->text, "QNH");
    EXPECT_EQ(o.baroSetting->text, "1013");

    // The text is rounded but the limit is tested on the unrounded value, so 2499.6 is written as
    // 2500 and still shows.
    sim.RadioAltitude = 2499.6;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    EXPECT_EQ(o.radioAltitudeText->text, "2500");
    EXPECT_TRUE(o.radioAltitudeText->visible);
    sim.RadioAltitude = 2500;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    EXPECT_FALSE(o.radioAltitudeText->visible);

    sim.Altitude = 1050;
    sim.GroundElevation = 1000;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    // The upper end moves; the lower end stays at the tape's foot.
    const auto& ends = o.groundLine->nodes;
    // At 0.003 units a foot, 50 ft above the ground would be -0.15, but the end goes no higher
    // than -0.26. 150 ft follows the scale to -0.45, and 2100 ft is held at -1.7, where both ends
    // meet.
    EXPECT_FLOAT_EQ(ends[1].y, -0.26f) << "not -0.15";
    sim.GroundElevation = 900;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    EXPECT_NEAR(ends[1].y, -0.45f, 1e-6);
    EXPECT_FLOAT_EQ(ends[0].y, -1.7f);
    sim.Altitude = 3000;
    drawBaroAndRadioAltitude(o, frame, sim, false);
    EXPECT_FLOAT_EQ(ends[1].y, -1.7f);
    EXPECT_FLOAT_EQ(ends[0].y, -1.7f);
}

TEST(BaroBlink, ByTransitionAltitudeOrLevel)
{
    PfdFrameValues frame;
    PfdSimValues sim;
    frame.TransitionAltitude = 5000;
    frame.ApproachTransitionAltitude = 6000;
    struct Case
    {
        const char* phase;
        double altitude;
        bool std;
        bool blinks;
    };
    // The label blinks above the limit without STD and below it with STD. Climb uses 5000, DES and
    // APPR use 6000: at 5500 with STD a descent is already below its limit and blinks. Exactly at
    // the limit without STD nothing blinks.
    const Case cases[] = {
        {"CLB", 5500, false, true},   {"CLB", 5500, true, false}, {"CLB", 4500, true, true},
        {"CLB", 5000, false, false},  {"DES", 5500, true, true},  {"APPR", 6500, false, true},
        {"APPR", 5500, false, false},
    };
    for (const Case& c : cases) {
        frame.FlightPhase = c.phase;
        sim.Altitude = c.altitude;
        frame.BaroStd = c.std;
        EXPECT_EQ(baroShouldBlink(frame, sim), c.blinks) << c.phase << " " << c.altitude;
    }
}

// On the manual clock: the pass switches the 500 ms tick, never restarting
// it, and a stop leaves the label white.
TEST(BaroBlink, ClimbingThroughTransitionBlinksUntilStdIsSelected)
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    link.setOpenFails(true); // no batch: the test sets the values
    PfdClient client(clock, link, false);
    scene::Text& label = *client.pfdScene().objects.baroLabel;
    client.frame().TransitionAltitude = 5000;
    client.frame().FlightPhase = "CLB";
    client.sim().Altitude = 4900;
    client.redraw();
    // The timer already runs after construction, so this pass has to stop it.
    EXPECT_FALSE(client.baroBlinkTimer().enabled()) << "the first pass decides";

    client.sim().Altitude = 5100;
    client.redraw();
    EXPECT_TRUE(client.baroBlinkTimer().enabled());
    // 300 ms, a pass and 200 ms make one whole period. Had the pass restarted the timer, the first
    // tick would come at 800 ms and the count below would fail.
    clock.advance(300ms);
    client.redraw(); // a pass while running keeps the count
    clock.advance(200ms);
    EXPECT_EQ(client.pass().BlinkCount, 1);
    EXPECT_EQ(label.material.emission->a, 1);
    clock.advance(500ms);
    EXPECT_EQ(client.pass().BlinkCount, 0);
    EXPECT_EQ(label.material.emission->a, 0) << "hidden for the second half";

    // STD is selected while the label is hidden, so the stop has to restore the alpha as well, or
    // the text would stay invisible.
    client.frame().BaroStd = true;
    client.redraw();
    EXPECT_FALSE(client.baroBlinkTimer().enabled());
    EXPECT_EQ(label.material.emission->r, 1);
    EXPECT_EQ(label.material.emission->a, 1);
    EXPECT_EQ(label.text, "STD");
}

} // namespace
