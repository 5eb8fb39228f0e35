#include "common/nd/run_projection.h"

#include "platform/text/numbers.h"

namespace nd {

namespace {
geo::TLatLon aircraft(const MapWorkerState& state)
{
    return {state.MapAircraftLat, state.MapAircraftLon};
}
} // namespace

NdXY projectOnRun(const MapWorkerFields& fields, const MapWorkerState& state, geo::TLatLon point)
{
    return ProjectToNd(fields.NdMode, text::roundHalfEven32(fields.Range), aircraft(state),
                       fields.Hdg, fields.Variation, point,
                       planCentre(state.MapActivePlan, fields.PlanCentre),
                       planCentre(state.MapSecondaryPlan, fields.SecPlanCentre), fields.EditingSec);
}

NdXY projectOnRunFixedCentre(const MapWorkerFields& fields, const MapWorkerState& state,
                             geo::TLatLon point)
{
    return ProjectToNdFixedCentre(fields.NdMode, fields.Range, aircraft(state), fields.Hdg,
                                  fields.Variation, point,
                                  planCentre(state.MapActivePlan, fields.PlanCentre));
}

} // namespace nd
