// LAT REV at the departure airport of the edited plan: the airport and the
// DEPARTURE prompt.

#include "server/fpln/pages/airport_revision.h"
#include "server/fpln/pages/page_handlers.h"

namespace fpln {

void drawLatRevDepPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const State& s = fmgs.fpln;
    drawAirportRevision(screen, s.EditingSecondary,
                        {editedPlan(s).FromAirport, 24, "<DEPARTURE", ""});
}

} // namespace fpln
