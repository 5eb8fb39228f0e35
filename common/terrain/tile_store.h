#pragma once
// The tiles a program keeps in memory: one slot per tile (TerrainTiles) and
// its loaded flag (TerrainTileLoaded), both TerrainTileCount long and indexed
// by terrainTileIndex(). Only the terrain worker touches them once it runs.

#include "common/terrain/tiles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace terrain {

using TerrainTileSlots = std::vector<TTileData>;
using TerrainTileFlags = std::vector<bool>;

enum class TileLoad {
    Loaded,  // read now, or loaded before
    Absent,  // no tile file: the slot stays as it was
    Skipped, // the tile exists but cannot be read: the slot stays unloaded
};

// Loads tiles from the database beside one program. Keeps which unreadable
// tiles it has reported, so each is reported once per version of its files
// (tile and header) however often the worker comes back to it.
class TileLoader
{
public:
    explicit TileLoader(std::filesystem::path programFolder);

    const std::filesystem::path& programFolder() const { return folder_; }

    // Loads tile `at` into its slot unless it is loaded already. A tile
    // whose header is missing or unreadable, whose file cannot be read or
    // holds more values than rows x columns is skipped: its slot stays
    // unloaded and empty, and it is looked at again on the next call.
    TileLoad load(TerrainTileSlots& tiles, TerrainTileFlags& loaded, const TileAddress& at);

private:
    struct FileVersion
    {
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const FileVersion&) const = default;
    };
    struct Version
    {
        FileVersion tile;
        std::optional<FileVersion> header;
        bool operator==(const Version&) const = default;
    };
    static FileVersion versionOf(const std::filesystem::path& file);
    void report(const TileAddress& at, const Version& version, const std::string& reason);

    std::filesystem::path folder_;
    std::unordered_map<std::size_t, Version> reported_;
};

// Frees tile `at`: its flag is cleared and its grid emptied; the files are
// not touched.
void unloadTile(TerrainTileSlots& tiles, TerrainTileFlags& loaded, const TileAddress& at);

// The sample of a loaded tile's grid at (lat, lon), degrees, inside the tile:
// row round(rows x (north - lat) / 2) and column round(columns x (lon - west)
// / 4), halves to the even neighbour, each held within the grid, so the south
// and east edges read the last row and column. An empty grid gives 0.
std::int16_t sampleTile(const TTileData& grid, const TileAddress& at, long double lat,
                        long double lon);

// The elevation (metres) at (lat, lon) from the loaded tiles: on an edge
// shared by loaded tiles, the one visited last (highest slot) supplies it.
// nullopt where no loaded tile covers the position.
std::optional<std::int16_t> elevationAt(const TerrainTileSlots& tiles,
                                        const TerrainTileFlags& loaded, long double lat,
                                        long double lon);

} // namespace terrain
