// The server's MCDU screen rendered offscreen on PERF TAKE OFF and on INIT B
// with its fuel prediction, as the MCDU window's viewer draws it. With
// A320_MCDU_PICTURES set to a folder, the pictures are written there
// (perfto.png, initb.png).

#include "mcdu_cycle_fixture.h"
#include "platform/scene/renderer.h"
#include "server/model/flight_phase_names.h"
#include "server/model/scene_roots.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <cstdlib>
#include <vector>

using fpln::McduKey;

namespace {

class PerfPictures : public McduCycleFixture
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "mcdu_perf_pictures_tests";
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

TEST_F(PerfPictures, TakeOffPageWithItsBoxesAndEntries)
{
    fmgs.core.LocApprArmInhibit = true; // parked: before take-off
    fmgs.cycle.FlightPhase = cycle::phase::Preflight;
    s.ActivePerf.v1 = 142;
    s.ActivePerf.flaps = 1;
    press({McduKey::PERF});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::PerfTo);
    ASSERT_EQ(text("DATA1L").text, "142");
    const Counts n = colours(picture("perfto.png"));
    EXPECT_GT(n.turq, 50);  // V1, FLAPS, THR RED/ACC
    EXPECT_GT(n.amber, 50); // the VR, V2 and TRANS ALT boxes
}

TEST_F(PerfPictures, InitBWithThePrediction)
{
    fmgs.core.FuelRate = 2400;
    model::McduInitB& b = s.ActiveInitB;
    b.Zfw = 60.5L;
    b.Block = 8.0L;
    b.TripFuel = 4.2L;
    b.TripHours = 1;
    b.TripMinutes = 5;
    s.ActiveFromAirport.icao = "LFPG";
    press({McduKey::INIT, McduKey::LEFT});
    pass();
    ASSERT_EQ(text("TitleLine").text, "INIT FUEL PREDICTION      ");
    const Counts n = colours(picture("initb.png"));
    EXPECT_GT(n.turq, 50);  // the entries
    EXPECT_GT(n.green, 50); // trip, weights and extra
}

} // namespace
