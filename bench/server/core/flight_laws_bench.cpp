// One input/output pass with every law and the thrust levers plugged in, on
// the shared offset space: autopilot 1 climbing in CL with the autothrust
// active (heading select, speed on elevator, N1 hold), then manual flight with
// the lever in the manual range (pitch, roll, yaw, the N1 lever law). Each law
// is one or two closed-form steps; "allocs" counts heap allocations per pass
// once the pass has run once (it should stay 0).

#include "bench/support/allocation_count.h"
#include "bench/support/scratch_space.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"
#include "server/core/autopilot_laws.h"
#include "server/core/io_cycle.h"
#include "server/core/manual_laws.h"
#include "server/core/thrust_levers.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/fma_modes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <unistd.h>

namespace {

void setClimb(simlink::Link& link, std::int16_t throttleAxis)
{
    simlink::writeNow<std::int32_t>(link, model::AltitudeOffset, 12000);
    simlink::writeNow<std::int32_t>(link, model::IasOffset, 280 * 128);
    simlink::writeNow<std::int32_t>(link, model::TrueAirspeedOffset, 320 * 128);
    simlink::writeNow<std::uint32_t>(link, model::TrueHeadingOffset, 1073741824);
    simlink::writeNow<std::int32_t>(link, model::RadioAltitudeOffset, 3600 * 65536);
    simlink::writeNow<double>(link, model::PitchAttitudeOffset, -8.0);
    simlink::writeNow<double>(link, model::BankAngleOffset, 12.0);
    simlink::writeNow<double>(link, model::N1LeftOffset, 85.0);
    simlink::writeNow<std::int32_t>(link, model::AthrArmOffset, 1);
    simlink::writeNow<std::uint16_t>(link, model::ApSpeedOffset, 250);
    simlink::writeNow<std::int16_t>(link, model::ThrottleAxisOffset, throttleAxis);
    simlink::writeNow<std::int16_t>(link, model::ElevatorAxisOffset, 1200);
    simlink::writeNow<std::int16_t>(link, model::AileronAxisOffset, -800);
}

void PassWithLaws(benchmark::State& state, bool autopilot)
{
    benchsupport::withScratchSpace(state, "laws", [&](simlink::SharedSpace& link) {
        setClimb(link, autopilot ? 6000 : 0);
        timing::ManualClock clock;
        model::Fmgs fmgs;
        core::State& s = fmgs.core;
        s.CurrentThrottleCalibration = {-16000, -8000, -7000, -4000, 4000, 9000, 14000, 16383};
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Cl)].N1 = 89;
        cycle::State& c = fmgs.cycle;
        c.Ap1Engaged = autopilot;
        c.FmaLateralActive = cycle::mode::Hdg;
        c.FmaVerticalActive = cycle::mode::Clb;
        c.HdgVsMode = true;
        c.HeadingTarget = 120;
        c.SpdSelected = true;
        c.SpeedTarget = 250;
        c.SpeedUpperLimit = 340;
        c.SpeedLowerLimit = 180;
        core::IoCycle cycle(fmgs, link, clock);
        cycle.pass();
        const long before = benchsupport::allocationCount();
        long passes = 0;
        for (auto _ : state) {
            clock.advance(std::chrono::milliseconds(50));
            cycle.pass();
            benchmark::DoNotOptimize(s.PitchTarget);
            ++passes;
        }
        state.counters["allocs"] = benchsupport::allocationsPer(before, passes);
    });
}
BENCHMARK_CAPTURE(PassWithLaws, autopilot_climb, true);
BENCHMARK_CAPTURE(PassWithLaws, manual_flight, false);

} // namespace
