#pragma once
// The map run's snapshot: copies of the live plans, holds, traffic and
// aircraft position, taken on the window thread while the worker waits, so
// that they are consistent with each other. The worker reads only these copies
// afterwards.

#include "common/nd/map_run_options.h"
#include "common/nd/map_worker_state.h"
#include "common/nd/traffic.h"
#include "common/plan/records.h"

#include <vector>

namespace nd {

// The live traffic table the snapshot copies.
struct SnapshotTraffic
{
    const TrafficSlots<long double>& TrafficLat;
    const TrafficSlots<long double>& TrafficLon;
    const TrafficSlots<long double>& TrafficAlt;
    const TrafficSlots<long double>& TrafficHeading;
    const TrafficSlots<long double>& TrafficGs;
    const TrafficSlots<long double>& TrafficVs;
};

// The live values the snapshot reads.
struct SnapshotSource
{
    const std::vector<plan::TFPLN>& ActiveFpln;
    const std::vector<plan::TFPLN>& SecondaryFpln;
    const std::vector<plan::THold>& ActiveHolds;
    const std::vector<plan::THold>& SecondaryHolds;
    const SnapshotTraffic* Traffic = nullptr; // none: no traffic is copied
    long double AircraftLat = 0;
    long double AircraftLon = 0;
    long double Heading = 0; // magnetic
};

// Refreshes the copies of `state` and sets fields.Hdg. The secondary plan and
// its holds are copied only while fields.EditingSec; otherwise the copies of
// the last run that took them stay. The slot-in-use flags are not copied.
// Outside run 15 (where the descent profile places it) a stored top of
// descent (element 0, distance not 0) is projected into MapTodX/MapTodY with
// the fixed-centre form; otherwise they keep their values. With a received
// plan (no profile of its own) it is projected on every run with a plan.
void TakeSnapshot(const SnapshotSource& live, MapWorkerFields& fields, MapWorkerState& state,
                  const MapRunOptions& options = {});

} // namespace nd
