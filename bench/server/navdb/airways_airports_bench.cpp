// Airway expansion and airport reads happen per MCDU key press; both run on
// the window thread against world-size files.

#include "bench/support/scratch_folder.h"
#include "server/navdb/airports.h"
#include "server/navdb/airways.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Generates airway and airport files in a scratch folder and times index lookups against them. The
// struct keeps the names it wrote, so the benchmarks ask for keys that exist, and world() shares
// one instance among them. Two benchmarks make a lookup before their loop to keep file reading out
// of the timing; the last builds a new index per iteration to time just that.
struct World
{
    // Must stay declared before folder, whose initialiser calls scratch.path(): members are
    // initialised in declaration order.
    benchsupport::ScratchFolder scratch{"navdb-airways"};
    fs::path folder = scratch.path();
    std::vector<std::string> airways; // with their first and last fix
    std::vector<std::pair<std::string, std::string>> ends;
    std::vector<std::string> icaos;

    World()
    {
        // The fixed seed gives the same data on every run of a build. All draws share this
        // generator, so adding or moving one changes everything generated after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> lat(-60, 70), lon(-180, 180);
        auto ident = [&](int length) {
            std::string s;
            for (int i = 0; i < length; ++i)
                s += static_cast<char>('A' + rng() % 26);
            return s;
        };
        char buf[128];

        // 12000 airways of 4 to 40 points: about 260000 lines.
        std::ofstream rte(folder / "wpNavRTE.txt", std::ios::binary);
        for (int a = 0; a < 12000; ++a) {
            const std::string name =
                std::string(1, static_cast<char>('A' + a % 26)) + std::to_string(a);
            const int points = 4 + static_cast<int>(rng() % 37);
            std::string first, last;
            for (int p = 0; p < points; ++p) {
                last = ident(5);
                if (p == 0) first = last;
                std::snprintf(buf, sizeof buf, "%s %03d %s %.6f %.6f\r\n", name.c_str(), p + 1,
                              last.c_str(), lat(rng), lon(rng));
                rte << buf;
            }
            airways.push_back(name);
            ends.emplace_back(first, last);
        }

        // 40000 airports with 1 to 4 runways.
        std::ofstream apt(folder / "airports.dat", std::ios::binary);
        std::ofstream rwy(folder / "wpNavAPT.txt", std::ios::binary);
        for (int i = 0; i < 40000; ++i) {
            // Codes can repeat: 40000 draws from 26^4 = 456976 combinations.
            const std::string icao = ident(4);
            const double la = lat(rng), lo = lon(rng);
            // The widths hold the widest values drawn, -60.000000 in 10 characters and -180.000000
            // in 11, so the columns never shift.
            std::snprintf(buf, sizeof buf, "%s%10.6f%11.6f\r\n", icao.c_str(), la, lo);
            apt << buf;
            const int runways = 1 + static_cast<int>(rng() % 4);
            for (int r = 0; r < runways; ++r) {
                // Fixed columns again: r = 1 gives runway 02L, length 09000 and course 010.
                std::snprintf(buf, sizeof buf,
                              "%-24s%s%02dL%05d%03d%3d.%06d%4d.%06d109.50%03d%05d\r\n", "GENERATED",
                              icao.c_str(), r + 1, 9000, r * 10, 45, 123456, 5, 654321, r * 10,
                              100);
                rwy << buf;
            }
            icaos.push_back(icao);
        }
    }
};

const World& world()
{
    // Built on the first call, which each benchmark makes before its loop, so writing the files is
    // not timed.
    static const World w;
    return w;
}

void BM_ExpandAirway(benchmark::State& state)
{
    const World& w = world();
    navdb::AirwayIndex db(w.folder);
    db.points(w.airways.front()); // indexed once, before timing
    std::vector<plan::TFPLN> route;
    std::size_t i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 12000, so every airway is visited once before one repeats, in
        // scattered order: 0, 7919, 3838.
        const std::size_t k = (i++ * 7919) % w.airways.size();
        navdb::ExpandAirway(db, w.airways[k], w.ends[k].first, w.ends[k].second, route);
        benchmark::DoNotOptimize(route.data());
    }
}
BENCHMARK(BM_ExpandAirway)->Unit(benchmark::kMicrosecond);

void BM_LoadFromToAirports(benchmark::State& state)
{
    const World& w = world();
    navdb::AirportIndex db(w.folder);
    model::Tapt from, to;
    navdb::LoadFromToAirports(db, w.icaos[0], w.icaos[1], from, to); // indexed before timing
    std::size_t i = 0;
    for (auto _ : state) {
        navdb::LoadFromToAirports(db, w.icaos[(i * 7919) % w.icaos.size()],
                                  w.icaos[(i * 104729) % w.icaos.size()], from, to);
        ++i;
        benchmark::DoNotOptimize(from.runways.data());
    }
}
BENCHMARK(BM_LoadFromToAirports)->Unit(benchmark::kMicrosecond);

// The first read after a file changed: the airway file read and indexed.
void BM_AirwayFileIndexed(benchmark::State& state)
{
    const World& w = world();
    for (auto _ : state) {
        // Built inside the loop because an index kept from the previous iteration would already be
        // filled; its destruction is timed too.
        navdb::AirwayIndex db(w.folder);
        benchmark::DoNotOptimize(db.points(w.airways.front()));
    }
}
BENCHMARK(BM_AirwayFileIndexed)->Unit(benchmark::kMillisecond);

} // namespace
