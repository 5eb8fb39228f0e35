// The engine and thrust half of one 50 ms E/WD display cycle against the
// shared offset space, lock and all, with the aircraft in cruise and the
// autothrust active in climb (arcs and markers drawn every cycle). The budget
// is the 50 ms period; "allocs" counts heap allocations per cycle once the
// cycle has run once.

#include "bench/support/allocation_count.h"
#include "bench/support/scratch_space.h"
#include "clients/ewd/display_cycle.h"
#include "platform/simlink/exchange.h"

#include <benchmark/benchmark.h>

namespace {

void setCruise(simlink::Link& link)
{
    using simlink::writeNow;
    for (std::uint32_t base : {0x2000u, 0x2100u}) {
        writeNow<double>(link, base + 0x10, 85.3);
        writeNow<double>(link, base + 0x18, 92.1);
        writeNow<double>(link, base + 0x30, 1.35);
    }
    writeNow<double>(link, 0x0918, 2646);
    writeNow<double>(link, 0x09B0, 2650);
    writeNow<std::uint16_t>(link, 0x08BE, 11812);
    writeNow<std::uint16_t>(link, 0x0956, 11800);
    writeNow<std::int32_t>(link, 0x126C, 26455);
    writeNow<std::int32_t>(link, 0x02BC, 270 * 128);
    writeNow<std::int16_t>(link, 0x332E, 8000);
}

void EngineHalfOfOneCycle(benchmark::State& state)
{
    benchsupport::withScratchSpace(state, "ewd", [&](simlink::SharedSpace& link) {
        setCruise(link);
        scene::Scene scene;
        ewd::EwdPicture picture = ewd::buildEwdPicture(scene.root());
        ewd::applyEngineLayout(picture, ewd::EngineLayout::N1);
        ewd::EwdState ewdState;
        ewdState.ThrottleCalibration = {-16384, -9000, -7000, -4000, 6000, 10000, 14000, 16383};
        ewdState.ThrustLimits = {98.5L, 1.53L, 95.0L, 1.49L, 89.5L, 1.42L, 104, 1.60L};
        ewdState.AthrArmed = true;
        ewdState.VerticalMode = "CLB";
        ewdState.DisplayPowered = true;
        ewd::DisplayCycle cycle(ewdState, picture, link);
        cycle.run();
        const long before = benchsupport::allocationCount();
        long cycles = 0;
        for (auto _ : state) {
            cycle.run();
            benchmark::DoNotOptimize(picture.n1[0].value->text.data());
            ++cycles;
        }
        state.counters["allocs"] = benchsupport::allocationsPer(before, cycles);
    });
}
BENCHMARK(EngineHalfOfOneCycle);

} // namespace
