// One whole ND map run on the real steps, launch to done: a 100-element
// active plan ending in an approach with 10 holds, the WPT filter's fix
// search over the world-size navigation files, 96 used traffic slots, the
// publish into the server's scene. Wall time per run; the goal is 5 ms.
// Argument 0: a usual run; 15: the slow run of every sixteenth launch, which
// adds the nearest airport and the descent profile.

#include "bench/server/navdb/world_navdata.h"
#include "common/geo/geodesy.h"
#include "platform/work/workers.h"
#include "server/ndmap/map_worker.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct World
{
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("a320-map-run-bench-" + std::to_string(getpid()));
    std::unique_ptr<navdb::Database> database;

    World()
    {
        std::filesystem::create_directories(folder);
        const auto written = navdb::bench::writeWorldNavdata(folder);
        navdb::bench::writeWorldAirports(folder, written.fixIdents);
        database = std::make_unique<navdb::Database>(folder);
        ndmap::mapNavFiles(*database); // the caches indexed once, as in a running server
    }
    ~World() { std::filesystem::remove_all(folder); }
};

void fill(model::Fmgs& fmgs)
{
    fpln::State& f = fmgs.fpln;
    auto& p = f.ActiveFpln;
    p.resize(100);
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i].Ident = "WP" + std::to_string(i);
        // A zigzag south from the aircraft, so that every point turns.
        p[i].Lat = 45 - static_cast<long double>(i) * 0.05L;
        p[i].Lon = 6 + static_cast<long double>(i % 2) * 0.04L;
        p[i].AltCstr = i % 7 == 0 ? 4000 + 100 * static_cast<std::int32_t>(100 - i) : 0;
        p[i].AltCstrKind = i % 7 == 0 ? "MAX" : "";
        p[i].StarPoint = i >= 60 && i < 90;
        p[i].ApprPoint = i >= 90;
    }
    p.back().RunwayPoint = true;
    for (int h = 0; h < 10; ++h) {
        const std::size_t fix = 5 + static_cast<std::size_t>(h) * 8;
        p[fix].HoldEntry = true;
        plan::THold hold;
        hold.FixLat = p[fix].Lat;
        hold.FixLon = p[fix].Lon;
        hold.FixIdent = p[fix].Ident;
        hold.InboundCourse = 20 * h;
        hold.Turn = h % 2 ? "L" : "R";
        hold.LegIsTime = true;
        hold.LegTime = 1;
        hold.PlanIndex = static_cast<std::int32_t>(fix);
        f.ActiveHolds.push_back(hold);
    }
    f.ActiveFplnCursor.toIndex = 1;
    f.ActiveInitA.CruiseFl = 350;
    f.ActiveToAirport.lat = p.back().Lat;
    f.ActiveToAirport.lon = p.back().Lon;

    cycle::State& c = fmgs.cycle;
    c.NdMode = 3;
    c.NdRange = 40;
    c.EfisFilter = 1; // WPT
    c.AircraftLat = 45.1L;
    c.AircraftLon = 6;
    c.AltitudeHundreds = 350;
    c.NdOptionFlags = {true, true, false, true, false, false, false, false};
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        const geo::TLatLon t =
            geo::SafeDestinationPoint(45.1L, 6, static_cast<long double>(i) * 3.75L,
                                      1 + static_cast<long double>(i) * 0.3L, 0);
        c.TrafficUsed[i] = true;
        c.TrafficLat[i] = t.lat;
        c.TrafficLon[i] = t.lon;
        c.TrafficAlt[i] = 35000 + static_cast<long double>(i % 7) * 300 - 900;
        c.TrafficHeading[i] = static_cast<long double>((i * 37) % 360);
        c.TrafficGs[i] = 200 + static_cast<long double>(i);
    }
    core::State& s = fmgs.core;
    s.GroundSpeed = 450;
    s.Heading = 180;
    s.MagVar = 1;
    s.Altitude = 35000;
}

void WholeMapRun(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "map_run_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    static World world;

    model::Fmgs fmgs;
    fill(fmgs);
    work::Workers workers;
    ndmap::MapWorker worker(fmgs, workers, world.folder);
    worker.useDatabase(*world.database);
    fmgs.ndmap.MapRunCounter = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        worker.launch();
        // The window thread takes the run's synchronised calls; between them
        // it leaves the core to the run, as the server's idle event loop does.
        while (!fmgs.ndmap.MapThreadDone) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
    state.counters["fixes_shown"] = static_cast<double>(fmgs.ndmap.Publish.FixSymbols.size());
    state.counters["leg0_course"] = static_cast<double>(fmgs.fpln.ActiveFpln[0].LegCourse);
    workers.stopAll();
}
BENCHMARK(WholeMapRun)->ArgName("run")->Arg(0)->Arg(nd::SlowRun)->Unit(benchmark::kMillisecond);

} // namespace
