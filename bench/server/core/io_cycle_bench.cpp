// One 50 ms input/output pass against the shared offset space, lock and all,
// with the aircraft in cruise: panel exchange and panel bridge, the main read
// of every value, conversions and the disconnect writes. The second case has
// a hardware FCU key (the baro unit) waiting on every pass, written by the
// hardware's own link as another process's. The budget is the 50 ms period; the
// pass should take well under 1% of it. "allocs" counts heap allocations per
// pass once the pass has run once (it should stay 0).

#include "bench/support/allocation_count.h"
#include "bench/support/scratch_space.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"
#include "server/core/io_cycle.h"
#include "server/core/panel_bridge.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/radio_offsets.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <unistd.h>

namespace {

void setCruise(simlink::Link& link)
{
    simlink::writeNow<std::int64_t>(link, model::RawLatitudeOffset, 21430864366214256);
    simlink::writeNow<std::int64_t>(link, model::RawLongitudeOffset, 302321638985795456);
    simlink::writeNow<std::int32_t>(link, model::AltitudeOffset, 35000);
    simlink::writeNow<std::int32_t>(link, model::IasOffset, 270 * 128);
    simlink::writeNow<std::uint16_t>(link, model::MachOffset, 15974);
    simlink::writeNow<std::uint32_t>(link, model::TrueHeadingOffset, 1610612736);
    simlink::writeNow<std::uint16_t>(link, model::Nav1BcdOffset, 0x1350);
    simlink::writeNow<std::uint16_t>(link, model::Nav2BcdOffset, 0x1475);
    const std::uint8_t ident[6] = {'M', 'T', 'L', 0, 0, 0};
    link.write(model::Nav1IdentOffset, 6, ident);
    link.process();
    simlink::writeNow<double>(link, model::N1LeftOffset, 85.0);
    simlink::writeNow<std::int32_t>(link, model::AthrArmOffset, 1);
    simlink::writeNow<std::int32_t>(link, model::FlapControlOffset, 0);
    // The panel switches where the FCU window starts: NAV, 10 NM, WPT.
    simlink::writeNow<std::uint8_t>(link, model::NdModeOffset, 2);
    simlink::writeNow<std::uint8_t>(link, model::EfisFilterOffset, 2);
    simlink::writeNow<std::uint8_t>(link, model::NavSelectorOffset, 0xC0);
}

constexpr std::uint8_t kBaroUnitKey = 16;

void ioPass(benchmark::State& state, bool keyEveryPass)
{
    benchsupport::withScratchSpace(state, "io", [&](simlink::SharedSpace& link) {
        setCruise(link);
        timing::ManualClock clock;
        model::Fmgs fmgs;
        fmgs.core.SlatsPositions = {0, 18, 18, 22, 22, 27};
        fmgs.core.FlapsPositions = {0, 0, 10, 15, 20, 35};
        core::IoCycle cycle(fmgs, link, clock);
        cycle::FcuPanel panel(fmgs, link, clock);
        core::KeyPresses keys;
        keys.pressFcuKey = [&panel](cycle::FcuKey key) { panel.pressFcuKey(key); };
        core::PanelBridge bridge(fmgs, panel, keys, [] {});
        bridge.install(cycle.steps());
        simlink::SharedSpace hardware(link.file());
        if (keyEveryPass && !hardware.open()) {
            state.SkipWithError("cannot open the space for the hardware");
            return;
        }
        // The pass before allocations count is one of those counted: with the
        // hardware's key, written by its link.
        if (keyEveryPass)
            simlink::writeNow<std::uint8_t>(hardware, model::FcuKeyOffset, kBaroUnitKey);
        cycle.pass();
        const long before = benchsupport::allocationCount();
        long passes = 0;
        for (auto _ : state) {
            if (keyEveryPass)
                simlink::writeNow<std::uint8_t>(hardware, model::FcuKeyOffset, kBaroUnitKey);
            clock.advance(std::chrono::milliseconds(50));
            cycle.pass();
            benchmark::DoNotOptimize(fmgs.core.Ias);
            ++passes;
        }
        state.counters["allocs"] = benchsupport::allocationsPer(before, passes);
    });
}

void IoPassInCruise(benchmark::State& state)
{
    ioPass(state, false);
}
BENCHMARK(IoPassInCruise);

void IoPassWithAHardwareKey(benchmark::State& state)
{
    ioPass(state, true);
}
BENCHMARK(IoPassWithAHardwareKey);

} // namespace
