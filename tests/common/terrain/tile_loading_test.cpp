// Loading tiles into the store: what a header and a tile file make of a slot,
// and how often a tile that cannot be read is reported.

#include "common/terrain/database_files.h"
#include "common/terrain/tile_store.h"
#include "tests/support/scratch_path.h"

#include <QString>
#include <QtGlobal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace terrain;

namespace {

// Writes small header and tile files into a scratch folder, feeds them to a TileLoader or straight
// to readTileFile, and checks the result, the grid and the loaded flag. Database owns the files,
// Store holds the slots a loader fills, and Reports counts the warnings logged meanwhile. Several
// tests keep one loader and change the files between loads, because what a loader does on a second
// call is the point there. The address below and the file names must agree: 4 and 1 give folder
// "41", 3 and 17 give "3.17.TQD".
const TileAddress Tile{4, 1, 3, 17};
const TileAddress Neighbour{4, 1, 3, 18};

// Little-endian bytes of the values.
std::string bytesOf(const std::vector<int>& values)
{
    // Low byte first, two bytes per value: 0x1234 becomes 34 12 and -2 becomes FE FF. Bits above
    // the sixteenth are dropped.
    std::string out;
    for (const int v : values) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    }
    return out;
}

// A program folder with band folder "41": its header (when given) and tile
// 3.17 holding `tile`.
class Database
{
public:
    explicit Database(const std::string& name) : home(testsupport::scratchPath(name))
    {
        // Clears what an interrupted run may have left, then makes the band folder, since write()
        // cannot create folders.
        fs::remove_all(home);
        fs::create_directories(band());
    }
    ~Database() { fs::remove_all(home); }
    fs::path band() const { return home / "EGPWS data" / "41"; }
    void write(const std::string& file, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a loader reads it. An existing file is replaced, and binary mode keeps the "\r\n"
        // of the headers as given.
        std::ofstream(band() / file, std::ios::binary) << bytes;
    }

    fs::path home;
};

// Counts the terrain loader's warnings while it lives.
class Reports
{
public:
    // Count and callback are reset before the handler goes in, so nothing carries over from an
    // earlier instance. Both are shared statics, so two instances alive at once would disturb each
    // other.
    explicit Reports(std::function<void(const QString&)> seen = {})
    {
        count() = 0;
        last() = std::move(seen);
        // Qt takes a plain function pointer, so the lambda can capture nothing and reaches its
        // state through the static functions. Messages of other categories or levels are swallowed
        // while it is installed.
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (type == QtWarningMsg && context.category &&
                    std::strcmp(context.category, "a320.terrain") == 0) {
                    ++count();
                    if (last()) last()(message);
                }
            });
    }
    ~Reports()
    {
        // The handler is taken out before the callback is dropped, as the callback may refer to
        // locals of the test.
        qInstallMessageHandler(previous_);
        last() = {};
    }
    static int& count()
    {
        static int n = 0;
        return n;
    }
    static std::function<void(const QString&)>& last()
    {
        static std::function<void(const QString&)> f;
        return f;
    }

private:
    QtMessageHandler previous_;
};

// Slots and flags run in parallel: TileAddress::index() picks the same tile in both. Every tile
// starts out not loaded.
struct Store
{
    TerrainTileSlots tiles = TerrainTileSlots(TerrainTileCount);
    TerrainTileFlags loaded = TerrainTileFlags(TerrainTileCount, false);
};

} // namespace

