#pragma once
// Small terrain databases for tests: tiles written under a program folder's
// "EGPWS data", by the whole-degree north-west corner of the tile.

#include "common/terrain/database_files.h"
#include "common/terrain/tiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// The tile whose north edge is `northDeg` and west edge `westDeg` (a north
// edge even and from 90 to -58, a west edge a multiple of 4 from -180).
inline terrain::TileAddress tileAtCorner(int northDeg, int westDeg)
{
    terrain::TileAddress at;
    at.i = (westDeg + 180) / 40;
    at.k = (westDeg + 180) % 40 / 4;
    at.j = (90 - northDeg) / 50;
    at.l = (90 - northDeg) % 50 / 2;
    return at;
}

inline std::filesystem::path terrainBandFolder(const std::filesystem::path& home,
                                               const terrain::TileAddress& at)
{
    return home / terrain::DatabaseFolderName / terrain::tileFolderName(at.i, at.j);
}

// The header of the tile's band folder: every tile there is rows x columns.
inline void writeTerrainHeader(const std::filesystem::path& home, const terrain::TileAddress& at,
                               int columns, int rows)
{
    const auto band = terrainBandFolder(home, at);
    std::filesystem::create_directories(band);
    std::ofstream(band / terrain::HeaderFileName, std::ios::binary) << columns << "\r\n"
                                                                    << rows << "\r\n";
}

// The tile file with `metres` row after row (the folder's header is not written).
inline void writeTerrainTile(const std::filesystem::path& home, const terrain::TileAddress& at,
                             const std::vector<std::int16_t>& metres)
{
    const auto band = terrainBandFolder(home, at);
    std::filesystem::create_directories(band);
    std::string bytes;
    for (const std::int16_t v : metres) {
        const auto u = static_cast<std::uint16_t>(v);
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    std::ofstream(band / terrain::tileFileName(at.k, at.l), std::ios::binary) << bytes;
}

// A tile of one sample, `metres` everywhere, its band folder's header 1 x 1.
inline void writeFlatTile(const std::filesystem::path& home, int northDeg, int westDeg,
                          std::int16_t metres)
{
    const auto at = tileAtCorner(northDeg, westDeg);
    writeTerrainHeader(home, at, 1, 1);
    writeTerrainTile(home, at, {metres});
}

} // namespace testsupport
