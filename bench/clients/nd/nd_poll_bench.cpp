// One 50 ms tick of the ND client's simulator poll on the in-process link:
// both exchanges and every conversion, in first-officer mode so that the
// EFIS bytes are applied too. "allocs" counts heap allocations per tick once
// the poll has run once.

#include "bench/support/allocation_count.h"
#include "clients/nd/sim_poll.h"
#include "platform/scene/scene.h"
#include "platform/simlink/memory_link.h"

#include <benchmark/benchmark.h>

namespace {

void OnePollTick(benchmark::State& state)
{
    simlink::MemoryLink link;
    link.open();
    const std::uint8_t ident[6] = {'T', 'O', 'U', ' ', ' ', ' '};
    for (std::uint32_t offset : {0x3000u, 0x301Fu, 0x303Eu, 0x02DCu})
        link.setBytes(offset, ident);
    link.set<std::uint16_t>(0x0350, 0x1205);
    link.set<std::uint16_t>(0x0300, 123);
    link.set<std::uint8_t>(0x78EE, 0xC0);
    link.set<std::uint8_t>(0x66CC, 4);

    ndclient::NdClientState values;
    scene::Scene scene;
    ndclient::SimPoll poll(values, true, &scene.root().addChild("VOR1devline"));
    poll.run(link);
    const long before = benchsupport::allocationCount();
    long ticks = 0;
    for (auto _ : state) {
        poll.run(link);
        link.clearCalls(); // the test link's call log would grow without end
        benchmark::DoNotOptimize(values.Nav1FreqText.data());
        ++ticks;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, ticks);
}
BENCHMARK(OnePollTick);

} // namespace
