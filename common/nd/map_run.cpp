/*
 * Builds the ordered step list of a map run and carries it out. The caller supplies the snapshot
 * and the publish, which go through the worker's synchronised call, while the other steps run
 * directly and share data through the MapRun. Order matters, as later steps read what earlier ones
 * left in the state.
 */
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

MapSteps mapRunSteps(MapStepFunction snapshot, MapStepFunction publish,
                     const MapRunOptions& options)
{
    MapSteps steps;
    if (options.traffic) steps.push_back({"clearTrafficAdvisories", false, clearTrafficAdvisories});
    steps.push_back({"snapshot", true, std::move(snapshot)});
    steps.push_back({"findNearestAirportOnSlowRun", false, findNearestAirportOnSlowRun});
    steps.push_back({"clearNavaidPositions", false, clearNavaidPositions});
    steps.push_back({"loadNearbySymbols", false, loadNearbySymbols});
    steps.push_back({"projectNearbySymbols", false, projectNearbySymbols});
    if (options.traffic) steps.push_back({"classifyTraffic", false, classifyTraffic});
    steps.push_back({"placeFlightPlanPoints", false, placeFlightPlanPoints});
    steps.push_back({"buildPlanLegsAndProfile", false, buildPlanLegsAndProfile});
    steps.push_back({"drawHoldsAndTurnArcs", false, drawHoldsAndTurnArcs});
    steps.push_back({"publish", true, std::move(publish)});
    return steps;
}

void executeMapRun(const MapSteps& steps, MapRun& run, work::Run& worker)
{
    run.worker = &worker;
    for (const MapStep& step : steps) {
        // Tested before every step, so a stop seen before the publish ends the run without
        // publishing.
        if (worker.stopRequested()) throw work::Stopped();
        // Calling an empty std::function would throw, so a step without a function is passed over.
        if (!step.run) continue;
        if (step.onWindowThread)
            worker.synchronize([&] { step.run(run); });
        else
            step.run(run);
    }
}

} // namespace nd
