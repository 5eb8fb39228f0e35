// The display's picture as built at start-up: the sets the start-up makes
// with their counts, start places and texts, the display's own spellings,
// the handles, and what an offscreen render shows before and after the cover.

#include "clients/pfd/pfd_scene.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene.h"
#include "tests/support/desktop_screen.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace pfd;

namespace {

// Kept at file scope because the application goes on referring to them after the set-up function
// has returned.
int gArgc = 1;
char gName[] = "pfd_scene_test";
char* gArgv[] = {gName, nullptr};

// Holds a scene exactly as the builder leaves it. No redraw pass is run, so the places and texts
// checked are the starting ones, and the cover is still up unless a test hides it.
class PfdPicture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            testsupport::useDesktopSizedScreen();
            new QApplication(gArgc, gArgv);
        }
    }

    // Draws the tree under GLDummyCube1 through the display's own camera at design size and scale,
    // where one scene unit is 75.6 pixels. The pixel offsets used in the tests hold for this size
    // only.
    QImage render() const
    {
        const scene::Node* roots[] = {s.GLDummyCube1};
        return renderer.renderImage(roots, pfdCamera(*s.GLDummyCube1, kDesignSceneScale),
                                    {kDesignWidth, kDesignHeight}, {});
    }

    scene::Scene sc;
    // Built from the root of `sc`, so `sc` has to be declared before it: members are initialised
    // in order of declaration.
    PfdScene s = buildPfdScene(sc.root());
    // Mutable because render() is const while rendering changes the renderer.
    mutable scene::Renderer renderer;
};

// The null check leaves this helper only, not the calling test, so one missing node is reported
// under its own label and the remaining ones are still checked.
void expectAt(const scene::Node* n, float x, float y, float z, const std::string& what)
{
    ASSERT_NE(n, nullptr) << what;
    EXPECT_NEAR(n->position.x, x, 1e-5) << what;
    EXPECT_NEAR(n->position.y, y, 1e-5) << what;
    EXPECT_NEAR(n->position.z, z, 1e-5) << what;
}

// Each channel has to be within the tolerance by itself; the differences are not added up. Alpha
// is ignored.
bool near(QRgb p, QColor c, int tolerance)
{
    return std::abs(qRed(p) - c.red()) <= tolerance &&
           std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

} // namespace

