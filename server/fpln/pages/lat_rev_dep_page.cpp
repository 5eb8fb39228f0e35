// LAT REV at the departure airport of the edited plan: the airport and the
// DEPARTURE prompt, the way in to the departure pages.

#include "server/fpln/pages/airport_revision.h"
#include "server/fpln/pages/page_handlers.h"

namespace fpln {

void latRevDepLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::LSK1) {
        s.McduPage = page::DepartureRwy;
        s.McduListIndexes.RwyTop = 0;
    } else if (key == McduKey::LSK6) {
        backToPlanPage(s);
    }
}

void drawLatRevDepPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const State& s = fmgs.fpln;
    drawAirportRevision(screen, s.EditingSecondary,
                        {editedPlan(s).FromAirport, 24, "<DEPARTURE", ""});
}

} // namespace fpln
