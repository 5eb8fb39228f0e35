// The navaid and fix search on a navdata folder of world size: 12,000
// navaids and 120,000 fixes. Goals: the indexes of both files built in at
// most 1 s (the first search after a change), one search in at most 1 ms
// (every keystroke in a search box).

#include "bench/server/navdb/world_navdata.h"
#include "bench/support/scratch_folder.h"
#include "tools/procedures/model/navaid_search.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct World
{
    benchsupport::ScratchFolder scratch{"procedures-navaid"};
    fs::path folder = scratch.path();
    navdb::bench::WorldNavdata idents = navdb::bench::writeWorldNavdata(folder, 12000, 120000);
};

const World& world()
{
    static const World w;
    return w;
}

void BM_NavaidSearchIndex(benchmark::State& state)
{
    const World& w = world();
    procedures::NavaidList list;
    for (auto _ : state) {
        procedures::NavaidDatabase db(w.folder);
        db.SearchNavaidDatabase(w.idents.fixIdents.front(), 45, 5, list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_NavaidSearchIndex)->Unit(benchmark::kMillisecond);

// Arg 0: a navaid's ident; 1: a fix's; 2: the first two letters of one (a
// keystroke into an empty box, the widest search).
void BM_NavaidSearch(benchmark::State& state)
{
    const World& w = world();
    procedures::NavaidDatabase db(w.folder);
    procedures::NavaidList list;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& idents = state.range(0) == 0 ? w.idents.navaidIdents : w.idents.fixIdents;
        std::string text = idents[(i * 7919) % idents.size()];
        if (state.range(0) == 2) text.resize(2);
        db.SearchNavaidDatabase(text, 45, 5, list);
        hits += list.size();
        ++i;
    }
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavaidSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