TEST_F(PfdPicture, AltitudeSetsStartAtTheirPlacesWithTheirTexts)
{
    const PfdPools& p = s.pools;
    // Asserted, not just expected, because the loop indexes up to 23.
    ASSERT_EQ(p.AltitudeDrumLabels.size(), 24u);
    // Upwards "00" .. "90" "00" "10", downwards "00" "90" .. "10" "00" "10".
    const char* up[] = {"00", "10", "20", "30", "40", "50", "60", "70", "80", "90", "00", "10"};
    // Both runs carry on past a full turn, to "00" and "10" again. Read downwards, the figures
    // decrease from the first "00" through "90".
    const char* down[] = {"00", "90", "80", "70", "60", "50", "40", "30", "20", "10", "00", "10"};
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(p.AltitudeDrumLabels[k]->text, up[k]);
        expectAt(p.AltitudeDrumLabels[k], 3.11f, 0.15f * float(k), -2.78f,
                 "drum up " + std::to_string(k));
        EXPECT_EQ(p.AltitudeDrumLabels[12 + k]->text, down[k]);
        // The second dozen mirrors the first below the centre: index 12 + 3 reads "70" at -0.45,
        // where index 3 reads "30" at 0.45. Indices 0 and 12 both stand at height 0 with the text
        // "00".
        expectAt(p.AltitudeDrumLabels[12 + k], 3.11f, -0.15f * float(k), -2.78f,
                 "drum down " + std::to_string(k));
    }
    EXPECT_FLOAT_EQ(p.AltitudeDrumLabels[0]->scale.y, 0.18f);

    // The centre label and those 500 ft and 1000 ft below and above it.
    struct Label
    {
        const char* text;
        float y;
    };
    // Listed by index, not by height: the centre label is the third. A distance of 1.5 for 500 ft
    // agrees with the ticks' 0.3 for 100 ft.
    const Label labels[] = {{"005", -1.5f}, {"005", 1.5f}, {"005", 0}, {"015", 3}, {"015", -3}};
    ASSERT_EQ(p.AltitudeScaleLabels.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.AltitudeScaleLabels[i]->text, labels[i].text);
        EXPECT_FLOAT_EQ(p.AltitudeScaleLabels[i]->textHeight, 0.17f);
        expectAt(p.AltitudeScaleLabels[i], 3.1f, labels[i].y, -2.3f, "label " + std::to_string(i));
    }

    ASSERT_EQ(p.AltitudeScaleTicks.size(), 32u);
    for (const scene::Lines* tick : p.AltitudeScaleTicks) {
        EXPECT_FLOAT_EQ(tick->nodes.front().x, 2.55f);
        EXPECT_FLOAT_EQ(tick->nodes.back().x, 2.8f);
        EXPECT_FLOAT_EQ(tick->lineWidth, 2);
        // 100 ft apart: every tick on the 0.3 grid.
        const float steps = (tick->position.y + 6.0f) / 0.3f;
        // Adding 6 moves the grid's origin, so a tick at -1.5 gives 4.5 / 0.3 = 15 steps. The
        // division is in floats, hence a tolerance around the nearest whole number instead of
        // equality.
        EXPECT_NEAR(steps, std::round(steps), 1e-3);
    }
}

TEST_F(PfdPicture, HeadingSetsReadContinuouslyAcrossNorth)
{
    const PfdPools& p = s.pools;
    // Three full turns of 36 labels, with two ticks for each label.
    ASSERT_EQ(p.HeadingScaleLabels.size(), 108u);
    ASSERT_EQ(p.HeadingScaleTicks.size(), 216u);
    ASSERT_EQ(p.HorizonHeadingTicks.size(), 32u);
    struct Case
    {
        std::size_t index;
        const char* text;
        int heading;
    };
    // The text is the heading in tens of degrees brought into one turn, while the place uses the
    // heading as it is. Index 80 is the ninth label of the third set: heading -90, text "27" for
    // 270, place 0.085 * 90 = 7.65. This lets the scale run past north in either direction without
    // a gap.
    const Case cases[] = {
        {0, "0", 0},     {35, "35", 350},  // 0 .. 350
        {36, "0", 360},  {71, "35", 710},  // 360 .. 710
        {72, "35", -10}, {107, "0", -360}, // -10 .. -360
        {80, "27", -90},
    };
    for (const Case& c : cases) {
        const scene::Text* t = p.HeadingScaleLabels[c.index];
        EXPECT_EQ(t->text, c.text) << c.index;
        EXPECT_TRUE(t->bold);
        EXPECT_FLOAT_EQ(t->scale.x, 0.35f);
        expectAt(t, 1.2f, -3.95f, -0.085f * float(c.heading),
                 "heading label " + std::to_string(c.index));
    }
    // The first sixteen ticks run from 0 to 12.75 on one side. The last of the other sixteen is at
    // -13.6, which is sixteen steps of 0.85, one more than the first side reaches.
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(p.HorizonHeadingTicks[k]->nodes[0].x, 0.85f * float(k), 1e-5);
    EXPECT_NEAR(p.HorizonHeadingTicks[31]->nodes[0].x, -13.6f, 1e-5);
    // As children of the sky the ticks move with the horizon.
    EXPECT_EQ(p.HorizonHeadingTicks[0]->parent(), s.objects.sky);
}

