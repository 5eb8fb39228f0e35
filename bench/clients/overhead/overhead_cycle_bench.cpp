// 55 ms of the overhead panel's systems cycle in cruise, with the fuel and
// hydraulic pumps on: one tick (the read batch, the electrical, fuel, air,
// pressure, brake, start and hydraulic steps, the engine feed written and the
// five records built) and the model timers' events due in that time. The
// budget is the 55 ms period; "allocs" counts heap allocations per tick once
// the cycle has run once. On the in-process link its call log copies the
// bytes of each write; on the shared space the tick itself allocates nothing.
// The last case runs the whole program with both overhead windows shown
// offscreen: each tick one push-button changes its frame, and the event loop
// repaints what changed.

#include "bench/support/allocation_count.h"
#include "bench/support/scratch_space.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/overhead_program.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace overhead;

void setCruise(simlink::Link& link)
{
    using simlink::writeNow;
    writeNow<std::int16_t>(link, kEng1CombustionOffset, 1);
    writeNow<std::int16_t>(link, kEng2CombustionOffset, 1);
    writeNow<std::int32_t>(link, kGen1Offset, 1);
    writeNow<std::int32_t>(link, kGen2Offset, 1);
    writeNow<std::uint32_t>(link, kIasOffset, 270 * 128);
    writeNow<std::uint16_t>(link, kFuelWeightOffset, 1715);
    writeNow<std::uint32_t>(link, kLeftMainLevelOffset, 6900640);
    writeNow<std::uint32_t>(link, kLeftMainCapOffset, 1800);
    writeNow<std::uint32_t>(link, kRightMainLevelOffset, 6900640);
    writeNow<std::uint32_t>(link, kRightMainCapOffset, 1800);
    writeNow<double>(link, kAmbientPressureOffset, 497.9);
}

void runTicks(benchmark::State& state, simlink::Link& link)
{
    setCruise(link);
    timing::ManualClock clock;
    OverheadState s = overheadStartState(clock.tickCount());
    s.LtkPump1Sw = s.LtkPump2Sw = s.RtkPump1Sw = s.RtkPump2Sw = true;
    s.Eng1PumpSw = s.Eng2PumpSw = true;
    s.GreenPsi = s.YellowPsi = s.BluePsi = 3000;
    s.YellowAccuPsi = 3000;
    s.Pack1On = s.Pack2On = s.Eng1BleedOn = s.Eng2BleedOn = true;
    std::size_t sentBytes = 0;
    SystemsCycle cycle(clock, s, link, [&](std::string_view text) {
        sentBytes += text.size();
        return true;
    });
    cycle.tick();
    const long before = benchsupport::allocationCount();
    long ticks = 0;
    for (auto _ : state) {
        clock.advance(std::chrono::milliseconds(kSystemsCycleMs));
        ++ticks;
        if (auto* memory = dynamic_cast<simlink::MemoryLink*>(&link)) memory->clearCalls();
    }
    benchmark::DoNotOptimize(sentBytes);
    state.counters["allocs"] = benchsupport::allocationsPer(before, ticks);
}

void OneTickOnMemoryLink(benchmark::State& state)
{
    simlink::MemoryLink link;
    link.open();
    runTicks(state, link);
}
BENCHMARK(OneTickOnMemoryLink);

void OneTickOnSharedSpace(benchmark::State& state)
{
    benchsupport::withScratchSpace(state, "overhead",
                                   [&](simlink::SharedSpace& link) { runTicks(state, link); });
}
BENCHMARK(OneTickOnSharedSpace);

void OneTickWithBothWindowsShown(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "overhead_cycle_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    QTemporaryDir home;
    simlink::MemoryLink link;
    link.open();
    setCruise(link);
    timing::ManualClock clock;
    OverheadProgram program(clock, link, home.path().toStdString(), "overhead-panel");
    program.lowerWindow().show();
    program.upperWindow().show();
    program.cycle().tick();
    QApplication::processEvents();
    for (auto _ : state) {
        program.state().GalleyOn = !program.state().GalleyOn;
        clock.advance(std::chrono::milliseconds(kSystemsCycleMs));
        QApplication::processEvents();
        link.clearCalls();
    }
}
BENCHMARK(OneTickWithBothWindowsShown);

} // namespace
