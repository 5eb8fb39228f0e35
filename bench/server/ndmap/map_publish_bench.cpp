// One publish of a map run on the window thread: a 100-element plan (path,
// labels, diamonds and the write-back), 200 nearby VORs and 96 traffic slots
// in use, into the server's ND scene. The publish's objects come from pools
// that have grown on the first publish, as in a running server.

#include "server/ndmap/map_worker.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_PublishOneRun(benchmark::State& bench)
{
    model::Fmgs fmgs;
    nd::MapWorkerState& s = fmgs.ndmap.MapWorker;
    std::vector<plan::TFPLN>& live = fmgs.fpln.ActiveFpln;
    live.resize(100);
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i].Ident = "WPT" + std::to_string(i);
        live[i].Lat = 45 + static_cast<long double>(i) / 100;
        live[i].Lon = 2 + static_cast<long double>(i) / 50;
        live[i].SpeedCstr = i % 3 == 0 ? 250 : 0;
        live[i].AltCstr = i % 2 == 0 ? 12000 : 0;
        s.MapFplnX.push_back(static_cast<long double>(i) / 40 - 1);
        s.MapFplnY.push_back(static_cast<long double>(i % 7) / 5 - 0.6L);
    }
    s.MapActivePlan = live;
    s.MapActiveLegComputed.assign(live.size(), true);
    for (int i = 0; i < 200; ++i) {
        s.NearbyNavaids.push_back({"V" + std::to_string(i), i % 2 ? "VORD" : "VOR ", 0, 0});
        s.MapNavaidX.push_back((i % 20) / 4.0L - 2.5L);
        s.MapNavaidY.push_back((i / 20) / 2.0L - 2.5L);
    }
    const char* classes[] = {"OTHER", "PROX", "TA", "RA"};
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        fmgs.cycle.TrafficUsed[i] = true;
        s.MapTrafficClass[i] = classes[i % 4];
        s.MapTrafficX[i] = static_cast<long double>(i % 12) / 4 - 1.5L;
        s.MapTrafficY[i] = static_cast<long double>(i / 12) / 4 - 1;
        s.MapTrafficAlt[i] = 9000 + 50 * static_cast<long double>(i);
        s.MapTrafficVs[i] = i % 3 == 0 ? 800 : -800;
    }
    s.MapTaPresent = s.MapRaPresent = true;
    fmgs.cycle.AltitudeHundreds = 100;

    nd::MapWorkerFields fields;
    fields.NdMode = 3;
    fields.Range = 80;
    fields.TrafficShown = true;
    nd::MapRun run{fields, s};
    ndmap::publishScene(fmgs, run); // the pools grow once
    for (auto _ : bench)
        ndmap::publishScene(fmgs, run);
}
BENCHMARK(BM_PublishOneRun)->Unit(benchmark::kMicrosecond);

} // namespace