TEST_F(PfdPicture, SpeedLabelsStandSevenTenthsApartUncentred)
{
    const PfdPools& p = s.pools;
    ASSERT_EQ(p.SpeedScaleLabels.size(), 21u);
    ASSERT_EQ(p.SpeedScaleTicks.size(), 42u);
    // The labels run from 40 to 440 kt, 0.7 for every 20 kt. The first 21 ticks belong to the
    // labels, 0.09 above their origins; the second 21 are 0.35 higher, half a label step, and so
    // mark the odd tens.
    for (std::size_t k = 0; k < 21; ++k) {
        const scene::Text* t = p.SpeedScaleLabels[k];
        EXPECT_EQ(t->text, std::to_string(40 + 20 * k));
        EXPECT_EQ(t->hAlign, scene::HAlign::Left);
        EXPECT_FLOAT_EQ(t->textHeight, 0.17f);
        EXPECT_NEAR(t->position.z, 2.75f, 1e-6);
        if (k > 0) {
            EXPECT_NEAR(t->position.y - p.SpeedScaleLabels[k - 1]->position.y, 0.7f, 1e-5);
        }
        EXPECT_NEAR(p.SpeedScaleTicks[k]->position.y - t->position.y, 0.09f, 1e-5);
        EXPECT_NEAR(p.SpeedScaleTicks[21 + k]->position.y - t->position.y, 0.44f, 1e-5);
    }
}

TEST_F(PfdPicture, PitchFiguresStandBesideBothEndsOfTheirLines)
{
    const auto& ladder = s.pools.PitchLadder;
    ASSERT_EQ(ladder.size(), 90u); // 72 lines and 18 texts
    int texts = 0;
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        // The ladder mixes lines and texts in one list. A figure comes directly after the line it
        // belongs to, which is how the line is found at i - 1; the list must therefore begin with
        // a line.
        const auto* t = dynamic_cast<const scene::Text*>(ladder[i]);
        if (!t) continue;
        ++texts;
        const auto* line = dynamic_cast<const scene::Lines*>(ladder[i - 1]);
        ASSERT_NE(line, nullptr);
        // One scene unit is 10 degrees. The sign is dropped, so the lines at 2 and at -2 both read
        // "20".
        const int tens = static_cast<int>(std::lround(std::abs(line->position.y)));
        const std::string figure = std::to_string(10 * tens);
        // Level with the line, ending 0.08 left of it; the twin begins 0.08
        // right of it.
        EXPECT_EQ(t->text, figure);
        EXPECT_NEAR(t->position.y, line->position.y, 1e-5);
        EXPECT_NEAR(t->position.x, line->nodes.front().x - 0.08f, 1e-5);
        EXPECT_EQ(t->hAlign, scene::HAlign::Right);
        EXPECT_EQ(t->vAlign, scene::VAlign::Center);
        ASSERT_EQ(t->childCount(), 1u);
        const auto* twin = t->child(0).as<scene::Text>();
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->text, figure);
        EXPECT_EQ(twin->hAlign, scene::HAlign::Left);
        // The twin is a child of the left figure, so its position is relative to it and the two
        // are added. With a line from -0.7 to 0.7 the left figure is at -0.78 and the twin 1.56
        // further, at 0.78.
        EXPECT_NEAR(t->position.x + twin->position.x, line->nodes.back().x + 0.08f, 1e-5);
        EXPECT_NEAR(line->nodes.back().x - line->nodes.front().x, 1.4f, 1e-5);
        EXPECT_EQ(t->parent(), s.objects.sky);
    }
    // Without this count the loop would also pass if no entry were a text, since the others are
    // skipped.
    EXPECT_EQ(texts, 18);
}

