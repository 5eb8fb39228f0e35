// The airport list of a navdata folder of world size: 2,000 airports with
// procedure files, airports.dat with 30,000 airports and wpNavAPT.txt with
// about 36,000 runway lines. Goal: one build in at most 1 s.

#include "bench/support/scratch_folder.h"
#include "tools/procedures/model/airport_list.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int WorldAirports = 30000;
// The first 12,000 airports by index get two or four runway lines, three on average, which makes
// the 36,000 or so.
constexpr int AirportsWithRunways = 12000;
constexpr int AirportsWithProcedures = 2000;

// Writes i as a four-digit number in base 26 with A as zero, last letter lowest: 3 gives "AAAD",
// 29 gives "AABD". Codes stay distinct below 26^4 = 456,976.
std::string code(int i)
{
    std::string s(4, 'A');
    for (int k = 3; k >= 0; --k, i /= 26)
        s[static_cast<std::size_t>(k)] = static_cast<char>('A' + i % 26);
    return s;
}

// Sign or blank, whole degrees of `degreeDigits` digits, ".", six decimals.
std::string coordinate(double v, int degreeDigits)
{
    // Rounding comes before the split into degrees and fraction, so a carry reaches the degrees.
    const long millionths = std::lround(std::abs(v) * 1000000);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%0*ld.%06ld", v < 0 ? '-' : ' ', degreeDigits,
                  millionths / 1000000, millionths % 1000000);
    return buf;
}

// Fills an existing folder. The streams close on return, before the caller starts its first build.
void writeWorld(const fs::path& folder)
{
    std::mt19937 rng(2005);
    std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180);
    std::uniform_int_distribution<int> runwayPairs(1, 2);

    std::ofstream airports(folder / "airports.dat", std::ios::binary);
    std::ofstream runways(folder / "wpNavAPT.txt", std::ios::binary);
    airports << "; generated world airports\r\n";
    runways << "; generated world runways\r\n";
    for (int i = 0; i < WorldAirports; ++i) {
        // The largest argument is 29999 * 7 + 3 = 209,996, so no two airports share a code, and
        // airports.dat comes out in ascending order with gaps between the codes.
        const std::string icao = code(i * 7 + 3);
        const double la = lat(rng), lo = lon(rng);
        char line[64];
        std::snprintf(line, sizeof line, "%s%10.6f%11.6f\r\n", icao.c_str(), la, lo);
        airports << line;
        if (i >= AirportsWithRunways) continue;
        std::string name = "AIRPORT " + std::to_string(i);
        name.resize(24, ' ');
        const int pairs = runwayPairs(rng);
        for (int r = 0; r < pairs * 2; ++r) {
            // The first pair points to 90 and 270, the second to 140 and 320.
            const int heading = (r / 2 * 50 + 90 + (r % 2) * 180) % 360;
            char ident[8], rest[48];
            std::snprintf(ident, sizeof ident, "%02d ", (heading + 5) / 10 % 36 + 1);
            std::snprintf(rest, sizeof rest, "%05d%03d", 6000 + 37 * r, heading);
            // The even end of each pair gets a frequency and its own heading as the course, such
            // as "110.30090"; the odd end gets "000.00000".
            const bool ils = r % 2 == 0;
            char tail[32];
            std::snprintf(tail, sizeof tail, "%s%03d%05d", ils ? "110.30" : "000.00",
                          ils ? heading : 0, 100 + i % 900);
            runways << name << icao << ident << rest << coordinate(la + r * 0.001, 2)
                    << coordinate(lo + r * 0.001, 3) << tail << "\r\n";
        }
    }
    // Procedure files for airports spread over the list, some with runways.
    for (int i = 0; i < AirportsWithProcedures; ++i) {
        // Must use the same code formula as the loop above to hit listed airports. The indexes 0,
        // 13, ... 25987 are distinct; the 924 below 12,000 have runways, the other 1,076 have
        // none.
        const std::string icao = code((i * 13 % WorldAirports) * 7 + 3);
        // Opening the temporary stream creates an empty file, and its destructor closes it at
        // once.
        for (const char* suffix : {".SID.txt", ".STAR.txt", ".APPR.txt"})
            std::ofstream(folder / (icao + suffix), std::ios::binary);
    }
}

void BuildAirportList(benchmark::State& state)
{
    // Has to outlive the timing loop, since `folder` refers into it and its destructor deletes the
    // files. Writing the world happens before the loop and is not timed.
    const benchsupport::ScratchFolder scratch{"procedures-airports"};
    const fs::path& folder = scratch.path();
    writeWorld(folder);
    std::size_t listed = 0, runways = 0;
    for (auto _ : state) {
        const auto build = procedures::BuildAirportList(folder);
        if (!build.messages.empty()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(build.messages.front().c_str());
            break;
        }
        listed = build.Airports.size();
        // Restarted for each build, so the counter shows the runways of one list rather than a
        // total over the iterations.
        runways = 0;
        for (const auto& a : build.Airports)
            runways += a.Runways.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["airports"] = static_cast<double>(listed);
    state.counters["runways"] = static_cast<double>(runways);
}
BENCHMARK(BuildAirportList)->Unit(benchmark::kMillisecond);

} // namespace
