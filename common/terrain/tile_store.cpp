/*
 * Reads elevation tiles from disk into slots owned by the caller and looks up elevations in them.
 * load() finds a tile's file and its header, fills the slot's grid and only then sets the slot's
 * flag; unloadTile() undoes both. elevationAt() picks a loaded tile that covers a position, and
 * sampleTile() reads one value from its grid. Grids and flags share the index given by
 * TileAddress::index(), and lookups go by the flag, so the two must change together.
 */
#include "common/terrain/tile_store.h"

#include "common/terrain/database_files.h"
#include "common/terrain/log.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace terrain {

namespace fs = std::filesystem;

TileLoader::TileLoader(fs::path programFolder) : folder_(std::move(programFolder)) {}

// A failed query leaves size 0 or a default time instead of throwing, so an unreadable file still
// has a version that can be compared.
TileLoader::FileVersion TileLoader::versionOf(const fs::path& file)
{
    FileVersion v;
    v.path = file;
    std::error_code ec;
    v.size = fs::file_size(file, ec);
    if (ec) v.size = 0;
    v.time = fs::last_write_time(file, ec);
    if (ec) v.time = {};
    return v;
}

// Logs a skipped tile once per version of its files. loadTilesInReach() tries an unloaded tile
// again on every run, which would otherwise repeat the same line each time. The reason is not part
// of the comparison.
void TileLoader::report(const TileAddress& at, const Version& version, const std::string& reason)
{
    const auto [it, added] = reported_.try_emplace(at.index(), version);
    if (!added) {
        if (it->second == version) return;
        it->second = version;
    }
    qCWarning(terrainLog, "terrain tile %s skipped: %s", version.tile.path.string().c_str(),
              reason.c_str());
}

TileLoad TileLoader::load(TerrainTileSlots& tiles, TerrainTileFlags& loaded, const TileAddress& at)
{
    const auto slot = at.index();
    if (loaded[slot]) return TileLoad::Loaded;
    const auto file = findTileFile(folder_, at);
    if (!file) return TileLoad::Absent;

    const auto headerFile = findHeaderFile(folder_, at);
    // Taken before the files are read, so a file replaced during the read differs from this
    // version at the next attempt.
    Version version{versionOf(*file), std::nullopt};
    if (headerFile) version.header = versionOf(*headerFile);
    std::string problem;
    if (!headerFile) {
        problem = "its folder has no header";
    } else if (const auto header = readTileHeader(*headerFile); !header) {
        problem = "its header cannot be read or gives rows or columns outside 1 to " +
                  std::to_string(MaxTileDimension);
    } else {
        switch (readTileFile(*file, *header, tiles[slot])) {
        case TileFileResult::Loaded:
            loaded[slot] = true;
            // Forgets the earlier report, so a later failure is logged even if the files then
            // match the version reported before.
            reported_.erase(slot);
            return TileLoad::Loaded;
        case TileFileResult::ReadError:
            problem = "the file cannot be read";
            break;
        case TileFileResult::TooManyValues:
            problem = "the file holds more values than rows x columns";
            break;
        case TileFileResult::TooFewValues:
            // A value takes two bytes, hence the halved file size.
            problem = "its header gives " + std::to_string(header->columns) + " x " +
                      std::to_string(header->rows) + " values, the file holds " +
                      std::to_string(version.tile.size / 2);
            break;
        case TileFileResult::BadHeader:
            problem = "its header gives " + std::to_string(header->columns) + " columns and " +
                      std::to_string(header->rows) + " rows, more than " +
                      std::to_string(MaxTileValues) + " values in all, for a file of " +
                      std::to_string(version.tile.size) + " bytes";
            break;
        }
    }
    // Drops whatever a failed read left behind, so a slot with a clear flag holds no rows.
    tiles[slot].clear();
    report(at, version, problem);
    return TileLoad::Skipped;
}

void unloadTile(TerrainTileSlots& tiles, TerrainTileFlags& loaded, const TileAddress& at)
{
    const auto slot = at.index();
    loaded[slot] = false;
    // The temporary takes over the grid's storage and frees it at the end of the statement;
    // clear() could keep capacity.
    TTileData().swap(tiles[slot]);
}

// The sample index is the rounded share of the tile's 2 by 4 degrees, counted from the north-west
// corner. With 1200 rows, a point 0.5 degrees below the north edge gives 1200 * 0.5 / 2 = row 300.
// On the south edge the result is 1200, which the clamp brings back to 1199. An empty grid or row
// gives 0.
std::int16_t sampleTile(const TTileData& grid, const TileAddress& at, long double lat,
                        long double lon)
{
    if (grid.empty()) return 0;
    const auto rows = std::int64_t(grid.size());
    const auto r = std::min(
        std::max(text::roundHalfEven(rows * (at.northDeg() - lat) / 2), std::int64_t(0)), rows - 1);
    const auto& row = grid[std::size_t(r)];
    if (row.empty()) return 0;
    // Counted from the chosen row, so the column stays in range even if rows differ in length.
    const auto columns = std::int64_t(row.size());
    const auto c =
        std::min(std::max(text::roundHalfEven(columns * (lon - at.westDeg()) / 4), std::int64_t(0)),
                 columns - 1);
    return row[std::size_t(c)];
}

std::optional<std::int16_t> elevationAt(const TerrainTileSlots& tiles,
                                        const TerrainTileFlags& loaded, long double lat,
                                        long double lon)
{
    // Written as a negated test so that NaN is refused too, before it reaches the integer casts
    // below.
    if (!(lat >= -60 && lat <= 90 && lon >= -180 && lon <= 180)) return std::nullopt;
    // Tile rows n (north edge 90 - 2n) and columns m (west edge -180 + 4m) of
    // the whole scheme; a position lies in at most two of each, found next to
    // the one its value falls in and kept only if it passes the edge test.
    const auto rowGuess = std::int64_t(std::floor((90 - lat) / 2));
    // At longitude 180 this gives 90, a tile that would only begin there; the search from one
    // below finds column 89, spanning 176 to 180.
    const auto columnGuess = std::int64_t(std::floor((lon + 180) / 4));
    const auto rowCount = std::int64_t(TerrainTileDims[1] * TerrainTileDims[3]);
    const auto columnCount = std::int64_t(TerrainTileDims[0] * TerrainTileDims[2]);
    std::optional<std::size_t> best;
    for (auto n = rowGuess - 1; n <= rowGuess + 1; ++n) {
        if (n < 0 || n >= rowCount) continue;
        for (auto m = columnGuess - 1; m <= columnGuess + 1; ++m) {
            if (m < 0 || m >= columnCount) continue;
            TileAddress at;
            // i and k split the scheme column, j and l the scheme row: m is i * TerrainTileDims[2]
            // + k.
            at.i = int(m / std::int64_t(TerrainTileDims[2]));
            at.k = int(m % std::int64_t(TerrainTileDims[2]));
            at.j = int(n / std::int64_t(TerrainTileDims[3]));
            at.l = int(n % std::int64_t(TerrainTileDims[3]));
            const auto slot = at.index();
            // On a shared edge several tiles can cover the point, and the highest slot wins
            // whatever the search order. CellLookup in the terrain worker follows the same rule,
            // so a change here must be made there too.
            if (loaded[slot] && tileCovers(at, lat, lon) && (!best || slot > *best)) best = slot;
        }
    }
    if (!best) return std::nullopt;
    return sampleTile(tiles[*best], tileAt(*best), lat, lon);
}

} // namespace terrain