TEST_F(PfdPicture, DisplaysOwnSpellingsAndTheNamesTheServerLeavesToOthers)
{
    for (const char* name :
         {"Vitessemax", "VStall", "GLDummyCube2", "GLPlane1", "GLPlane4", "GLPlane5", "cielPFD",
          "terrePFD", "ILSID", "ILSfreq", "ILSDME", "L1col1", "L3Col5", "AfloorBox", "DummyIRSpfd"})
        EXPECT_NE(s.GLDummyCube1->find(name), nullptr) << name;
    // Lookup by name is case-sensitive, so code searching for these spellings finds nothing in
    // this display.
    for (const char* name : {"vitesseMax", "Vstall"})
        EXPECT_EQ(s.GLDummyCube1->find(name), nullptr) << name;
    // Being a child of the stall band, this node is moved and hidden along with it.
    EXPECT_EQ(s.GLDummyCube1->find("GLDummyCube2")->parent(), s.objects.stallBand);
    EXPECT_EQ(s.objects.maxSpeedBand->name(), "Vitessemax");
    EXPECT_EQ(s.objects.stallBand->name(), "VStall");

    // The tapes: grey, at their places and sizes.
    const scene::Plane* speed = s.objects.speedTape;
    EXPECT_EQ(speed->material.emission, (scene::Rgba{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(speed->width, 0.8f);
    EXPECT_FLOAT_EQ(speed->height, 3.5f);
    // Depth in z is sideways on the picture: positive is left of the centre, so the speed tape is
    // on the left and the altitude tape, at -2.405, on the right.
    EXPECT_FLOAT_EQ(speed->position.z, 2.5f);
    const auto* altitude = s.GLDummyCube1->find<scene::Plane>("altiTape");
    ASSERT_NE(altitude, nullptr);
    EXPECT_FLOAT_EQ(altitude->width, 0.6f);
    EXPECT_FLOAT_EQ(altitude->height, 3.49f);
    EXPECT_FLOAT_EQ(altitude->position.z, -2.405f);
    EXPECT_TRUE(s.NOELEC->visible);
}

TEST_F(PfdPicture, CoverHidesAllUntilItGoesThenSkyGroundAndTapes)
{
    // The cover is still visible here, so a node drawn in front of it would count as lit. Every
    // fourth pixel each way is sampled to keep the scan short.
    const QImage covered = render();
    int lit = 0;
    for (int y = 0; y < covered.height(); y += 4)
        for (int x = 0; x < covered.width(); x += 4)
            if (qGray(covered.pixel(x, y)) > 10) ++lit;
    EXPECT_EQ(lit, 0) << "only the cover shows before the first pass";

    // Hidden by hand, without a redraw pass, so what appears is the starting picture with level
    // pitch and roll.
    s.NOELEC->visible = false;
    const QImage img = render();
    const int cx = kDesignWidth / 2, cy = kDesignHeight / 2;
    const QColor sky(50, 153, 204), ground(107, 66, 38), grey(128, 128, 128);
    // A column clear of the symbols and of the 5 degree pitch marks.
    for (int dy = 10; dy <= 60; dy += 10) {
        EXPECT_TRUE(near(img.pixel(cx - 30, cy - dy), sky, 6)) << "sky " << dy << " above";
        EXPECT_TRUE(near(img.pixel(cx - 30, cy + dy), ground, 6)) << "ground " << dy << " below";
    }
    // The tapes, 75.6 px per unit: speed 2.5 units left, altitude 2.405 right.
    int speedGrey = 0, altitudeGrey = 0, samples = 0;
    for (int y = cy - 120; y <= cy + 120; y += 4) {
        ++samples;
        // 2.5 * 75.6 = 189, the middle of the speed tape. The altitude column at 172 is 2.28 units
        // out, a little inside that tape's middle but within its 0.6 width.
        if (near(img.pixel(cx - 189, y), grey, 4)) ++speedGrey;
        if (near(img.pixel(cx + 172, y), grey, 4)) ++altitudeGrey;
    }
    // There are 61 samples, so more than 36 must be grey. The rest is left for the ticks, figures
    // and symbols drawn over the tapes.
    EXPECT_GT(speedGrey, samples * 6 / 10);
    EXPECT_GT(altitudeGrey, samples * 6 / 10);
}
