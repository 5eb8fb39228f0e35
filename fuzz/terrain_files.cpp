// The terrain database as both terrain-drawing programs read it: a band's
// "Header.TQX" (the input up to its first zero byte) and one tile file (the
// rest), under names in any case, loaded into the tile store and sampled. A
// loaded grid is exactly rows x columns; a tile that cannot be read stays
// unloaded and empty.

#include "common/terrain/database_files.h"
#include "common/terrain/tile_store.h"
#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "fuzz/scratch.h"

#include <cctype>

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    terrain::TileAddress at;
    at.i = in.byte() % int(terrain::TerrainTileDims[0]);
    at.j = in.byte() % int(terrain::TerrainTileDims[1]);
    at.k = in.byte() % int(terrain::TerrainTileDims[2]);
    at.l = in.byte() % int(terrain::TerrainTileDims[3]);
    const std::string_view rest = in.rest();
    const std::size_t zero = rest.find('\0');
    const std::string_view header = rest.substr(0, zero);
    const std::string_view tile =
        zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);

    const auto program = fuzz::scratchFolder() / "terrain";
    std::filesystem::remove_all(program);
    const bool lowerCase = mode & 1;
    const auto band = program /
                      (lowerCase ? lower(terrain::DatabaseFolderName)
                                 : std::string(terrain::DatabaseFolderName)) /
                      terrain::tileFolderName(at.i, at.j);
    std::filesystem::create_directories(band);
    const std::string headerName = terrain::HeaderFileName;
    if (!(mode & 2)) fuzz::writeFile(band / (lowerCase ? lower(headerName) : headerName), header);
    const std::string tileName = terrain::tileFileName(at.k, at.l);
    fuzz::writeFile(band / (lowerCase ? lower(tileName) : tileName), tile);

    const auto headerFile = terrain::findHeaderFile(program, at);
    const auto read = headerFile ? terrain::readTileHeader(*headerFile) : std::nullopt;

    terrain::TerrainTileSlots tiles(terrain::TerrainTileCount);
    terrain::TerrainTileFlags loaded(terrain::TerrainTileCount, false);
    terrain::TileLoader loader(program);
    const terrain::TileLoad result = loader.load(tiles, loaded, at);
    const auto& grid = tiles[at.index()];
    if (result == terrain::TileLoad::Loaded) {
        FUZZ_CHECK(read && loaded[at.index()]);
        FUZZ_CHECK(grid.size() == std::size_t(read->rows));
        for (const auto& row : grid)
            FUZZ_CHECK(row.size() == std::size_t(read->columns));
    } else {
        FUZZ_CHECK(!loaded[at.index()] && grid.empty());
    }
    // Corners, edges and the middle of the tile, and a little outside it.
    for (int a = -1; a <= 5; ++a)
        for (int b = -1; b <= 9; ++b) {
            const long double lat = at.northDeg() - a * 0.5L + (mode >> 4) / 64.0L;
            const long double lon = at.westDeg() + b * 0.5L - (mode & 12) / 64.0L;
            const auto e = terrain::elevationAt(tiles, loaded, lat, lon);
            if (result != terrain::TileLoad::Loaded) FUZZ_CHECK(!e);
        }
    terrain::unloadTile(tiles, loaded, at);
    FUZZ_CHECK(grid.empty() && !loaded[at.index()]);
    // Loaded a second time from the same files: the same outcome.
    FUZZ_CHECK(loader.load(tiles, loaded, at) == result);
    return 0;
}
