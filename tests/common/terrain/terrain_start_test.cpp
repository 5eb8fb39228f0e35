// Starting the terrain worker on worker threads: one run at a time, none at a
// range the ND never shows, and a run that meets an unreadable tile still
// publishes and ends.

#include "common/terrain/terrain_worker.h"
#include "tests/support/terrain_start.h"
#include "tests/support/terrain_tiles.h"

#include <QCoreApplication>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace terrain;

namespace {

class TerrainStart : public testsupport::TerrainStartFixture
{
protected:
    TerrainStart() : TerrainStartFixture("terrain-start")
    {
        testsupport::writeFlatTile(home, 46, 16, 1000);
        // East of 20 E the next band folder, whose header is missing.
        testsupport::writeTerrainTile(home, testsupport::tileAtCorner(46, 20), {1000});
        fields.Lat = 45;
        fields.Lon = 19.9L;
        fields.Alt = 3000;
        fields.RangeNm = 40;
        fields.ShowTerrain = true;
        fields.AppFolder = (home / "").string();
    }
    ~TerrainStart() override { workers.stopAll(); }

    bool start()
    {
        return StartTerrainRun(workers, done, fields, state, [this] {
            ++publishes;
            return TerrainTarget{&bitmap, nullptr, 3, &warning, &caution, &tooLow};
        });
    }
    bool waitDone()
    {
        return pumpUntil([this] { return done.load(); });
    }

    TEGPWS fields;
    TerrainWorkerState state;
    std::atomic<bool> done{true};
    scene::Image bitmap{PictureSize, PictureSize, 0};
    bool warning = true, caution = true, tooLow = true;
    int publishes = 0;
};

TEST_F(TerrainStart, OneRunAtATimePublishesPastAnUnreadableTile)
{
    ASSERT_TRUE(start());
    EXPECT_FALSE(done);
    EXPECT_FALSE(start()) << "a run is under way";
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(publishes, 1);
    EXPECT_EQ(bitmap.pixel(0, 75), TerrainYellow);
    EXPECT_EQ(bitmap.pixel(149, 75), TerrainBlack);
    EXPECT_FALSE(warning || caution || tooLow) << "below 100 kt";
    EXPECT_FALSE(state.TerrainTileLoaded[testsupport::tileAtCorner(46, 20).index()]);

    // Done again: the next selection starts the next run.
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitDone());
    EXPECT_EQ(publishes, 2);
}

TEST_F(TerrainStart, NothingStartsAtARangeTheNdNeverShows)
{
    for (std::int32_t range : {0, -10, 15, 640}) {
        fields.RangeNm = range;
        EXPECT_FALSE(start()) << range;
        EXPECT_TRUE(done) << range;
    }
    EXPECT_EQ(workers.activeCount(), 0);
    for (std::int32_t range : TerrainRanges) {
        fields.RangeNm = range;
        ASSERT_TRUE(start()) << range;
        ASSERT_TRUE(waitDone()) << range;
    }
    EXPECT_EQ(publishes, 6);
}

} // namespace
