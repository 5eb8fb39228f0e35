#pragma once
// The terrain tile store's shape: 9 x 3 x 10 x 25 slots of one tile each,
// kept flat in the nesting order i, j, k, l (the order the worker visits them).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace model {

// One tile's elevation grid: rows of elevations in metres; empty = not loaded.
using TTileData = std::vector<std::vector<std::int16_t>>;

inline constexpr std::size_t TerrainTileDims[4] = {9, 3, 10, 25};
inline constexpr std::size_t TerrainTileCount =
    TerrainTileDims[0] * TerrainTileDims[1] * TerrainTileDims[2] * TerrainTileDims[3];

// Slot of tile (i, j, k, l); each index must lie below its dimension.
constexpr std::size_t terrainTileIndex(std::size_t i, std::size_t j, std::size_t k, std::size_t l)
{
    return ((i * TerrainTileDims[1] + j) * TerrainTileDims[2] + k) * TerrainTileDims[3] + l;
}

} // namespace model
