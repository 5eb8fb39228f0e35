// The sample terrain the demo ships reads back through the loader and has the
// relief its README describes.

#include "common/terrain/tile_store.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace terrain;

namespace {

const std::filesystem::path SampleHome = std::filesystem::path(A320_SOURCE_DIR) / "data/sample";

struct Store
{
    TerrainTileSlots tiles = TerrainTileSlots(TerrainTileCount);
    TerrainTileFlags loaded = TerrainTileFlags(TerrainTileCount, false);
};

} // namespace

TEST(SampleTerrain, ReadsBackWithTheReliefItDescribes)
{
    Store s;
    TileLoader loader(SampleHome);
    // Band folder 40: 52 N to 40 N, 4 W to 12 E, 100 rows of 140 samples.
    for (int k = 4; k <= 7; ++k)
        for (int l = 19; l <= 24; ++l) {
            const TileAddress at{4, 0, k, l};
            SCOPED_TRACE(testing::Message() << k << "." << l);
            ASSERT_EQ(loader.load(s.tiles, s.loaded, at), TileLoad::Loaded);
            const auto& grid = s.tiles[at.index()];
            ASSERT_EQ(grid.size(), 100u);
            EXPECT_EQ(grid.front().size(), 140u);
        }
    EXPECT_EQ(loader.load(s.tiles, s.loaded, {4, 0, 8, 22}), TileLoad::Absent);

    const auto at = [&](long double lat, long double lon) {
        return elevationAt(s.tiles, s.loaded, lat, lon).value_or(-1);
    };
    // The ridge along 44.15 N from 6.8 E to 7.6 E, above 2,000 m for about
    // 2 NM either side of its crest and well below it 6 NM away.
    for (const long double lon : {6.8L, 7.0L, 7.2L, 7.4L, 7.6L}) {
        SCOPED_TRACE(double(lon));
        EXPECT_GT(at(44.15L, lon), 2000);
        EXPECT_GT(at(44.12L, lon), 2000);
        EXPECT_GT(at(44.18L, lon), 2000);
        EXPECT_LT(at(44.05L, lon), 2000);
        EXPECT_LT(at(44.25L, lon), 2000);
    }
    // Sea level south of the coast, the airport by the sea, hills inland.
    EXPECT_EQ(at(43.0L, 7.2L), 0);
    EXPECT_EQ(at(41.0L, 2.0L), 0);
    EXPECT_LT(at(43.66L, 7.21L), 100);
    EXPECT_GT(at(49.0L, 2.55L), 0);
    EXPECT_LT(at(49.0L, 2.55L), 400);
}
