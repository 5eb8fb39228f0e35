// nd-display's terrain worker on the manual clock: the 2.5 s timer, the runs
// it starts only while terrain is selected, the plane sized by the ND mode at
// publish time, and the flags held false while terrain is deselected.

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_workers.h"
#include "common/nd/nd_scene.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"
#include "tests/support/terrain_tiles.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Drives the terrain worker from its 2.5 s timer on a manual clock, over a flat 2,000 m tile, and
// checks the scene plane and the alert flags that come out. A test sets the client state, calls
// nextTick() to start a run, then runEnds() to wait for its result. The state is shared with the
// worker and is read again when the run publishes, so several tests change it between those two
// calls. TerrainThreadDone is also true while no run has been started, so runEnds() means
// something only after a tick that started one.
class NdTerrainThreadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps using argc and argv for as long as it lives, so they are static
        // rather than locals. When another application object already exists, app_ stays null and
        // the delete at teardown does nothing.
        static int argc = 1;
        static char name[] = "nd_terrain_thread_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    NdTerrainThreadTest()
    {
        std::filesystem::remove_all(home);
        // No simulator poll: the test sets what it would read.
        client.linkOpenTimer().stop();
        // A high plateau (2000 m) round the aircraft, which flies at 3000 ft.
        testsupport::writeFlatTile(home, 46, 4, 2000);
        ndclient::NdClientState& s = client.state;
        s.AircraftLat = 45;
        s.AircraftLon = 6;
        s.AltitudeFt = 3000;
        s.GroundSpeed = 250;
        s.MagneticHeading = 0;
        s.NdMode = 3;
        s.NdRange = 10;
        s.TerrainOnNd = true;
    }
    ~NdTerrainThreadTest() override
    {
        // The workers go before the directory they were given is deleted, and before the client
        // they refer to is destroyed with the other members.
        workers.reset();
        std::filesystem::remove_all(home);
    }

    ndclient::NdTerrainThread& thread() { return workers->terrain; }
    scene::Node& group() { return *client.scene.scene.find(nd::TerrainGroupName); }
    scene::Plane& plane() { return *client.scene.scene.find<scene::Plane>(nd::TerrainPlaneName); }

    // The timer's next tick.
    void nextTick() { clock.advance(2500ms); }
    // The manual clock stands still during this wait, so no further tick can start a second run
    // before the first has been checked.
    bool runEnds()
    {
        return testsupport::waitFor([&] { return bool(thread().TerrainThreadDone); });
    }

    static QCoreApplication* app_;
    // The order of these members matters: the client is built on the clock and the link, and the
    // workers on the client and home, so each must be declared after what it uses.
    std::filesystem::path home = testsupport::scratchPath("nd_terrain_thread");
    timing::ManualClock clock;
    simlink::MemoryLink link;
    ndclient::NdClient client{clock, link, false};
    std::unique_ptr<ndclient::NdWorkers> workers =
        std::make_unique<ndclient::NdWorkers>(client, home);
};

QCoreApplication* NdTerrainThreadTest::app_ = nullptr;

TEST_F(NdTerrainThreadTest, ARunEveryTwoAndAHalfSecondsOnlyWhileTerrainIsSelected)
{
    EXPECT_EQ(thread().terrainTimer().interval(), 2500);
    // One millisecond short of the first tick. The nextTick() below then reaches 4,999 ms, which
    // passes the tick at 2,500 ms but not the one at 5,000 ms, so each later call also brings
    // exactly one tick.
    clock.advance(2499ms);
    EXPECT_TRUE(thread().TerrainThreadDone) << "nothing before the first tick";

    nextTick();
    EXPECT_FALSE(thread().TerrainThreadDone);
    EXPECT_TRUE(group().visible);
    ASSERT_TRUE(runEnds());
    EXPECT_TRUE(plane().material.textureEnabled);
    // 2,000 m is about 6,560 ft, some 3,560 ft above the aircraft.
    EXPECT_TRUE(client.state.TerrainWarning) << "2000 m ahead at 3000 ft";

    client.state.TerrainOnNd = false;
    nextTick();
    // The flag would also be true after a finished run, so the count of active workers is checked
    // as well to show that none was started.
    EXPECT_TRUE(thread().TerrainThreadDone);
    EXPECT_EQ(workers->workers.activeCount(), 0);
    EXPECT_FALSE(group().visible);

    // No range yet: nothing starts, the terrain is still shown.
    client.state.TerrainOnNd = true;
    // The group's visibility follows the terrain selection alone, while starting a run also needs
    // a range.
    client.state.NdRange = 0;
    nextTick();
    EXPECT_TRUE(thread().TerrainThreadDone);
    EXPECT_TRUE(group().visible);
}

