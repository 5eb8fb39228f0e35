// The FCU panel reading one frame's "#FCU@" that repeats the last one, as
// 20 frames a second do while nothing moves: read, converted, compared, and
// no repaint asked. "repaints" must stay 0; "allocs" counts heap allocations
// per read.

#include "bench/support/allocation_count.h"
#include "clients/fcu/fcu_display.h"

#include <benchmark/benchmark.h>

namespace {

void UnchangedFcuRecord(benchmark::State& state)
{
    const std::string part =
        "#FCU@250@180@12000@-----@0@-1@-1@0@-1@-1@-1@0@0@3@40@1013@1@-1@0@1@1@0@fin#";
    fcu::FcuDisplay display;
    fcu::FcuReader reader(display);
    reader.readPart(part);
    const long before = benchsupport::allocationCount();
    long reads = 0, repaints = 0;
    for (auto _ : state) {
        if (reader.readPart(part)) ++repaints;
        benchmark::DoNotOptimize(display.IASlbl.data());
        ++reads;
    }
    state.counters["repaints"] = static_cast<double>(repaints);
    state.counters["allocs"] = benchsupport::allocationsPer(before, reads);
}
BENCHMARK(UnchangedFcuRecord);

} // namespace
