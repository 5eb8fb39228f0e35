#pragma once
// One run of the ND map worker: its steps in order, each a named function over
// the run's fields, copies and results, and the frame that runs them on a
// worker thread with the snapshot and the publish on the window thread.
// fmgs-server and nd-display run the same steps; each brings its own snapshot
// (what it copies from its live state) and its own publish (where the results
// go).

#include "common/nd/map_files.h"
#include "common/nd/map_run_options.h"
#include "common/nd/map_worker_state.h"
#include "common/nd/traffic.h"
#include "platform/work/workers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace nd {

// The run number (of 0 .. 15) that does the slow work: the nearest airport,
// the descent profile, and no plan centre from the snapshot.
inline constexpr std::int32_t SlowRun = 15;

// Live values the traffic step reads, copied by the snapshot so that the
// worker never reads the window thread's state.
struct MapRunLive
{
    TrafficSlots<bool> TrafficUsed{};
    std::int32_t AltitudeHundreds = 0; // own altitude in whole hundreds of ft, truncated
};

// What the steps of one run take: the launch values, the program's worker
// state (the plan and hold copies and the results), the live copies.
struct MapRun
{
    MapWorkerFields fields;
    MapWorkerState& state;
    MapRunLive live{};
    MapRunOptions options{};
    // The thread the run is on; null when the steps are run outside a worker.
    const work::Run* worker = nullptr;
    // The navigation files as the launch found them.
    MapNavFiles files{};
    // Elevation (ft) of the runway of the active plan's approach, where the
    // descent profile ends; 0 when none was chosen. Set at the launch.
    std::int32_t DestRunwayElevationFt = 0;
};

using MapStepFunction = std::function<void(MapRun&)>;

struct MapStep
{
    const char* name;
    bool onWindowThread; // run through the worker's synchronised call
    MapStepFunction run;
};
using MapSteps = std::vector<MapStep>;

// The steps, in run order (the snapshot is step 2, the publish step 11).
void clearTrafficAdvisories(MapRun& run);      // 1
void findNearestAirportOnSlowRun(MapRun& run); // 3, on the slow run only
void clearNavaidPositions(MapRun& run);        // 4
void loadNearbySymbols(MapRun& run);           // 5, by the EFIS filter
void projectNearbySymbols(MapRun& run);        // 6
void classifyTraffic(MapRun& run);             // 7
void placeFlightPlanPoints(MapRun& run);       // 8
void buildPlanLegsAndProfile(MapRun& run);     // 9, plans of more than two elements
void drawHoldsAndTurnArcs(MapRun& run);        // 10

// The steps in order, with the program's own snapshot and publish, both run
// on the window thread; without `options.traffic`, steps 1 and 7 are left out.
MapSteps mapRunSteps(MapStepFunction snapshot, MapStepFunction publish,
                     const MapRunOptions& options = {});

// Runs `steps` in order on the worker thread of `worker`, the window-thread
// ones through its synchronised call. The first step that throws ends the run
// with its exception; so does the program closing (work::Stopped), checked
// between steps.
void executeMapRun(const MapSteps& steps, MapRun& run, work::Run& worker);

} // namespace nd