TEST_F(NdTerrainThreadTest, ThePlaneFollowsTheModeAtPublish)
{
    // With the range at 10 NM, mode 4 doubles both the picture and the plane: 10 NM over 4 units
    // and 20 NM over 8 units are both 2.5 NM a unit, so the scale on the display stays the same.
    struct Case
    {
        std::int32_t mode;
        float size, y;
        long double frameHalfNm; // from the aircraft to the picture's north edge
    } cases[] = {{1, 4, 0, 5}, {2, 4, 0, 5}, {3, 4, 0, 5}, {4, 8, -2, 10}, {5, 4, 0, 5}};
    for (const Case& c : cases) {
        client.state.NdMode = c.mode;
        const terrain::TEGPWS fields = ndclient::terrainThreadFields(client.state, home);
        const terrain::PictureFrame frame = terrain::pictureFrame(fields);
        // A minute of latitude is one nautical mile: a top edge at 45.0833 degrees gives 0.0833 *
        // 60 = 5 NM.
        EXPECT_NEAR((frame.top - 45) * 60, c.frameHalfNm, 0.01) << c.mode;
        nextTick();
        ASSERT_TRUE(runEnds()) << c.mode;
        EXPECT_EQ(plane().width, c.size) << c.mode;
        EXPECT_EQ(plane().height, c.size) << c.mode;
        EXPECT_EQ(plane().position.y, c.y) << c.mode;
    }
}

TEST_F(NdTerrainThreadTest, AModeSwitchDuringARunSizesThePlaneForTheNewMode)
{
    nextTick(); // started in NAV
    ASSERT_FALSE(thread().TerrainThreadDone);
    // Changed after the run has started and before its result is awaited, so a size taken from the
    // mode at the start would give 4 here instead of 8.
    client.state.NdMode = 4;
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(plane().width, 8);
    EXPECT_EQ(plane().position.y, -2);

    nextTick(); // started in ARC
    client.state.NdMode = 2;
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(plane().width, 4);
    EXPECT_EQ(plane().position.y, 0);
}

TEST_F(NdTerrainThreadTest, PlanLeavesThePictureUnturned)
{
    client.state.MagneticHeading = 30;
    nextTick();
    ASSERT_TRUE(runEnds());
    EXPECT_FLOAT_EQ(plane().rollAngle(), 30);

    // The heading stays at 30, so a roll of 0 can only come from the mode.
    client.state.NdMode = 5;
    nextTick();
    ASSERT_TRUE(runEnds());
    EXPECT_FLOAT_EQ(plane().rollAngle(), 0);
    EXPECT_FALSE(client.state.TerrainWarning) << "alerts need the picture turned by the heading";
}

TEST_F(NdTerrainThreadTest, FlagsAreFalseWhileTerrainIsDeselected)
{
    nextTick();
    ASSERT_TRUE(runEnds());
    // The warning must be up first, or the checks for false below would pass on the initial
    // values.
    ASSERT_TRUE(client.state.TerrainWarning);

    client.state.TerrainOnNd = false;
    nextTick();
    EXPECT_FALSE(client.state.TerrainWarning);
    EXPECT_FALSE(client.state.TerrainCaution);
    EXPECT_FALSE(client.state.TooLowTerrain);

    // A run under way when terrain is deselected publishes no flag.
    client.state.TerrainOnNd = true;
    nextTick();
    ASSERT_FALSE(thread().TerrainThreadDone);
    // Terrain has to be deselected after the tick, since a tick with it off starts no run. The
    // next tick then passes with that run still unfinished, and the flags must stay false when it
    // ends.
    client.state.TerrainOnNd = false;
    nextTick();
    ASSERT_TRUE(runEnds());
    EXPECT_FALSE(client.state.TerrainWarning);
    EXPECT_FALSE(group().visible);
}

} // namespace
