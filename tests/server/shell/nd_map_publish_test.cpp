// A plan typed on the MCDU reaches the ND through the map worker: the main
// cycle on the manual clock launches the runs, the publish writes the leg
// values back into the plan and draws the path and labels, and the server's
// ND window shows them. A320_ND_MAP_PICTURE=<file> keeps the picture.

#include "common/geo/geodesy.h"
#include "common/nd/nd_colours.h"
#include "common/nd/projection.h"
#include "platform/simlink/memory_link.h"
#include "platform/text/numbers.h"
#include "platform/timing/manual_clock.h"
#include "platform/work/workers.h"
#include "server/cycle/main_cycle.h"
#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_keys.h"
#include "server/navdb/database.h"
#include "server/ndmap/map_worker.h"
#include "server/shell/nd_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int Size = 525;
constexpr double Centre = Size / 2.0;
constexpr double PixelsPerUnit = 90.7;

class NdMapPublish : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "nd_map_publish_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    NdMapPublish()
    {
        fpln::startMcdu(fmgs);
        fmgs.hooks.launchNdMapWorker = [this] { mapWorker.launch(); };
        link.open();
        core::State& sim = fmgs.core;
        // The cruise scenario's place, 44.9 N 5.9 E, as the cycle converts it.
        sim.RawLatitude = 44.9L * 65536 * 65536;
        sim.RawLongitude = 5.9L / 360 * 65536 * 65536 * 65536;
        sim.Heading = 135;
        sim.MagVar = 1;
        fmgs.cycle.NdMode = 3;
        fmgs.cycle.NdRange = 160;
    }
    ~NdMapPublish() override { workers.stopAll(); }

    void press(fpln::McduKey key) { fpln::pressMcduKey(ctx, key); }
    void enter(const std::string& text)
    {
        for (char c : text)
            fpln::mcduKeyDown(fmgs, static_cast<std::uint16_t>(c == '/' ? 111 : c));
    }

    // Passes of the main cycle, the worker's runs pumped to their ends.
    void passes(int n)
    {
        for (int i = 0; i < n; ++i) {
            cycle.pass();
            QElapsedTimer t;
            t.start();
            while (!fmgs.ndmap.MapThreadDone && t.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_TRUE(fmgs.ndmap.MapThreadDone);
        }
    }

    static QApplication* app_;
    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    cycle::MainCycle cycle{fmgs, link, clock};
    work::Workers workers;
    ndmap::MapWorker mapWorker{fmgs, workers, "/tmp/"};
    navdb::Database database{A320_SOURCE_DIR "/data/sample/navdata"};
    fpln::McduContext ctx{fmgs, database, link};
};

QApplication* NdMapPublish::app_ = nullptr;

bool green(QRgb p)
{
    return qGreen(p) > 150 && qRed(p) < 110 && qBlue(p) < 110;
}
bool white(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180;
}

// The pixel of a point of the rose root's frame (Y up, Z to the left).
QPoint pixelOf(double up, double left)
{
    return {static_cast<int>(std::lround(Centre - left * PixelsPerUnit)),
            static_cast<int>(std::lround(Centre - up * PixelsPerUnit))};
}

bool anyNear(const QImage& image, QPoint at, int radius, bool (*colour)(QRgb))
{
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            if (colour(image.pixel(at.x() + dx, at.y() + dy))) return true;
    return false;
}

TEST_F(NdMapPublish, FixesTypedOnTheMcduGetTheirLegsAndAreDrawnOnTheNd)
{
    press(fpln::McduKey::INIT);
    enter("LFPG/LFMN");
    press(fpln::McduKey::RSK1);
    press(fpln::McduKey::RSK3); // IRS aligned: no ADIRU-fault picture
    press(fpln::McduKey::FPLN);
    const char* fixes[] = {"TEKOT", "OKTET", "BODRU"};
    const fpln::McduKey lines[] = {fpln::McduKey::LSK2, fpln::McduKey::LSK3, fpln::McduKey::LSK4};
    for (int i = 0; i < 3; ++i) {
        enter(fixes[i]);
        press(lines[i]);
    }
    const std::vector<plan::TFPLN>& plan = fmgs.fpln.ActiveFpln;
    ASSERT_EQ(plan.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(plan[static_cast<std::size_t>(i)].Ident, fixes[i]);

    passes(6); // two launches

    for (std::size_t i = 0; i < 2; ++i) {
        const plan::TFPLN& a = plan[i];
        const plan::TFPLN& b = plan[i + 1];
        long double course = geo::InitialBearing(a.Lat, a.Lon, b.Lat, b.Lon) - 1;
        if (course < 0) course += 360;
        EXPECT_NEAR(static_cast<double>(a.LegCourse), static_cast<double>(course), 1e-9) << i;
        EXPECT_NEAR(static_cast<double>(a.LegDistance),
                    static_cast<double>(geo::GreatCircleDistance(a.Lat, a.Lon, b.Lat, b.Lon)), 1e-9)
            << i;
        EXPECT_GT(a.LegDistance, 5);
    }
    EXPECT_EQ(plan[2].LegCourse, 0); // the last leg has no next point

    const nd::NdPools& pools = fmgs.ndmap.Pools;
    const auto& path = pools.ActivePathLines[0]->nodes;
    ASSERT_EQ(path.size(), 3u);
    EXPECT_TRUE(pools.ActivePathLines[1]->nodes.empty());
    const cycle::State& c = fmgs.cycle;
    for (std::size_t i = 0; i < 3; ++i) {
        const nd::NdXY p =
            nd::ProjectToNd(3, 160, {c.AircraftLat, c.AircraftLon}, 135, 1,
                            {plan[i].Lat, plan[i].Lon}, std::nullopt, std::nullopt, false);
        EXPECT_FLOAT_EQ(path[i].y, static_cast<float>(p.x)) << i;
        EXPECT_FLOAT_EQ(path[i].z, static_cast<float>(p.y)) << i;
        EXPECT_GT(p.x, 0.5); // ahead
    }
    const nd::NdPublishObjects& o = fmgs.ndmap.Publish;
    ASSERT_EQ(o.WaypointLabels.size(), 3u);
    EXPECT_EQ(o.WaypointLabels[0]->text, "TEKOT");
    EXPECT_EQ(o.WaypointLabels[0]->material.emission, nd::White); // the TO waypoint
    EXPECT_EQ(o.WaypointLabels[2]->material.emission, nd::Green);

    shell::NdWindow window{fmgs, {}};
    const QImage image = window.viewer().renderToImage(QSize(Size, Size));
    if (const char* keep = std::getenv("A320_ND_MAP_PICTURE")) image.save(keep);
    // The path between the points, the diamonds at them, the labels beside.
    for (std::size_t i = 0; i < 2; ++i) {
        const QPoint mid =
            pixelOf((path[i].y + path[i + 1].y) / 2, (path[i].z + path[i + 1].z) / 2);
        EXPECT_TRUE(anyNear(image, mid, 2, green)) << "leg " << i;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const scene::Vec3f at = o.WaypointLabels[i]->position;
        // The ident runs to the right of its point, a little above.
        EXPECT_TRUE(anyNear(image, pixelOf(at.y, at.z - 0.2), 6, i == 0 ? white : green))
            << o.WaypointLabels[i]->text;
    }
    EXPECT_FALSE(anyNear(image, pixelOf(-1, 1), 6, green)); // behind the aircraft: nothing
}

} // namespace
