// The whole server in a scratch home over a small terrain folder, on the
// manual clock: the ND range and mode keys start the terrain worker, and the
// server's ND window shows its picture under the rose (NAV) and under the arc
// (ARC), turned by the heading. A320_ND_TERRAIN_NAV_PICTURE=<file> and
// A320_ND_TERRAIN_ARC_PICTURE=<file> keep the pictures.

#include "common/terrain/terrain_worker.h"
#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/shell/fmgs_server.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"
#include "tests/support/terrain_tiles.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int Size = 525;
constexpr double Centre = Size / 2.0;
constexpr double PixelsPerUnit = 90.7;
constexpr double HeadingDeg = 20;

class NdTerrainPicture : public testsupport::QtApplicationTest<QApplication>
{
protected:
};

// A point `northNm` north and `eastNm` east of the aircraft, on the ND at
// 10 NM a unit, heading up, the aircraft `aircraftUp` units above the centre.
QPoint pixelOf(double northNm, double eastNm, double aircraftUp)
{
    const double h = HeadingDeg * std::numbers::pi / 180;
    const double right = (eastNm * std::cos(h) - northNm * std::sin(h)) / 10;
    const double up = (northNm * std::cos(h) + eastNm * std::sin(h)) / 10 + aircraftUp;
    return {static_cast<int>(std::lround(Centre + right * PixelsPerUnit)),
            static_cast<int>(std::lround(Centre - up * PixelsPerUnit))};
}

bool near(QRgb p, std::uint32_t colour)
{
    const QRgb c = colour;
    return std::abs(qRed(p) - qRed(c)) < 40 && std::abs(qGreen(p) - qGreen(c)) < 40 &&
           std::abs(qBlue(p) - qBlue(c)) < 40;
}

bool anyNear(const QImage& image, QPoint at, std::uint32_t colour)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (near(image.pixel(at.x() + dx, at.y() + dy), colour)) return true;
    return false;
}

TEST_F(NdTerrainPicture, TheTerrainPictureLiesUnderTheRoseAndUnderTheArc)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path home = dir.path().toStdString();
    std::ofstream(home / "network.cfg") << "Port=" << testsupport::freePort() << "\r\n";
    // 3,000 ft over four tiles meeting 12 NM north and 8.4 NM east of the
    // aircraft (46 N, 8 E): red to the north-west, no data (blue) to the
    // north-east, yellow to the south-west, light green to the south-east.
    testsupport::writeFlatTile(home, 48, 4, 2000);
    testsupport::writeFlatTile(home, 48, 8, -9999);
    testsupport::writeFlatTile(home, 46, 4, 1000);
    testsupport::writeFlatTile(home, 46, 8, 600);

    auto clockOwner = std::make_unique<timing::ManualClock>();
    timing::ManualClock& clock = *clockOwner;
    shell::FmgsServer server(home, std::move(clockOwner), std::make_unique<simlink::MemoryLink>(),
                             std::make_unique<audio::RecordingSampleLibrary>(clock));
    auto& link = dynamic_cast<simlink::MemoryLink&>(server.link());
    link.set<std::int64_t>(model::RawLatitudeOffset,
                           static_cast<std::int64_t>(45.8L * 10001750 * 4294967296.0L / 90));
    link.set<std::int64_t>(model::RawLongitudeOffset,
                           static_cast<std::int64_t>(7.8L / 360 * 18446744073709551616.0L));
    link.set<std::int32_t>(model::AltitudeOffset, 3000);
    link.set<std::uint32_t>(model::TrueHeadingOffset,
                            static_cast<std::uint32_t>(HeadingDeg / 360 * 4294967296.0));
    server.fmgs().fpln.ActiveInitA.IrsAligned = true; // no ADIRU-fault picture
    clock.advance(600ms);                             // the link opens, passes run
    // The panel's terrain selection, written after the start's own panel words.
    link.set<std::uint8_t>(model::EfisFilterOffset, 0x20);
    clock.advance(100ms);
    ASSERT_TRUE(server.fmgs().cycle.TerrainOnNd);

    const auto select = [&](cycle::FcuKey key) {
        server.core().keyPresses().pressFcuKey(key);
        testsupport::waitFor([&] { return bool(server.fmgs().ndmap.TerrainThreadDone); });
        clock.advance(100ms); // the ND block draws the mode
    };
    struct Point
    {
        double north, east;
        std::uint32_t colour;
        const char* name;
    };
    const Point points[] = {{15, -5, terrain::TerrainRed, "north-west"},
                            {15, 11, terrain::TerrainNoData, "north-east"},
                            {7, -9, terrain::TerrainYellow, "south-west"},
                            {5, 12, terrain::TerrainLightGreen, "south-east"}};

    select(cycle::FcuKey::NDscale40);
    ASSERT_TRUE(server.fmgs().ndmap.TerrainThreadDone);
    const QImage nav = server.ndWindow().viewer().renderToImage(QSize(Size, Size));
    if (const char* keep = std::getenv("A320_ND_TERRAIN_NAV_PICTURE")) nav.save(keep);
    for (const Point& p : points)
        EXPECT_TRUE(anyNear(nav, pixelOf(p.north, p.east, 0), p.colour)) << "NAV " << p.name;

    select(cycle::FcuKey::ARCmode);
    ASSERT_TRUE(server.fmgs().ndmap.TerrainThreadDone);
    const QImage arc = server.ndWindow().viewer().renderToImage(QSize(Size, Size));
    if (const char* keep = std::getenv("A320_ND_TERRAIN_ARC_PICTURE")) arc.save(keep);
    for (const Point& p : points)
        EXPECT_TRUE(anyNear(arc, pixelOf(p.north, p.east, -2), p.colour)) << "ARC " << p.name;
    // Farther out under the arc: 30 NM ahead is red to the north-west.
    EXPECT_TRUE(anyNear(arc, pixelOf(30, -8, -2), terrain::TerrainRed));

    server.serverWindow().close();
}

} // namespace
