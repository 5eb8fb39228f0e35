#include "common/nd/snapshot.h"

#include "common/nd/map_run.h"
#include "common/nd/run_projection.h"

namespace nd {

void TakeSnapshot(const SnapshotSource& live, MapWorkerFields& fields, MapWorkerState& state)
{
    if (fields.EditingSec) {
        state.MapSecondaryHolds = live.SecondaryHolds;
        state.MapSecondaryPlan = live.SecondaryFpln;
    }
    state.MapActiveHolds = live.ActiveHolds;
    state.MapTrafficLat = live.TrafficLat;
    state.MapTrafficLon = live.TrafficLon;
    state.MapTrafficAlt = live.TrafficAlt;
    state.MapTrafficHeading = live.TrafficHeading;
    state.MapTrafficGs = live.TrafficGs;
    state.MapTrafficVs = live.TrafficVs;
    state.MapActivePlan = live.ActiveFpln;
    state.MapAircraftLat = live.AircraftLat;
    state.MapAircraftLon = live.AircraftLon;
    fields.Hdg = live.Heading;

    if (state.MapActivePlan.empty() || fields.RunCounter == SlowRun) return;
    const plan::ProfilePoint& tod = state.MapActivePlan.front().computed.topOfDescent;
    if (tod.distanceNm == 0) return;
    const NdXY p = projectOnRunFixedCentre(fields, state, {tod.lat, tod.lon});
    state.MapTodX = p.x;
    state.MapTodY = p.y;
}

} // namespace nd
