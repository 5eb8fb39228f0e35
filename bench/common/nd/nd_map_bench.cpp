// The map run's snapshot, the part of a run that holds the window thread: two
// 100-element plans (the secondary edited, so both are copied), 10 holds
// each, all 96 traffic slots, and a stored top of descent to place. And one
// projection of a point onto the ND.

#include "common/nd/projection.h"
#include "common/nd/snapshot.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds a plan running north-east from lat0, which keeps the two plans apart: from 45 the last of
// 100 elements is at 54.9, from 44 at 53.9. The count must be at least 1, since element 0 is
// written after the loop.
std::vector<plan::TFPLN> planOf(int count, long double lat0)
{
    std::vector<plan::TFPLN> p(count);
    for (int i = 0; i < count; ++i) {
        // Elements 24, 49, 74 and 99 become discontinuities, yet they keep a position like the
        // others.
        p[i].Ident =
            i % 25 == 24 ? "          ----- F-PLN DISCONTINUITY -----" : "WP" + std::to_string(i);
        p[i].Lat = lat0 + i * 0.1L;
        p[i].Lon = 5 + i * 0.05L;
        p[i].AltCstrKind = i % 3 == 0 ? "MAX" : "";
        p[i].AltCstr = i % 3 == 0 ? 9000 : 0;
    }
    // The top of descent is stored in the plan's first element; the reference makes these writes
    // land there and not in a copy.
    auto& tod = p[0].computed.topOfDescent;
    tod.distanceNm = 120;
    tod.lat = lat0 + 3;
    tod.lon = 6;
    return p;
}

// The idents WP0, WP10 to WP90 name real elements of planOf(100, ...), because no multiple of 10
// falls on a discontinuity. The hold positions are left unset.
std::vector<plan::THold> holdsOf(int count)
{
    std::vector<plan::THold> h(count);
    for (int i = 0; i < count; ++i) {
        h[i].FixIdent = "WP" + std::to_string(i * 10);
        h[i].Turn = "R";
        h[i].InboundCourse = 90;
        h[i].LegTime = 1;
    }
    return h;
}

void Snapshot(benchmark::State& bench)
{
    const auto active = planOf(100, 45), secondary = planOf(100, 44);
    const auto activeHolds = holdsOf(10), secondaryHolds = holdsOf(10);
    // The braces zero every slot; heading, gs and vs stay zero, while the loop fills the other
    // three.
    nd::TrafficSlots<long double> lat{}, lon{}, alt{}, heading{}, gs{}, vs{};
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        lat[i] = 45 + i * 0.01L;
        lon[i] = 5 + i * 0.01L;
        alt[i] = 10000 + i * 100;
    }
    const nd::SnapshotTraffic traffic{.TrafficLat = lat,
                                      .TrafficLon = lon,
                                      .TrafficAlt = alt,
                                      .TrafficHeading = heading,
                                      .TrafficGs = gs,
                                      .TrafficVs = vs};
    const nd::SnapshotSource live{.ActiveFpln = active,
                                  .SecondaryFpln = secondary,
                                  .ActiveHolds = activeHolds,
                                  .SecondaryHolds = secondaryHolds,
                                  .Traffic = &traffic,
                                  .AircraftLat = 45.2L,
                                  .AircraftLon = 5.1L,
                                  .Heading = 87};
    nd::MapWorkerFields fields;
    fields.NdMode = nd::NdModePlan;
    fields.Range = 80;
    fields.PlanCentre = 4;
    fields.RunCounter = 3;
    fields.EditingSec = true;
    // Kept outside the loop, so each snapshot after the first is taken into a state that already
    // holds the previous one.
    nd::MapWorkerState state;
    for (auto _ : bench) {
        nd::TakeSnapshot(live, fields, state);
        benchmark::DoNotOptimize(state.MapTodX);
    }
}
BENCHMARK(Snapshot);

void ProjectOnePoint(benchmark::State& bench)
{
    const geo::TLatLon aircraft{45.2L, 5.1L};
    geo::TLatLon point{45.9L, 5.8L};
    for (auto _ : bench) {
        // Since point is not const, the compiler must assume it may have changed here, and cannot
        // work the projection out once and reuse it.
        benchmark::DoNotOptimize(point);
        const nd::NdXY p = nd::ProjectToNd(3, 40, aircraft, 87, 2, point, {}, {}, false);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(ProjectOnePoint);

} // namespace
