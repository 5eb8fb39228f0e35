/*
 * Passes the plan state with the aircraft's cruise speed and fuel rate to the navdb distance
 * calculation.
 */
#include "server/fpln/mcdu_context.h"

#include "server/navdb/leg_distances.h"

namespace fpln {

void recomputeLegDistances(McduContext& ctx)
{
    navdb::recomputeLegDistances(ctx.fmgs.fpln, ctx.aircraft.CruiseDesignSpeed,
                                 ctx.aircraft.FuelRate);
}

} // namespace fpln
