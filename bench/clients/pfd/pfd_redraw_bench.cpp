// One PFD redraw pass with the steps built so far, on a cruise-like set of
// batch and frame values: the 108 heading labels, 216 heading ticks and 32
// horizon ticks move every pass. The heading turns a little each pass so
// nothing stands still. "allocs" counts heap allocations per pass.

#include "bench/support/allocation_count.h"
#include "clients/pfd/redraw_pass.h"
#include "platform/scene/scene.h"

#include <benchmark/benchmark.h>

namespace {

void CruisePass(benchmark::State& state)
{
    scene::Scene sc;
    pfd::PfdScene pfdScene = pfd::buildPfdScene(sc.root());
    pfd::PfdSimValues sim;
    pfd::PfdFrameValues frame;
    frame.CaptainDisplayPower = true;
    frame.IrsAligned = true;
    frame.FdOn = true;
    frame.HdgVsMode = true;
    frame.Ap1Engaged = true;
    frame.AthrArmed = frame.AthrActive = frame.AthrSpeedMode = true;
    frame.FmaVerticalActive = "ALT";
    frame.FmaLateralActive = "NAV";
    frame.CruiseFlightLevel = 350;
    frame.ApHeadingTarget = 280;
    sim.Altitude = 35000;
    sim.GroundSpeed = 450;
    sim.SideVelocity = 5;
    sim.AttitudePitch = -2.5;
    sim.AttitudeBank = 3;
    sim.DmeDistance = 12.7;
    pfd::RedrawPass pass(pfdScene, frame, sim, false);
    pass.run();

    const long before = benchsupport::allocationCount();
    long passes = 0;
    double heading = 270;
    for (auto _ : state) {
        heading = heading >= 359 ? 0 : heading + 0.1;
        sim.MagneticHeading = heading;
        pass.run();
        benchmark::DoNotOptimize(pfdScene.pools.HeadingScaleTicks.front()->nodes[0].x);
        ++passes;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, passes);
}
BENCHMARK(CruisePass);

} // namespace
