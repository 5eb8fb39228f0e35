/*
 * Builds projectors from the fields and state of a map run, so that callers do not have to pick
 * the reference and centre themselves. The single-point functions make a new projector on each
 * call.
 */
#include "common/nd/run_projection.h"

#include "platform/text/numbers.h"

namespace nd {

namespace {
geo::TLatLon aircraft(const MapWorkerState& state)
{
    return {state.MapAircraftLat, state.MapAircraftLon};
}
} // namespace

NdProjector runProjector(const MapWorkerFields& fields, const MapWorkerState& state)
{
    // A range of 0.4 rounds to 0, which the projector counts as 1.
    return NdProjector(fields.NdMode, text::roundHalfEven32(fields.Range), aircraft(state),
                       fields.Hdg, fields.Variation,
                       fields.EditingSec ? planCentre(state.MapSecondaryPlan, fields.SecPlanCentre)
                                         : planCentre(state.MapActivePlan, fields.PlanCentre));
}

NdProjector runProjectorFixedCentre(const MapWorkerFields& fields, const MapWorkerState& state)
{
    // With a range of 12.4, a point 12.4 NM away lands 4 units out here, but about 4.13 with the
    // rounded range of 12.
    return NdProjector(fields.NdMode, fields.Range, aircraft(state), fields.Hdg, fields.Variation,
                       planCentre(state.MapActivePlan, fields.PlanCentre));
}

NdXY projectOnRun(const MapWorkerFields& fields, const MapWorkerState& state, geo::TLatLon point)
{
    return runProjector(fields, state)(point);
}

NdXY projectOnRunFixedCentre(const MapWorkerFields& fields, const MapWorkerState& state,
                             geo::TLatLon point)
{
    return runProjectorFixedCentre(fields, state)(point);
}

} // namespace nd
