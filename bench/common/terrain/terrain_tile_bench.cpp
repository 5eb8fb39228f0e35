// Loading one tile of the sample terrain into the store: finding its files,
// reading its header and its 100 x 140 samples.

#include "common/terrain/tile_store.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void LoadSampleTile(benchmark::State& bench)
{
    terrain::TerrainTileSlots tiles(terrain::TerrainTileCount);
    terrain::TerrainTileFlags loaded(terrain::TerrainTileCount, false);
    terrain::TileLoader loader(std::filesystem::path(A320_SOURCE_DIR) / "data/sample");
    const terrain::TileAddress nice{4, 0, 6, 23};
    for (auto _ : bench) {
        if (loader.load(tiles, loaded, nice) != terrain::TileLoad::Loaded) {
            bench.SkipWithError("the sample tile did not load");
            break;
        }
        benchmark::DoNotOptimize(tiles[nice.index()].data());
        terrain::unloadTile(tiles, loaded, nice);
    }
}
BENCHMARK(LoadSampleTile);

} // namespace
