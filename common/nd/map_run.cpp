#include "common/nd/map_run.h"

#include <utility>

namespace nd {

void clearTrafficAdvisories(MapRun& run)
{
    run.state.MapTaPresent = false;
    run.state.MapRaPresent = false;
}

void clearNavaidPositions(MapRun& run)
{
    run.state.MapNavaidX.clear();
    run.state.MapNavaidY.clear();
}

MapSteps mapRunSteps(MapStepFunction snapshot, MapStepFunction publish)
{
    return {
        {"clearTrafficAdvisories", false, clearTrafficAdvisories},
        {"snapshot", true, std::move(snapshot)},
        {"findNearestAirportOnSlowRun", false, findNearestAirportOnSlowRun},
        {"clearNavaidPositions", false, clearNavaidPositions},
        {"loadNearbySymbols", false, loadNearbySymbols},
        {"projectNearbySymbols", false, projectNearbySymbols},
        {"classifyTraffic", false, classifyTraffic},
        {"placeFlightPlanPoints", false, placeFlightPlanPoints},
        {"buildPlanLegsAndProfile", false, buildPlanLegsAndProfile},
        {"drawHoldsAndTurnArcs", false, drawHoldsAndTurnArcs},
        {"publish", true, std::move(publish)},
    };
}

void executeMapRun(const MapSteps& steps, MapRun& run, work::Run& worker)
{
    run.worker = &worker;
    for (const MapStep& step : steps) {
        if (worker.stopRequested()) throw work::Stopped();
        if (!step.run) continue;
        if (step.onWindowThread)
            worker.synchronize([&] { step.run(run); });
        else
            step.run(run);
    }
}

} // namespace nd
