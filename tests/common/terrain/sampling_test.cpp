// Sampling a tile's grid and looking a position up in the store.

#include "common/terrain/tile_store.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <utility>

using namespace terrain;

namespace {

// rows x columns, each sample holding 100 x row + column.
TTileData numbered(int rows, int columns)
{
    TTileData grid(rows, std::vector<std::int16_t>(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid[r][c] = std::int16_t(100 * r + c);
    return grid;
}

} // namespace

TEST(Sampling, RowAndColumnRoundHalfToEven)
{
    // 4 rows over 2 degrees and 8 columns over 4: half a degree lands
    // exactly halfway between two samples.
    const TileAddress at{4, 1, 3, 17}; // north 6, west -8
    const auto grid = numbered(4, 8);
    struct Case
    {
        long double lat, lon;
        int row, column;
    };
    const Case cases[] = {
        {6, -8, 0, 0},         // north-west corner
        {6, -4, 0, 7},         // north-east corner: the last column
        {4, -8, 3, 0},         // south-west corner: the last row
        {4, -4, 3, 7},         // south-east corner
        {5, -6, 2, 4},         // centre
        {5.75L, -7.75L, 0, 0}, // 0.5 -> 0
        {5.25L, -7.25L, 2, 2}, // 1.5 -> 2
        {4.75L, -6.75L, 2, 2}, // 2.5 -> 2
        {4.25L, -6.25L, 3, 4}, // 3.5 -> 4: held to the last row; column 3.5 -> 4
        {4.1L, -4.1L, 3, 7},   // nearer the south-east edge than the last sample
        {5.7L, -7.2L, 1, 2},   // 0.6 -> 1, 1.6 -> 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << double(c.lat) << " " << double(c.lon));
        EXPECT_EQ(sampleTile(grid, at, c.lat, c.lon), 100 * c.row + c.column);
    }
}

TEST(Sampling, LaterTileSuppliesSharedEdges)
{
    TerrainTileSlots tiles(TerrainTileCount);
    TerrainTileFlags loaded(TerrainTileCount, false);
    // Four tiles meeting at 44 N, 4 E, each holding one value.
    const TileAddress nw{4, 0, 5, 22}, ne{4, 0, 6, 22}, sw{4, 0, 5, 23}, se{4, 0, 6, 23};
    for (const auto& [at, value] : {std::pair{nw, 1}, {ne, 2}, {sw, 3}, {se, 4}}) {
        tiles[at.index()] = {{std::int16_t(value)}};
        loaded[at.index()] = true;
    }
    // A tile across the 40-degree band edge: (i 3, k 9) lies west of (i 4, k 0).
    const TileAddress west{3, 0, 9, 22}, east{4, 0, 0, 22};
    tiles[west.index()] = {{5}};
    loaded[west.index()] = true;
    tiles[east.index()] = {{6}};
    loaded[east.index()] = true;

    struct Case
    {
        long double lat, lon;
        std::optional<std::int16_t> elevation;
    };
    const Case cases[] = {
        {45, 2, 1},
        {45, 6, 2},
        {43, 2, 3},
        {43, 6, 4},
        {44, 4, 4},             // corner of all four: the south-east tile is visited last
        {44, 2, 3},             // edge between north-west and south-west
        {45, 4, 2},             // edge between north-west and north-east
        {45, -20, 6},           // edge between two longitude bands
        {45, 10, std::nullopt}, // no loaded tile
        {91, 4, std::nullopt},
        {-61, 4, std::nullopt},
        {45, 181, std::nullopt},
        {std::numeric_limits<long double>::quiet_NaN(), 4, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << double(c.lat) << " " << double(c.lon));
        EXPECT_EQ(elevationAt(tiles, loaded, c.lat, c.lon), c.elevation);
    }

    // A grid whose flag is cleared is not looked at; of the three left, the
    // north-east tile comes last (columns are visited before rows).
    loaded[se.index()] = false;
    EXPECT_EQ(elevationAt(tiles, loaded, 44, 4), 2);
}

TEST(Sampling, ScanEdgesOfTheScheme)
{
    TerrainTileSlots tiles(TerrainTileCount);
    TerrainTileFlags loaded(TerrainTileCount, false);
    for (const auto slot : {std::size_t(0), TerrainTileCount - 1}) {
        tiles[slot] = numbered(2, 2);
        loaded[slot] = true;
    }
    EXPECT_EQ(elevationAt(tiles, loaded, 90, -180), 0);
    EXPECT_EQ(elevationAt(tiles, loaded, -60, 180), 101);
}
