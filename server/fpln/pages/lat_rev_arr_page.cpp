// LAT REV at the destination airport of the edited plan: the airport and the
// ARRIVAL prompt, the way in to the arrival pages.

#include "server/fpln/pages/airport_revision.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/navdb/procedure_files.h"

namespace fpln {

void latRevArrLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::RSK1) {
        navdb::LoadApprFile(ctx.database.folder, editedPlan(s).ToAirport.icao,
                            ctx.fmgs.navdb.ApprList);
        s.McduPage = page::Appr;
        s.McduListIndexes.ApprTop = 0;
    } else if (key == McduKey::LSK6) {
        backToPlanPage(s);
    }
}

void drawLatRevArrPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const State& s = fmgs.fpln;
    drawAirportRevision(screen, s.EditingSecondary, {editedPlan(s).ToAirport, 23, "", "ARRIVAL>"});
}

} // namespace fpln
