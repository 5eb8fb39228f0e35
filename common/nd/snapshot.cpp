/*
 * Copies the live values into the worker's state, then projects the stored top of descent. The
 * projection has to come last, because it reads the aircraft position, heading and active plan
 * just copied.
 */
#include "common/nd/snapshot.h"

#include "common/nd/map_run.h"
#include "common/nd/run_projection.h"

namespace nd {

void TakeSnapshot(const SnapshotSource& live, MapWorkerFields& fields, MapWorkerState& state,
                  const MapRunOptions& options)
{
    if (fields.EditingSec) {
        state.MapSecondaryHolds = live.SecondaryHolds;
        state.MapSecondaryPlan = live.SecondaryFpln;
    }
    state.MapActiveHolds = live.ActiveHolds;
    if (live.Traffic) {
        state.MapTrafficLat = live.Traffic->TrafficLat;
        state.MapTrafficLon = live.Traffic->TrafficLon;
        state.MapTrafficAlt = live.Traffic->TrafficAlt;
        state.MapTrafficHeading = live.Traffic->TrafficHeading;
        state.MapTrafficGs = live.Traffic->TrafficGs;
        state.MapTrafficVs = live.Traffic->TrafficVs;
    }
    state.MapActivePlan = live.ActiveFpln;
    state.MapAircraftLat = live.AircraftLat;
    state.MapAircraftLon = live.AircraftLon;
    fields.Hdg = live.Heading;

    // front() below needs an element; without a plan the old MapTodX and MapTodY stay.
    if (state.MapActivePlan.empty()) return;
    const plan::ProfilePoint& tod = state.MapActivePlan.front().computed.topOfDescent;
    // A received plan passes over both tests, so even a distance of 0 is projected.
    if (!options.receivedPlan && (fields.RunCounter == SlowRun || tod.distanceNm == 0)) return;
    const NdXY p = projectOnRunFixedCentre(fields, state, {tod.lat, tod.lon});
    state.MapTodX = p.x;
    state.MapTodY = p.y;
}

} // namespace nd