TEST(TileLoading, HeaderAndFileMakeTheGrid)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> header; // nullopt: no header file
        std::string tile;
        std::optional<TTileData> grid; // nullopt: skipped
    };
    // Twelve bytes, exactly the 3 columns by 2 rows of the "3, 2" header; the first three values
    // form the first row.
    const auto six = bytesOf({1, -2, 3, 0x1234, -9999, 6});
    const Case cases[] = {
        {"complete", "3\r\n2\r\n", six, TTileData{{1, -2, 3}, {0x1234, -9999, 6}}},
        {"odd last byte ignored", "3\r\n2\r\n", six + "\x7F",
         TTileData{{1, -2, 3}, {0x1234, -9999, 6}}},
        {"file short of the header's grid", "3\r\n2\r\n", bytesOf({7, 8, 9, 10}), std::nullopt},
        {"empty file", "3\r\n2\r\n", "", std::nullopt},
        {"10000 x 10000 over a 2-byte file", "10000\r\n10000\r\n", bytesOf({1}), std::nullopt},
        {"leading blanks, text after the counts", "  3\n   2\nfoo\n", six,
         TTileData{{1, -2, 3}, {0x1234, -9999, 6}}},
        {"no header", std::nullopt, six, std::nullopt},
        {"zero rows", "3\r\n0\r\n", six, std::nullopt},
        {"20000 rows", "3\r\n20000\r\n", six, std::nullopt},
        {"negative columns", "-3\r\n2\r\n", six, std::nullopt},
        {"columns do not convert", "three\r\n2\r\n", six, std::nullopt},
        {"rows missing", "3\r\n", six, std::nullopt},
        {"more values than the grid", "3\r\n2\r\n", six + bytesOf({99}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database db("tile-loading");
        if (c.header) db.write("Header.TQX", *c.header);
        db.write("3.17.TQD", c.tile);
        Store s;
        TileLoader loader(db.home);

        const auto result = loader.load(s.tiles, s.loaded, Tile);
        const auto slot = Tile.index();
        if (c.grid) {
            EXPECT_EQ(result, TileLoad::Loaded);
            EXPECT_TRUE(s.loaded[slot]);
            EXPECT_EQ(s.tiles[slot], *c.grid);
        } else {
            EXPECT_EQ(result, TileLoad::Skipped);
            EXPECT_FALSE(s.loaded[slot]);
            EXPECT_TRUE(s.tiles[slot].empty());
        }
        // The next slot must stay untouched, whatever the outcome for this one.
        EXPECT_TRUE(s.tiles[slot + 1].empty());
        EXPECT_FALSE(s.loaded[slot + 1]);
    }
}

TEST(TileLoading, TileReaderRefusesAGridOutsideTheHeaderLimits)
{
    Database db("tile-limits");
    // 40,000 bytes are 20,000 values: just enough for 2 columns by 10,000 rows, too few for the
    // 30,000 of 3 by 10,000.
    db.write("3.17.TQD", std::string(2 * 2 * 10000, '\0'));
    // A marker value, to show that a refused read leaves the caller's grid as it was.
    TTileData grid{{7}};
    for (const auto header :
         {TileHeader{0, 2}, TileHeader{2, -1}, TileHeader{2, 10001}, TileHeader{10000, 10000}}) {
        EXPECT_EQ(readTileFile(db.band() / "3.17.TQD", header, grid), TileFileResult::BadHeader);
        EXPECT_EQ(grid, (TTileData{{7}}));
    }
    // More than the file holds: refused before any grid is made.
    EXPECT_EQ(readTileFile(db.band() / "3.17.TQD", TileHeader{3, 10000}, grid),
              TileFileResult::TooFewValues);
    EXPECT_EQ(grid, (TTileData{{7}}));
    EXPECT_EQ(readTileFile(db.band() / "3.17.TQD", TileHeader{2, 10000}, grid),
              TileFileResult::Loaded);
    // The outer vector holds the rows. 10,000 of them are still accepted, while 10,001 were
    // refused above.
    EXPECT_EQ(grid.size(), 10000u);
}

TEST(TileLoading, AHeaderTooLargeForItsFileOrTheBoundIsReportedClearly)
{
    struct Case
    {
        const char* header;
        const char* said;
    };
    // A header that was read is named as read, beside the file's size.
    for (const Case c :
         {Case{"4800\r\n2400\r\n", "4800 x 2400 values, the file holds 1"},
          Case{"9000\r\n1500\r\n", "its header gives 9000 columns and 1500 rows, more than "
                                   "11520000 values in all, for a file of 2 bytes"}}) {
        SCOPED_TRACE(c.header);
        Database db("tile-too-large");
        db.write("Header.TQX", c.header);
        db.write("3.17.TQD", bytesOf({1}));
        Store s;
        TileLoader loader(db.home);
        // Declared before the reports so that it outlives the callback holding a reference to it.
        QString said;
        Reports reports([&](const QString& message) { said = message; });
        EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Skipped);
        EXPECT_TRUE(s.tiles[Tile.index()].empty());
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    }
}

