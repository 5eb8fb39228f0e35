// The server's MCDU screen rendered offscreen on RAD NAV, TCAS OPTIONS and
// CLIMB WIND, as the MCDU window's viewer draws it. With A320_MCDU_PICTURES
// set to a folder, the pictures are written there (radnav.png, tcas.png,
// climbwind.png).

#include "mcdu_cycle_fixture.h"
#include "platform/scene/renderer.h"
#include "server/model/scene_roots.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <cstdlib>
#include <vector>

using fpln::McduKey;

namespace {

class SmallPagePictures : public McduCycleFixture
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "mcdu_small_pictures_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    QImage picture(const char* file) const
    {
        const scene::Node& root = model::sceneRoot(fmgs.scene, model::McduRootName);
        scene::Camera camera;
        camera.position = {10, 0, 0};
        camera.target = scene::Handle<const scene::Node>(&root);
        const std::vector<const scene::Node*> roots{&root};
        scene::Renderer renderer;
        const QImage img = renderer.renderImage(roots, camera, QSize(483, 362), {});
        if (const char* dir = std::getenv("A320_MCDU_PICTURES")) {
            EXPECT_TRUE(img.save(QDir(QString::fromLocal8Bit(dir)).filePath(file)));
        }
        return img;
    }

    struct Counts
    {
        int turq = 0;
        int green = 0;
        int amber = 0;
    };
    // Pixels near the screen's turquoise, green and box amber.
    static Counts colours(const QImage& img)
    {
        Counts n;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n.turq += c.red() < 140 && c.green() > 180 && c.blue() > 180;
                n.green += c.red() < 80 && c.green() > 170 && c.blue() < 80;
                n.amber += c.red() > 200 && c.green() > 80 && c.green() < 190 && c.blue() < 80;
            }
        return n;
    }
};

TEST_F(SmallPagePictures, RadNavWithTheReceivers)
{
    core::State& c = fmgs.core;
    c.Nav1Ident = "LGL";
    c.Nav1Frequency = 113.05L;
    c.Nav1Course = 245;
    c.Nav2Ident = "ABB";
    c.Nav2Frequency = 108.45L;
    c.Nav2Course = 359.6L;
    c.Adf1Ident = "AB";
    c.Adf1Frequency = 323;
    c.Adf2Ident = "ABN";
    c.Adf2Frequency = 379.5L;
    press({McduKey::RADNAV});
    pass();
    ASSERT_EQ(text("DATA1L").text, "LGL/113.05");
    EXPECT_GT(colours(picture("radnav.png")).turq, 50);
}

TEST_F(SmallPagePictures, TcasOptionsWithTheChoices)
{
    fmgs.cycle.NdOptionFlags = {true, false, false, true, true, false, false, false};
    press({McduKey::MCDUMENU, McduKey::LSK1});
    pass();
    ASSERT_EQ(text("TitleLine").text, "TCAS OPTIONS");
    ASSERT_EQ(colour("DATA2R"), "turq");
    EXPECT_GT(colours(picture("tcas.png")).turq, 50);
}

TEST_F(SmallPagePictures, ClimbWindWithTwoRows)
{
    s.ClimbWindEdit[0] = {270, 25, 50, true};
    s.ClimbWindEdit[1] = {300, 40, 180, true};
    press({McduKey::INIT, McduKey::RSK5});
    pass();
    ASSERT_EQ(text("TitleLine").text, "CLIMB WIND");
    ASSERT_EQ(text("DATA6R").text, "INSERT*");
    EXPECT_GT(colours(picture("climbwind.png")).turq, 50);
}

} // namespace
