#pragma once
// The projection as a map run uses it: the aircraft of the snapshot as the
// reference, the run's Hdg and Variation, the centres PlanCentre and
// SecPlanCentre of the two plan copies.

#include "common/nd/map_worker_state.h"
#include "common/nd/projection.h"

namespace nd {

// A plan point's position.
inline geo::TLatLon latLonOf(const plan::TFPLpoint& p)
{
    return {p.Lat, p.Lon};
}

// projectOnRun and projectOnRunFixedCentre for the many points of one step,
// with the reference and centre as the state holds them now.
NdProjector runProjector(const MapWorkerFields& fields, const MapWorkerState& state);
NdProjector runProjectorFixedCentre(const MapWorkerFields& fields, const MapWorkerState& state);

// ProjectToNd at the run's range rounded to whole NM, centred in PLAN on the
// edited plan's centre point.
NdXY projectOnRun(const MapWorkerFields& fields, const MapWorkerState& state, geo::TLatLon point);

// The fixed-centre form: the range unrounded, PLAN always on the active
// plan's centre point.
NdXY projectOnRunFixedCentre(const MapWorkerFields& fields, const MapWorkerState& state,
                             geo::TLatLon point);

} // namespace nd
