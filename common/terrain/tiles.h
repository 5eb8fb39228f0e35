#pragma once
// The terrain tile scheme: from latitude 90 down to -60 and longitude -180 to
// +180, 6,750 tiles of 2 degrees of latitude by 4 of longitude, addressed by
// (i, j, k, l) and kept flat in that nesting order, the order the terrain
// worker visits them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace terrain {

// One tile's elevation grid: rows of elevations in metres; empty = not loaded.
using TTileData = std::vector<std::vector<std::int16_t>>;

// i: 40-degree longitude band, westmost first; j: 50-degree latitude band,
// northmost first; k: 4-degree column in the band, west to east; l: 2-degree
// row in the band, north to south.
inline constexpr std::size_t TerrainTileDims[4] = {9, 3, 10, 25};
inline constexpr std::size_t TerrainTileCount =
    TerrainTileDims[0] * TerrainTileDims[1] * TerrainTileDims[2] * TerrainTileDims[3];

// Elevation meaning "no data" (metres).
inline constexpr std::int16_t NoElevation = -9999;

// Slot of tile (i, j, k, l); each index must lie below its dimension.
constexpr std::size_t terrainTileIndex(std::size_t i, std::size_t j, std::size_t k, std::size_t l)
{
    return ((i * TerrainTileDims[1] + j) * TerrainTileDims[2] + k) * TerrainTileDims[3] + l;
}

struct TileAddress
{
    int i = 0, j = 0, k = 0, l = 0;

    constexpr std::size_t index() const { return terrainTileIndex(i, j, k, l); }
    // Edges in whole degrees: north edge (the south edge is 2 below) and
    // west edge (the east edge is 4 east).
    constexpr int northDeg() const { return 90 - 50 * j - 2 * l; }
    constexpr int westDeg() const { return -180 + 40 * i + 4 * k; }
    bool operator==(const TileAddress&) const = default;
};

// The tile of slot `index` (below TerrainTileCount).
constexpr TileAddress tileAt(std::size_t index)
{
    TileAddress a;
    a.l = int(index % TerrainTileDims[3]);
    index /= TerrainTileDims[3];
    a.k = int(index % TerrainTileDims[2]);
    index /= TerrainTileDims[2];
    a.j = int(index % TerrainTileDims[1]);
    a.i = int(index / TerrainTileDims[1]);
    return a;
}

// The tile covers (lat, lon), degrees: every edge counts, so a position on a
// shared edge lies in both tiles.
constexpr bool tileCovers(const TileAddress& at, long double lat, long double lon)
{
    const long double n = at.northDeg(), w = at.westDeg();
    return n - 2 <= lat && lat <= n && w <= lon && lon <= w + 4;
}

} // namespace terrain
