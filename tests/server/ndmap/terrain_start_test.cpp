// The server's terrain worker started by the FCU's ND mode and range keys on
// the manual clock, the event loop pumped until each run has published: one
// run at a time, the picture on the ND's terrain plane, the flags, and the
// ranges at which nothing starts.

#include "common/nd/nd_scene.h"
#include "common/terrain/terrain_worker.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/fmgs.h"
#include "server/ndmap/terrain_start.h"
#include "tests/support/qt_wait.h"
#include "tests/support/terrain_start.h"
#include "tests/support/terrain_tiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using cycle::FcuKey;

namespace {

class TerrainStartTest : public testsupport::TerrainStartFixture
{
protected:
    TerrainStartTest() : TerrainStartFixture("server-terrain")
    {
        // 1,000 m under the aircraft, 2,000 m north of 46 N (30 NM north).
        testsupport::writeFlatTile(home, 46, 4, 1000);
        testsupport::writeFlatTile(home, 48, 4, 2000);
        fmgs.ndmap.TerrainBitmap =
            std::make_unique<scene::Image>(terrain::PictureSize, terrain::PictureSize);
        fmgs.hooks.startTerrainWorker = [this] { ndmap::StartEGPWS(fmgs, workers, home); };
        link.open();
        c.AircraftLat = 45.5L;
        c.AircraftLon = 6;
        c.TerrainOnNd = true;
        sim.Altitude = 3000; // 1,000 m yellow, 2,000 m red
        sim.Heading = 30;
        c.NdMode = 3;
        c.NdRange = 20;
    }
    ~TerrainStartTest() override { workers.stopAll(); }

    void press(FcuKey key) { panel.pressFcuKey(key); }
    // Pumps the window thread until the run under way has published.
    bool published()
    {
        return pumpUntil([this] { return fmgs.ndmap.TerrainThreadDone.load(); });
    }
    std::uint32_t texturePixel(int x, int y) const
    {
        return plane.material.texture.get() ? plane.material.texture.get()->pixel(x, y) : 0;
    }

    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    cycle::FcuPanel panel{fmgs, link, clock};
    cycle::State& c = fmgs.cycle;
    core::State& sim = fmgs.core;
    scene::Plane& plane = *fmgs.scene.find<scene::Plane>(nd::TerrainPlaneName);
};

TEST_F(TerrainStartTest, TwoSelectionsInOneEventStartOneRunThatReachesThePlane)
{
    sim.TerrainWarning = sim.TerrainCaution = sim.TooLowTerrain = true;
    c.NdRange = 80;
    ASSERT_FALSE(plane.material.textureEnabled);
    press(FcuKey::ARCmode);
    press(FcuKey::NAVmode); // before the run has published: no second run
    EXPECT_FALSE(fmgs.ndmap.TerrainThreadDone);
    EXPECT_EQ(workers.activeCount(), 1);
    ASSERT_TRUE(published());

    ASSERT_TRUE(plane.material.textureEnabled);
    for (int y : {0, 40, 75, 149})
        EXPECT_EQ(texturePixel(75, y), fmgs.ndmap.TerrainBitmap->pixel(75, y)) << y;
    // The picture of the ARC run (40 NM to the edge at 46 N is row 47)...
    EXPECT_EQ(texturePixel(75, 40), terrain::TerrainRed);
    EXPECT_EQ(texturePixel(75, 50), terrain::TerrainYellow);
    // ... on a plane placed for the mode when it was handed over.
    EXPECT_EQ(plane.width, 4);
    EXPECT_EQ(plane.height, 4);
    EXPECT_EQ(plane.position.y, 0);
    EXPECT_EQ(plane.rollAngle(), 30);
    EXPECT_FALSE(sim.TerrainWarning || sim.TerrainCaution || sim.TooLowTerrain);

    // PLAN: the picture stays north up, and the alerts are looked at while
    // the heading is within a degree of north.
    sim.Heading = 0.5L;
    sim.GroundSpeed = 240;
    press(FcuKey::PLANmode);
    ASSERT_TRUE(published());
    EXPECT_EQ(plane.rollAngle(), 0);
    EXPECT_TRUE(sim.TerrainWarning);
    EXPECT_FALSE(sim.TooLowTerrain);
    // The flags stand until the next selection, which writes them again.
    sim.Heading = 10;
    sim.GroundSpeed = 90;
    press(FcuKey::NAVmode);
    ASSERT_TRUE(published());
    EXPECT_FALSE(sim.TerrainWarning);
    EXPECT_EQ(plane.rollAngle(), 10);
}

TEST_F(TerrainStartTest, ARangeChangeDuringARunLeavesTheOldPictureUntilTheNextSelection)
{
    press(FcuKey::NDscale40);
    press(FcuKey::NDscale80);
    EXPECT_EQ(c.NdRange, 80);
    ASSERT_TRUE(published());
    // At 40 NM the top row is 20 NM north, short of the edge at 46 N.
    EXPECT_EQ(texturePixel(75, 5), terrain::TerrainYellow);
    testsupport::waitFor([] { return false; }, 100);
    EXPECT_EQ(workers.activeCount(), 0) << "nothing started the 80 NM picture";
    EXPECT_EQ(texturePixel(75, 5), terrain::TerrainYellow);

    press(FcuKey::NDscale160);
    ASSERT_TRUE(published());
    EXPECT_EQ(texturePixel(75, 5), terrain::TerrainRed);
}

TEST_F(TerrainStartTest, NothingStartsOutsideTheNdRangesAndThePlaneFollowsTheMode)
{
    for (std::int32_t range : {0, 15}) {
        c.NdRange = range;
        press(c.NdMode == 4 ? FcuKey::NAVmode : FcuKey::ARCmode);
        EXPECT_TRUE(fmgs.ndmap.TerrainThreadDone) << range;
        EXPECT_EQ(workers.activeCount(), 0) << range;
    }
    EXPECT_FALSE(plane.material.textureEnabled);

    c.NdRange = 40;
    struct Case
    {
        FcuKey key;
        float size, y;
    };
    for (const Case& m : {Case{FcuKey::ARCmode, 8, -2}, Case{FcuKey::ILSmode, 4, 0},
                          Case{FcuKey::ARCmode, 8, -2}, Case{FcuKey::PLANmode, 4, 0}}) {
        press(m.key);
        ASSERT_TRUE(published());
        EXPECT_EQ(plane.width, m.size) << c.NdMode;
        EXPECT_EQ(plane.height, m.size) << c.NdMode;
        EXPECT_EQ(plane.position.y, m.y) << c.NdMode;
    }
}

TEST_F(TerrainStartTest, WithoutTerrainOnTheNdOnlyTheFlagsArePublished)
{
    c.TerrainOnNd = false;
    sim.GroundSpeed = 240;
    sim.Heading = 0;
    press(FcuKey::NDscale10);
    ASSERT_TRUE(published());
    EXPECT_TRUE(sim.TerrainWarning);
    EXPECT_FALSE(plane.material.textureEnabled);
    EXPECT_EQ(fmgs.ndmap.TerrainBitmap->pixel(75, 75), scene::Image::opaque(0, 0, 0));
}

} // namespace
