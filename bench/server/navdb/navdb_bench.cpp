#include <benchmark/benchmark.h>

#include <filesystem>

#include "server/navdb/navdata_index.h"
#include "world_navdata.h"

namespace fs = std::filesystem;

namespace {

struct World {
    fs::path folder = fs::temp_directory_path() / "a320-navdb-bench";
    navdb::bench::WorldNavdata idents = navdb::bench::writeWorldNavdata(folder);
};

const World& world()
{
    static const World w;
    return w;
}

// Reading and indexing both files, as the first lookup after a change does.
void BM_NavdataLoad(benchmark::State& state)
{
    const World& w = world();
    for (auto _ : state) {
        navdb::NavdataIndex db(w.folder);
        benchmark::DoNotOptimize(db.navaidLines(w.idents.navaidIdents.front()));
        benchmark::DoNotOptimize(db.fixLines(w.idents.fixIdents.front()));
    }
}
BENCHMARK(BM_NavdataLoad)->Unit(benchmark::kMillisecond);

void BM_NavdataIndexLookup(benchmark::State& state)
{
    const World& w = world();
    navdb::NavdataIndex db(w.folder);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& ident = w.idents.fixIdents[i++ % w.idents.fixIdents.size()];
        benchmark::DoNotOptimize(db.navaidLines(ident));
        benchmark::DoNotOptimize(db.fixLines(ident));
    }
}
BENCHMARK(BM_NavdataIndexLookup)->Unit(benchmark::kMicrosecond);

} // namespace
