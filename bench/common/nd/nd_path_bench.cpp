// The map run's plan drawing on its own thread for one 200-element active
// plan with 10 holds: the racetracks, the turn arcs, and the descent profile
// that every sixteenth run adds (quadratic in the plan length through the
// remaining distances of the deceleration search).

#include "common/nd/descent_profile.h"
#include "common/nd/hold_racetracks.h"
#include "common/nd/turn_arcs.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Times three plan drawing steps, each called directly on a synthetic plan. stateOf builds the
// plan and its holds, fieldsOf supplies the matching run inputs, and each benchmark joins the two
// in a MapRun before its loop, so setup is not timed. The drawing calls leave their results in the
// state the run was given, which is where the benchmarks read them back.
constexpr int PlanLength = 200;
constexpr int HoldCount = 10;

nd::MapWorkerState stateOf()
{
    nd::MapWorkerState s;
    s.MapAircraftLat = 44.9L;
    s.MapAircraftLon = 5;
    auto& p = s.MapActivePlan;
    p.resize(PlanLength);
    for (int i = 0; i < PlanLength; ++i) {
        p[i].Ident = "WP" + std::to_string(i);
        // A zigzag north, so that every point turns.
        p[i].Lat = 45 + i * 0.1L;
        p[i].Lon = 5 + (i % 2) * 0.08L;
        p[i].Overfly = i % 17 == 5;
        // The MAX test wins where both match: point 77 gets MAX, point 11 gets MIN.
        p[i].AltCstrKind = i % 7 == 0 ? "MAX" : (i % 11 == 0 ? "MIN" : "");
        // Falls steadily along the plan, from 24000 at point 0 to 4100 at point 199.
        p[i].AltCstr = 4000 + 100 * (PlanLength - i);
        // The last third is the arrival.
        p[i].StarPoint = i > PlanLength * 2 / 3;
        p[i].SpeedCstrKind = i == PlanLength - 20 ? "MAX" : "";
    }
    for (int h = 0; h < HoldCount; ++h) {
        plan::THold hold;
        // Fixes run from 10 to 172. With 200 points a twelfth hold would index 208, past the end
        // of the plan, so change the counts and this spacing together.
        const int fix = 10 + h * 18;
        p[fix].HoldEntry = true;
        // Copied from the plan point, so the holds must be built after the plan is filled.
        hold.FixLat = p[fix].Lat;
        hold.FixLon = p[fix].Lon;
        hold.FixIdent = p[fix].Ident;
        hold.InboundCourse = 20 * h;
        hold.Turn = h % 2 ? "L" : "R";
        hold.LegIsTime = true;
        hold.LegTime = 1;
        s.MapActiveHolds.push_back(hold);
    }
    return s;
}

nd::MapWorkerFields fieldsOf()
{
    nd::MapWorkerFields f;
    f.NdMode = 3;
    f.Range = 80;
    f.Gs = 280;
    f.Hdg = 10;
    f.Variation = 1;
    f.CruiseFl = 370;
    f.RunCounter = 15;
    // One 0.1 degree step beyond the last plan point: 65 against 64.9.
    f.DestLat = 45 + PlanLength * 0.1L;
    f.DestLon = 5;
    return f;
}

void HoldRacetracks(benchmark::State& bench)
{
    nd::MapWorkerState state = stateOf();
    nd::MapRun run{fieldsOf(), state};
    for (auto _ : bench) {
        nd::drawHoldRacetracks(run);
        benchmark::DoNotOptimize(state.MapHoldX.data());
    }
}
BENCHMARK(HoldRacetracks)->Unit(benchmark::kMicrosecond);

void TurnArcs(benchmark::State& bench)
{
    nd::MapWorkerState state = stateOf();
    nd::MapRun run{fieldsOf(), state};
    for (auto _ : bench) {
        nd::drawTurnArcs(run);
        benchmark::DoNotOptimize(state.MapTurnArcX.data());
    }
    // Counted after the timed loop, from the flags the last run left.
    std::size_t shown = 0;
    for (bool b : state.MapTurnArcShown)
        shown += b;
    bench.counters["arcs"] = static_cast<double>(shown);
}
BENCHMARK(TurnArcs)->Unit(benchmark::kMicrosecond);

void DescentProfile(benchmark::State& bench)
{
    const nd::MapWorkerState start = stateOf();
    nd::MapWorkerState state = start;
    nd::MapRun run{fieldsOf(), state};
    for (auto _ : bench) {
        bench.PauseTiming();
        // The profile is written into the plan itself, so each iteration starts from the untouched
        // copy, restored off the clock. Other state fields carry over between iterations.
        state.MapActivePlan = start.MapActivePlan;
        bench.ResumeTiming();
        nd::placeDescentProfile(run);
        benchmark::DoNotOptimize(state.MapTodX);
    }
    // A negative index on the first point means no top of descent was placed; the benchmark then
    // reports an error instead of a time for work not done.
    if (!state.MapProfileComputed || state.MapActivePlan[0].computed.topOfDescent.index < 0)
        bench.SkipWithError("no profile computed");
}
BENCHMARK(DescentProfile)->Unit(benchmark::kMicrosecond);

} // namespace