TEST(TileLoading, AbsentTileLeavesTheSlotAndIsLookedForAgain)
{
    Database db("tile-absent");
    db.write("Header.TQX", "1\r\n1\r\n");
    Store s;
    TileLoader loader(db.home);
    EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Absent);
    EXPECT_FALSE(s.loaded[Tile.index()]);

    // The same loader finds the file now, so an absent tile must not be remembered as a failed
    // one.
    db.write("3.17.TQD", bytesOf({42}));
    EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Loaded);
    EXPECT_EQ(s.tiles[Tile.index()], (TTileData{{42}}));
}

TEST(TileLoading, LoadedTileIsNotReadAgainUntilUnloaded)
{
    Database db("tile-reload");
    db.write("Header.TQX", "1\r\n1\r\n");
    db.write("3.17.TQD", bytesOf({1}));
    Store s;
    TileLoader loader(db.home);
    ASSERT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Loaded);

    // The new content goes unnoticed: with the flag set, load() answers Loaded and the slot keeps
    // the old value 1.
    db.write("3.17.TQD", bytesOf({2}));
    EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Loaded);
    EXPECT_EQ(s.tiles[Tile.index()], (TTileData{{1}}));

    // Unloading empties the slot and clears the flag but leaves the file on disk, so the next load
    // picks up the 2.
    unloadTile(s.tiles, s.loaded, Tile);
    EXPECT_FALSE(s.loaded[Tile.index()]);
    EXPECT_TRUE(s.tiles[Tile.index()].empty());
    EXPECT_TRUE(fs::exists(db.band() / "3.17.TQD"));
    EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Loaded);
    EXPECT_EQ(s.tiles[Tile.index()], (TTileData{{2}}));
}

TEST(TileLoading, UnreadableTileIsReportedOncePerVersionOfItsFiles)
{
    Database db("tile-reports");
    // Two values each, so that the 1 x 1 header written later still does not fit either file.
    db.write("3.17.TQD", bytesOf({1, 2}));
    db.write("3.18.TQD", bytesOf({1, 2}));
    Store s;
    TileLoader loader(db.home);
    Reports reports;

    // No header: both tiles are reported, each once however often tried.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Skipped);
        EXPECT_EQ(loader.load(s.tiles, s.loaded, Neighbour), TileLoad::Skipped);
    }
    EXPECT_EQ(Reports::count(), 2);

    // A header too small for the files is a new version of both.
    db.write("Header.TQX", "1\r\n1\r\n");
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Skipped);
    // Only one more than before, since the neighbour is not tried again under the new header and
    // the second run meets unchanged files.
    EXPECT_EQ(Reports::count(), 3);

    // A new tile file, still too long, is reported again.
    db.write("3.17.TQD", bytesOf({1, 2, 3}));
    EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Skipped);
    EXPECT_EQ(Reports::count(), 4);

    // Mended, it loads without a word.
    db.write("3.17.TQD", bytesOf({5}));
    // One value for a 1 x 1 grid: the earlier failures do not keep the loader from trying the
    // changed file.
    EXPECT_EQ(loader.load(s.tiles, s.loaded, Tile), TileLoad::Loaded);
    EXPECT_EQ(Reports::count(), 4);
    EXPECT_FALSE(s.loaded[Neighbour.index()]);
}
