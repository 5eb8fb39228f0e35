// One ND map run with empty computing steps, end to end: the launch, the
// snapshot of two 100-element plans with 10 holds each and the 96 traffic
// slots, and the publish call. The wall time is the whole run; the counter
// "window_thread_us" is the part spent on the window thread (the launch and
// the two synchronised calls), the part that competes with the 50 ms pass.

#include "platform/work/workers.h"
#include "server/ndmap/map_worker.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void fill(std::vector<plan::TFPLN>& plan, std::vector<plan::THold>& holds)
{
    plan.resize(100);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        plan[i].Ident = "WPT" + std::to_string(i);
        plan[i].Lat = 45 + static_cast<long double>(i) / 100;
        plan[i].Lon = 2 + static_cast<long double>(i) / 50;
    }
    holds.resize(10);
    for (plan::THold& h : holds) {
        h.FixIdent = "WPT10";
        h.Turn = "R";
    }
}

void BM_MapRunWithEmptySteps(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "map_worker_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);

    model::Fmgs fmgs;
    fill(fmgs.fpln.ActiveFpln, fmgs.fpln.ActiveHolds);
    fill(fmgs.fpln.SecondaryFpln, fmgs.fpln.SecondaryHolds);
    fmgs.fpln.EditingSecondary = true; // both plans are copied
    fmgs.cycle.TrafficUsed.fill(true);
    work::Workers workers;
    ndmap::MapWorker worker(fmgs, workers, "/tmp/");

    Clock::duration onWindowThread{};
    nd::MapSteps steps = worker.steps();
    for (nd::MapStep& step : steps) {
        if (!step.onWindowThread) continue;
        step.run = [&onWindowThread, f = step.run](nd::MapRun& run) {
            const auto start = Clock::now();
            f(run);
            onWindowThread += Clock::now() - start;
        };
    }
    worker.setSteps(std::move(steps));

    for (auto _ : state) {
        const auto start = Clock::now();
        worker.launch();
        onWindowThread += Clock::now() - start;
        while (!fmgs.ndmap.MapThreadDone)
            QCoreApplication::processEvents();
    }
    state.counters["window_thread_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(onWindowThread).count(),
                           benchmark::Counter::kAvgIterations);
    workers.stopAll();
}
BENCHMARK(BM_MapRunWithEmptySteps)->Unit(benchmark::kMicrosecond);

} // namespace
