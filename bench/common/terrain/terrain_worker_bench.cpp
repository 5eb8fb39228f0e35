// One terrain worker run over the sample terrain with its tiles already
// loaded: the tile pass (looking again for the absent tiles in reach), the
// 150 x 150 cells, the picture and the alerts.

#include "common/terrain/terrain_worker.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void TerrainRun(benchmark::State& bench, std::int32_t rangeNm, bool rose)
{
    terrain::TerrainWorkerState state;
    terrain::TEGPWS f;
    f.Lat = 44.9L; // over the sample's hills, 400 NM reaching past its edges
    f.Lon = 5.9L;
    f.Alt = 4000;
    f.Gs = 240;
    f.Vs = -1000;
    f.RangeNm = rangeNm;
    f.RoseMode = rose;
    f.AptLat = 45.36L;
    f.AptLon = 5.33L;
    f.AppFolder = (std::filesystem::path(A320_SOURCE_DIR) / "data/sample" / "").string();
    terrain::ExecuteTerrainRun(f, state); // loads the tiles
    for (auto _ : bench) {
        const terrain::TerrainPicture p = terrain::ExecuteTerrainRun(f, state);
        benchmark::DoNotOptimize(p.TerrainWorkBitmap.data());
    }
}
BENCHMARK_CAPTURE(TerrainRun, rose_40nm, 40, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerrainRun, arc_320nm, 320, false)->Unit(benchmark::kMillisecond);

} // namespace
