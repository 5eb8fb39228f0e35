#pragma once
// The terrain database beside a program: the folder "EGPWS data" holding one
// folder per longitude and latitude band ("00" to "82"), each with its text
// header "Header.TQX" (columns, then rows, of all its tiles) and its tiles
// "k.l.TQD" (signed 16-bit little-endian elevations in metres, row after
// row from the north-west corner). Names are matched without regard to case.
// The programs only read these files.

#include "common/terrain/tiles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace terrain {

inline constexpr char DatabaseFolderName[] = "EGPWS data";
inline constexpr char HeaderFileName[] = "Header.TQX";
// Largest row or column count a header may give; anything above it (or
// below 1) makes the header unreadable, so a damaged header cannot make the
// loader allocate an absurd grid.
inline constexpr std::int32_t MaxTileDimension = 10000;
// Largest grid (rows x columns) a tile may have: 3 arc-seconds over a tile of
// 4 by 2 degrees, about 23 MB, finer than any display can use.
inline constexpr std::int64_t MaxTileValues = 4800 * 2400;

// "41" for i = 4, j = 1.
std::string tileFolderName(int i, int j);
// "3.17.TQD" for k = 3, l = 17.
std::string tileFileName(int k, int l);

// The files of tile `at` under `programFolder`, each level looked up without
// regard to case; nullopt when absent.
std::optional<std::filesystem::path> findTileFile(const std::filesystem::path& programFolder,
                                                  const TileAddress& at);
std::optional<std::filesystem::path> findHeaderFile(const std::filesystem::path& programFolder,
                                                    const TileAddress& at);

struct TileHeader
{
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// The first line holds the columns, the second the rows, each an integer as
// the platform's number reader takes it (leading blanks allowed); the rest of
// the file is ignored. nullopt when the file cannot be read, a line is
// missing or does not convert, or a count lies outside 1..MaxTileDimension.
std::optional<TileHeader> readTileHeader(const std::filesystem::path& file);

enum class TileFileResult {
    Loaded,
    ReadError,     // the file could not be opened or read
    TooManyValues, // more than rows x columns values
    TooFewValues,  // fewer than rows x columns values: nothing kept
    BadHeader,     // rows or columns outside 1..MaxTileDimension, or more than
                   // MaxTileValues in all: nothing read
};

// Reads a tile file into a rows x columns grid, row by row; an odd last byte
// is ignored. The file must hold the whole grid: a short one is refused before
// the grid is made, so a header larger than its files costs no memory (and a
// cut file never shows its missing ground as sea level). `grid` is replaced
// only when the result is Loaded.
TileFileResult readTileFile(const std::filesystem::path& file, const TileHeader& header,
                            TTileData& grid);

} // namespace terrain
