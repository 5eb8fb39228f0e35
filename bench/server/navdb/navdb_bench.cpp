#include "bench/support/scratch_folder.h"
#include "server/navdb/ident_lookup.h"
#include "world_navdata.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct World
{
    benchsupport::ScratchFolder scratch{"navdb"};
    fs::path folder = scratch.path();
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
        benchmark::DoNotOptimize(db.navaidMatches(w.idents.navaidIdents.front()));
        benchmark::DoNotOptimize(db.fixMatches(w.idents.fixIdents.front()));
    }
}
BENCHMARK(BM_NavdataLoad)->Unit(benchmark::kMillisecond);

// One MCDU ident entry: alternately a navaid ident (often shared by several
// navaids) and a fix ident, among a few pilot waypoints. Arg 0: the files are
// looked at on every call (an index on its own); arg 1: as in the running
// server, where they are looked at once per pass and many lookups share it.
void BM_LookupIdent(benchmark::State& state)
{
    const World& w = world();
    navdb::NavdataIndex db(w.folder);
    if (state.range(0)) db.newPass();
    std::vector<plan::TFPLN> pilot(20);
    for (std::size_t i = 0; i < pilot.size(); ++i)
        pilot[i].Ident = "LL" + std::to_string(i + 10);
    // Both files indexed before timing: the first lookup reads them.
    navdb::LookupIdent(db, w.idents.navaidIdents.front(), 45, 5, pilot);
    navdb::LookupIdent(db, w.idents.fixIdents.front(), 45, 5, pilot);
    std::size_t i = 0, matches = 0;
    for (auto _ : state) {
        const auto& idents = i % 2 ? w.idents.fixIdents : w.idents.navaidIdents;
        const auto found =
            navdb::LookupIdent(db, idents[(i / 2 * 7919) % idents.size()], 45, 5, pilot);
        matches += found.size();
        ++i;
    }
    state.counters["matches"] =
        benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LookupIdent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
