// The map run's searches over a world-size navigation database, once
// indexed: the fixes around the aircraft (the largest file, every run while
// WPT is selected), the nearest airport (the slow run), and 96 used traffic
// slots classified.

#include "bench/server/navdb/world_navdata.h"
#include "common/geo/geodesy.h"
#include "common/nd/map_run.h"
#include "common/nd/nearby_symbols.h"
#include "server/ndmap/map_worker.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// Holds the generated folder and the files opened from it for the benchmarks that search them. The
// process id in the folder name keeps programs running at the same time apart.
struct World
{
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("a320-nearby-bench-" + std::to_string(getpid()));
    nd::MapNavFiles files;

    // The order matters: the airways need the fix idents just written, and the database is opened
    // on a finished folder. The database is local, so `files` has to stay usable after it is gone.
    World()
    {
        std::filesystem::create_directories(folder);
        const auto written = navdb::bench::writeWorldNavdata(folder);
        navdb::bench::writeWorldAirports(folder, written.fixIdents);
        navdb::Database database(folder);
        files = ndmap::mapNavFiles(database);
    }
    ~World() { std::filesystem::remove_all(folder); }
};

World& world()
{
    // Built on the first call and removed at program exit. The benchmarks call this ahead of their
    // timing loops, so generating and indexing stay out of the measured time, and a run filtered
    // down to the traffic benchmark never pays for them.
    static World w;
    return w;
}

void NearbyFixes(benchmark::State& state)
{
    const nd::MapNavFiles& files = world().files;
    std::vector<nd::TlistNavaids> list;
    for (auto _ : state) {
        nd::LoadNearbyFixes(files.fixes.get(), 45, 6, list);
        // Keeps the compiler from dropping a search whose result nothing else in the loop reads.
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["fixes"] = static_cast<double>(files.fixes->placedLines().size());
    // Size of the list after the last search, not a sum over the iterations.
    state.counters["kept"] = static_cast<double>(list.size());
}
BENCHMARK(NearbyFixes)->Unit(benchmark::kMillisecond);

void NearbyVors(benchmark::State& state)
{
    const nd::MapNavFiles& files = world().files;
    std::vector<nd::TlistNavaids> list;
    for (auto _ : state) {
        nd::LoadNearbyVors(files.navaids.get(), 45, 6, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["kept"] = static_cast<double>(list.size());
}
BENCHMARK(NearbyVors)->Unit(benchmark::kMillisecond);

void NearestAirport(benchmark::State& state)
{
    const nd::MapNavFiles& files = world().files;
    for (auto _ : state)
        benchmark::DoNotOptimize(nd::FindNearestAirport(files.airports.get(), 45, 6));
    state.counters["airports"] = static_cast<double>(files.airports->placedLines().size());
}
BENCHMARK(NearestAirport)->Unit(benchmark::kMillisecond);

void ClassifyAllTraffic(benchmark::State& state)
{
    nd::MapWorkerState s;
    nd::MapRun run{{}, s};
    s.MapAircraftLat = 45;
    s.MapAircraftLon = 6;
    run.fields.NdMode = 3;
    run.fields.Range = 40;
    run.fields.Gs = 250;
    run.fields.TrafficShown = true;
    run.live.AltitudeHundreds = 300;
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        // Lays the slots out in a spiral around the aircraft: with 96 slots the bearing runs from
        // 0 to 356.25 and the distance from 1 to 29.5, below the range of 40 set above.
        const geo::TLatLon p = geo::SafeDestinationPoint(45, 6, i * 3.75L, 1 + i * 0.3L, 0);
        run.live.TrafficUsed[i] = true;
        s.MapTrafficLat[i] = p.lat;
        s.MapTrafficLon[i] = p.lon;
        // Seven levels from 29100 to 30900 in steps of 300, around the aircraft's own 300
        // hundreds; slot 3 is level with it.
        s.MapTrafficAlt[i] = 30000 + (i % 7) * 300.0L - 900;
        s.MapTrafficHeading[i] = (i * 37) % 360;
        s.MapTrafficGs[i] = 200 + i;
    }
    for (auto _ : state) {
        // Clearing first lets each iteration classify without the advisories left by the one
        // before; its cost is part of the measured time.
        nd::clearTrafficAdvisories(run);
        nd::classifyTraffic(run);
        benchmark::DoNotOptimize(s.MapTrafficClass.data());
    }
}
BENCHMARK(ClassifyAllTraffic)->Unit(benchmark::kMillisecond);

} // namespace
