// What the client's workers put on its ND, rendered offscreen: a received
// plan's path over the sample terrain's ridge, 4 NM ahead at 3000 ft, NAV
// 10 NM, with the display cycle, the map run and the terrain run on the
// manual clock. ND_WORKERS_PICTURE=file.png keeps the picture.

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_workers.h"
#include "common/nd/nd_colours.h"
#include "common/nd/nd_scene.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

plan::TFPLN element(const char* ident, long double lat, long double lon)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

// A pixel within 2 of `p` close to `colour` (anti-aliased edges blend).
bool near(const QImage& image, scene::ScreenPoint p, QColor colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
            if (!image.valid(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                30)
                return true;
        }
    return false;
}

TEST(NdWorkersPicture, PathAndTerrainOnTheNd)
{
    static int argc = 1;
    static char name[] = "nd_workers_picture";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);

    const std::filesystem::path home = testsupport::scratchPath("nd_workers_picture");
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::filesystem::create_directory_symlink(A320_SAMPLE_TERRAIN, home / "EGPWS data");

    timing::ManualClock clock;
    simlink::MemoryLink link;
    ndclient::NdClient client(clock, link, false);
    clock.advance(500ms); // the link opens, the cycles run
    client.pollTimer().stop();
    auto workers = std::make_unique<ndclient::NdWorkers>(client, home);

    ndclient::NdClientState& s = client.state;
    s.CaptainSidePowered = true;
    s.IrsAligned = true;
    s.NdMode = 3;
    s.NdRange = 10;
    s.AircraftLat = 44.15L - 4.0L / 60; // 4 NM south of the ridge's crest
    s.AircraftLon = 7.2L;
    s.AltitudeFt = 3000;
    s.GroundSpeed = 250;
    s.TerrainOnNd = true;
    s.FplnAct = 1;
    s.ActiveFpln = {element("AAA", 44.06L, 7.12L), element("BBB", 44.13L, 7.27L)};

    clock.advance(2500ms); // a map run at the third tick, the terrain run at 2.5 s
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return s.MapThreadDone && workers->terrain.TerrainThreadDone; }));
    clock.advance(50ms);
    EXPECT_TRUE(s.TerrainWarning) << "the ridge rises above 2,000 m ahead";

    scene::Renderer renderer;
    const scene::Node* roots[] = {&client.scene.GLDummyCube2, &client.scene.NDmodeARC};
    const QImage image = renderer.renderImage(roots, client.scene.GLCamera1, {525, 525}, {});
    if (const char* path = std::getenv("ND_WORKERS_PICTURE")) image.save(path);
    const scene::View view(client.scene.GLCamera1, 525, 525);
    const scene::Affine rose = client.scene.GLDummyCube2.worldTransform();

    // The ridge, red, 4 NM ahead and a little to the left of the track line.
    EXPECT_TRUE(near(image, view.project(rose.map({-0.1, 1.6, 0.3})), QColor(255, 0, 0)));
    // The valley behind, light green (more than 2,000 ft below the aircraft).
    EXPECT_TRUE(near(image, view.project(rose.map({-0.1, -1.2, 0.5})), QColor(124, 252, 0)));

    // The path between the two labels' waypoints, green.
    const auto& labels = workers->map.objects.WaypointLabels;
    ASSERT_EQ(labels.size(), 2u);
    const auto& diamonds = workers->map.objects.WaypointDiamonds;
    const scene::Vec3d a = diamonds[0]->absolutePosition(), b = diamonds[1]->absolutePosition();
    const scene::Rgba g = nd::Green;
    EXPECT_TRUE(near(image, view.project((a + b) * 0.5), QColor::fromRgbF(g.r, g.g, g.b)))
        << "path";

    workers.reset();
    std::filesystem::remove_all(home);
}

} // namespace
