// LAT REV at the destination airport of the edited plan: the airport and the
// ARRIVAL prompt.

#include "server/fpln/pages/airport_revision.h"
#include "server/fpln/pages/page_handlers.h"

namespace fpln {

void drawLatRevArrPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const State& s = fmgs.fpln;
    drawAirportRevision(screen, s.EditingSecondary, {editedPlan(s).ToAirport, 23, "", "ARRIVAL>"});
}

} // namespace fpln
