// nd-display's workers, one run each on the calling thread: the map run over
// a received 100-element plan with 10 holds and the WPT filter over a
// world-size fix file; the map run of an aircraft parked among the sample
// fixes, nothing changed since the last run; the terrain run in ARC over the
// sample terrain, its tiles loaded by a first run.

#include "bench/server/navdb/world_navdata.h"
#include "clients/nd/nd_client_scene.h"
#include "clients/nd/nd_map_thread.h"
#include "clients/nd/nd_terrain_thread.h"
#include "common/nd/nd_publish.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::vector<plan::TFPLN> receivedPlan(int count)
{
    std::vector<plan::TFPLN> p(count);
    for (int i = 0; i < count; ++i) {
        p[i].Ident = "WP" + std::to_string(i);
        p[i].Lat = 45 + i * 0.1L;
        p[i].Lon = 5 + (i % 2) * 0.3L;
        p[i].LegCourse = 20;
        p[i].LegDistance = 7;
    }
    plan::ComputedBlock& c = p[0].computed;
    c.levelOff = {20, 45.3L, 5.1L};
    c.topOfDescent = {120, 48, 5.1L, 30};
    c.decel = {53, 5.1L, true, 80};
    return p;
}

std::vector<plan::THold> holdsOn(const std::vector<plan::TFPLN>& plan, int count)
{
    std::vector<plan::THold> h(count);
    for (int i = 0; i < count; ++i) {
        const plan::TFPLN& fix = plan[i * 10 + 5];
        h[i].FixIdent = fix.Ident;
        h[i].FixLat = fix.Lat;
        h[i].FixLon = fix.Lon;
        h[i].Turn = "R";
        h[i].InboundCourse = 90;
        h[i].LegIsTime = true;
        h[i].LegTime = 1;
    }
    return h;
}

struct World
{
    std::filesystem::path home = std::filesystem::temp_directory_path() /
                                 ("a320-nd-workers-bench-" + std::to_string(getpid()));
    World()
    {
        std::filesystem::create_directories(home / "navdata");
        const auto written = navdb::bench::writeWorldNavdata(home / "navdata");
        navdb::bench::writeWorldAirports(home / "navdata", written.fixIdents);
    }
    ~World() { std::filesystem::remove_all(home); }
};

// One map run over `s` and the files of `home` per iteration, into one store
// carried from run to run as the program's is.
void runMapSteps(benchmark::State& bench, ndclient::NdClientState& live,
                 const std::filesystem::path& home)
{
    ndclient::NdClientScene scene;
    ndclient::NdNavFiles files(home / "navdata");
    nd::NdPublishObjects objects = nd::bindPublishObjects(scene.GLDummyCube2);
    nd::MapWorkerState store;
    const nd::MapSteps steps = nd::mapRunSteps(
        [&](nd::MapRun& run) { ndclient::takeMapSnapshot(live, run); },
        [&](nd::MapRun& run) { ndclient::publishMapThread(live, objects, scene.pools, run); },
        nd::ClientMapRun);
    const std::string appFolder = (home / "").string();
    for (auto _ : bench) {
        nd::MapRun run{ndclient::mapThreadFields(live, 1, appFolder), store};
        run.options = nd::ClientMapRun;
        run.files = files.snapshot();
        for (const nd::MapStep& step : steps)
            step.run(run);
        benchmark::DoNotOptimize(store.MapNavaidX.data());
        benchmark::DoNotOptimize(store.MapFplnX.data());
    }
    bench.counters["nearby"] = static_cast<double>(store.NearbyNavaids.size());
}

void ClientMapRun(benchmark::State& bench)
{
    static World world;
    ndclient::NdClientState s;
    s.ActiveFpln = receivedPlan(100);
    s.ActiveHolds = holdsOn(s.ActiveFpln, 10);
    s.AircraftLat = 45.2L;
    s.AircraftLon = 5.1L;
    s.GroundSpeed = 300;
    s.NdMode = 3;
    s.NdRange = 40;
    s.EfisOption = 1; // WPT
    s.FplnAct = 2;
    runMapSteps(bench, s, world.home);
}
BENCHMARK(ClientMapRun)->Unit(benchmark::kMillisecond);

// What a parked ND pays about seven times a second: no plan, the WPT filter
// at the gate of the sample scenario, run after run with nothing changed.
void ParkedClientMapRun(benchmark::State& bench)
{
    ndclient::NdClientState s;
    s.AircraftLat = 49.0097L;
    s.AircraftLon = 2.5479L;
    s.NdMode = 3;
    s.NdRange = 10;
    s.EfisOption = 1; // WPT
    runMapSteps(bench, s, A320_SOURCE_DIR "/data/sample");
}
BENCHMARK(ParkedClientMapRun)->Unit(benchmark::kMicrosecond);

void ClientTerrainRunInArc(benchmark::State& bench)
{
    // The sample terrain's ridge country, ARC 40 NM.
    ndclient::NdClientState s;
    s.AircraftLat = 44.5L;
    s.AircraftLon = 6.5L;
    s.AltitudeFt = 3000;
    s.GroundSpeed = 250;
    s.NdMode = 4;
    s.NdRange = 40;
    s.TerrainOnNd = true;
    const terrain::TEGPWS fields = ndclient::terrainThreadFields(s, A320_SOURCE_DIR "/data/sample");
    terrain::TerrainWorkerState state;
    terrain::ExecuteTerrainRun(fields, state); // loads the tiles
    for (auto _ : bench) {
        const terrain::TerrainPicture picture = terrain::ExecuteTerrainRun(fields, state);
        benchmark::DoNotOptimize(picture.EgpwsWarning);
    }
}
BENCHMARK(ClientTerrainRunInArc)->Unit(benchmark::kMillisecond);

} // namespace
