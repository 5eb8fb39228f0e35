// One PFD simulator batch on the in-memory link: the 44 reads in one
// exchange and every conversion, with the ILS texts set. The values are
// those of the cruise scenario's NAV1 and attitude. "allocs" counts heap
// allocations per batch.

#include "bench/support/allocation_count.h"
#include "clients/pfd/pfd_sim_inputs.h"
#include "platform/scene/scene.h"
#include "platform/simlink/memory_link.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

void CruiseBatch(benchmark::State& state)
{
    simlink::MemoryLink sim;
    sim.open();
    sim.set<std::int32_t>(0x3324, 35000);
    sim.set<std::int32_t>(0x02BC, 270 * 128);
    sim.set<std::uint32_t>(0x0580, 1610612736);
    sim.set<std::int16_t>(0x02A0, 18);
    sim.set<double>(0x2F70, -2.5);
    sim.set<std::uint16_t>(0x0350, 0x1350);
    const std::uint8_t ident[] = {'M', 'T', 'L', 0, 0, 0};
    sim.setBytes(0x3000, ident);
    sim.set<std::uint8_t>(0x0C4D, 0x01);
    sim.set<std::uint8_t>(0x66CD, 0x93);
    sim.set<std::uint8_t>(0x66CE, 193);

    scene::Scene sc;
    pfd::PfdSimValues values;
    pfd::PfdFrameValues frame;
    pfd::PfdSimInputs inputs(values, frame, state.range(0) != 0,
                             {&sc.root().addChild<scene::Text>("ILSID"),
                              &sc.root().addChild<scene::Text>("ILSfreq"),
                              &sc.root().addChild<scene::Text>("ILSDME")});
    inputs.run(sim); // the texts take their first contents
    const long before = benchsupport::allocationCount();
    long batches = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs.run(sim));
        benchmark::DoNotOptimize(values.Altitude);
        ++batches;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, batches);
}
BENCHMARK(CruiseBatch)->ArgName("firstOfficer")->Arg(0)->Arg(1);

} // namespace
