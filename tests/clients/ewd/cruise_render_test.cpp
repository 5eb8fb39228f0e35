// The picture drawn from a real shared offset space loaded with the cruise
// scenario by the simulator stand-in, rendered offscreen at 539 x 539.

#include "clients/ewd/display_cycle.h"
#include "platform/scene/renderer.h"
#include "platform/simlink/shared_space.h"
#include "tests/clients/ewd/ewd_fixture.h"
#include "tests/support/scratch_path.h"
#include "tests/support/sim_offsets.h"

#include <QColor>
#include <QGuiApplication>
#include <cmath>
#include <filesystem>
#include <numbers>

using namespace ewd;

namespace {

class CruiseRender : public ewdtest::EwdFixture
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "ewd_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }

    void SetUp() override
    {
        std::filesystem::remove(file);
        ASSERT_TRUE(simOffsets({"create"}));
        ASSERT_TRUE(simOffsets({"load", A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt"}));
        ASSERT_TRUE(space.open());
        camera.position = {10, 0, 0};
        camera.target = scene::Handle<const scene::Node>(picture.DummyEWD);
        // The sample aircraft has N1 engines; the frame's "#EWD@" says so.
        state.EngineTypeN1 = true;
        applyEngineLayout(picture, EngineLayout::N1);
    }
    void TearDown() override
    {
        space.close();
        std::filesystem::remove(file);
    }

    bool simOffsets(const QStringList& args)
    {
        return testsupport::runSimOffsets(SIM_OFFSETS, file, args).ok;
    }

    QImage render()
    {
        const scene::Node* roots[] = {picture.DummyEWD};
        return renderer.renderImage(roots, camera, {kPictureSizePx, kPictureSizePx}, {});
    }

    // The pixel of a point in screen units.
    static QPoint pixelAt(float x, float y)
    {
        const double half = kPictureSizePx / 2.0;
        return {static_cast<int>(std::floor(half + x * kPixelsPerUnit)),
                static_cast<int>(std::floor(half - y * kPixelsPerUnit))};
    }
    // The point at `radius` on the ray `angle` (counter-clockwise from up) of
    // a dial centred at (cx, cy).
    static QPoint onRay(float cx, float cy, long double angle, float radius)
    {
        const long double a = angle * std::numbers::pi_v<long double> / 180;
        return pixelAt(cx - radius * static_cast<float>(std::sin(a)),
                       cy + radius * static_cast<float>(std::cos(a)));
    }

    // Matching pixels within `reach` pixels across and down of `at`.
    template <class Match>
    static int countAround(const QImage& img, QPoint at, Match match, int reach = 2)
    {
        int n = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                n += match(img.pixelColor(at.x() + dx, at.y() + dy));
        return n;
    }
    static bool green(const QColor& c)
    {
        return c.green() > 150 && c.red() < 110 && c.blue() < 110;
    }
    static bool white(const QColor& c)
    {
        return c.red() > 200 && c.green() > 200 && c.blue() > 200;
    }

    const std::filesystem::path file = testsupport::scratchPath("ewd-cruise-space");
    simlink::SharedSpace space{file};
    scene::Renderer renderer;
    scene::Camera camera;
};

int nonBlackPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) != QColor(Qt::black);
    return n;
}

TEST_F(CruiseRender, BlackUntilPoweredThenNeedlesAndMarkersAtCruise)
{
    DisplayCycle cycle{state, picture, space};
    EXPECT_EQ(nonBlackPixels(render()), 0) << "before any cycle";
    cycle.run();
    EXPECT_EQ(nonBlackPixels(render()), 0) << "a cycle without power";

    state.DisplayPowered = true;
    cycle.run();
    ASSERT_EQ(state.ThrottleAxis, 8000); // CL detent of the sample calibration
    EXPECT_EQ(picture.n1[kLeft].value->text, "85.0");
    EXPECT_EQ(picture.ThrustRatingText->text, "CLB");
    EXPECT_EQ(picture.MaxThrustText->text, "89.5");

    const QImage img = render();
    ASSERT_EQ(img.size(), QSize(kPictureSizePx, kPictureSizePx));
    const float dialX[] = {-4.5f, -0.5f};
    for (float cx : dialX) {
        SCOPED_TRACE(cx);
        const float cy = 4.0f;
        // The needle at 85 %, and nothing green on the ray of 60 %.
        for (float r : {0.6f, 1.1f})
            EXPECT_GT(countAround(img, onRay(cx, cy, n1Angle(85), r), green), 3) << r;
        EXPECT_EQ(countAround(img, onRay(cx, cy, n1Angle(60), 0.6f), green), 0);
        // The lever marker at the CL N1: its stem, and its ring around 1.5.
        EXPECT_GT(countAround(img, onRay(cx, cy, n1Angle(89.5L), 1.33f), white), 3);
        const QPoint ring = onRay(cx, cy, n1Angle(89.5L), 1.5f);
        EXPECT_GT(countAround(img, ring, white, 4), 6);
        EXPECT_EQ(countAround(img, onRay(cx, cy, n1Angle(75), 1.5f), white, 4), 0);
    }
    // The EPR dials are not drawn for N1 engines.
    EXPECT_EQ(countAround(img, onRay(-4.5f, 5.5f, eprAngle(1.35L), 0.6f), green), 0);
}

} // namespace
