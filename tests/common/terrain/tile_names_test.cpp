// Tile addressing and the database's names, found whatever their letter case.

#include "common/terrain/database_files.h"
#include "common/terrain/tiles.h"
#include "tests/support/scratch_path.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace terrain;

TEST(TileNames, FoldersAndTilesRunFromFirstToLast)
{
    EXPECT_EQ(tileFolderName(0, 0), "00");
    EXPECT_EQ(tileFolderName(8, 2), "82");
    EXPECT_EQ(tileFolderName(4, 1), "41");
    EXPECT_EQ(tileFileName(0, 0), "0.0.TQD");
    EXPECT_EQ(tileFileName(9, 24), "9.24.TQD");
    EXPECT_EQ(tileFileName(3, 17), "3.17.TQD");
}

TEST(TileNames, AddressGivesEdgesAndSlot)
{
    struct Case
    {
        TileAddress at;
        int north, west;
        std::size_t slot;
    };
    // The edges follow west = -180 + 40 * first + 4 * third and north = 90 - 50 * second - 2 *
    // fourth. For {4, 1, 3, 17} that is -180 + 160 + 12 = -8 and 90 - 50 - 34 = 6. A folder holds
    // 10 * 25 = 250 tiles, so {0, 1, 0, 0} opens slot 250.
    const Case cases[] = {
        {{0, 0, 0, 0}, 90, -180, 0},
        {{4, 1, 3, 17}, 6, -8, terrainTileIndex(4, 1, 3, 17)},
        {{8, 2, 9, 24}, -58, 176, TerrainTileCount - 1},
        {{0, 1, 0, 0}, 40, -180, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(c.at.northDeg(), c.north);
        EXPECT_EQ(c.at.westDeg(), c.west);
        EXPECT_EQ(c.at.index(), c.slot);
        // The way back from slot to address must undo index().
        EXPECT_EQ(tileAt(c.slot), c.at);
    }
}

TEST(TileNames, FilesAreFoundInAnyLetterCase)
{
    const auto home = testsupport::scratchPath("tile-names");
    // A failed ASSERT below returns before the final cleanup, so leftovers of such a run are
    // cleared here first.
    fs::remove_all(home);
    fs::create_directories(home / "egpws DATA" / "41");
    std::ofstream(home / "egpws DATA" / "41" / "3.17.tqd") << "xx";
    std::ofstream(home / "egpws DATA" / "41" / "header.tqx") << "1\n1\n";

    const TileAddress at{4, 1, 3, 17};
    const auto tile = findTileFile(home, at);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->filename(), "3.17.tqd");
    const auto header = findHeaderFile(home, at);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->filename(), "header.tqx");

    EXPECT_FALSE(findTileFile(home, {4, 1, 3, 18}));
    // Folder "40" was not created, so a missing folder must give an empty result, just as a
    // missing tile does.
    EXPECT_FALSE(findTileFile(home, {4, 0, 3, 17}));
    EXPECT_FALSE(findHeaderFile(home, {4, 0, 3, 17}));
    fs::remove_all(home);
}
