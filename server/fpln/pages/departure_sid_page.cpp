// DEPARTURE SID page: the SIDs of the chosen runway and the transitions of
// the chosen SID, four of each at a time. Line 1 shows the departure being
// built against the one inserted (green where they agree); INSERT* is offered
// once a SID of the list is chosen, and inserts the departure.

#include "server/fpln/departure_insertion.h"
#include "server/fpln/pages/departure_screen.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstdint>
#include <string>

namespace fpln {

namespace {

using Wide = std::int64_t;

void chooseSid(model::Fmgs& fmgs, Wide i)
{
    const model::TSIDroute* sid = listEntry(fmgs.navdb.SidList, i);
    if (!sid) return;
    model::ListSelections sel = editedSelections(fmgs.fpln);
    sel.SidSel = static_cast<std::int32_t>(i);
    // A transition kept from another SID that this one lacks is none.
    if (!listEntry(sid->Transitions, sel.SidTransSel)) sel.SidTransSel = 0;
}

void chooseTransition(model::Fmgs& fmgs, Wide t)
{
    model::ListSelections sel = editedSelections(fmgs.fpln);
    const model::TSIDroute* sid = listEntry(fmgs.navdb.SidList, sel.SidSel);
    if (sid && listEntry(sid->Transitions, t)) sel.SidTransSel = static_cast<std::int32_t>(t);
}

} // namespace

void departureSidLineKey(McduContext& ctx, McduKey key)
{
    model::Fmgs& fmgs = ctx.fmgs;
    const model::McduListIndexes& x = fmgs.fpln.McduListIndexes;
    const Wide row = lineNumber(key) - 2;
    if (key == McduKey::LSK6)
        fmgs.fpln.McduPage = page::DepartureRwy;
    else if (key == McduKey::RSK6)
        insertDeparture(ctx);
    else if (row < 0 || row > 3)
        return;
    else if (isLeftLineKey(key))
        chooseSid(fmgs, x.SidTop + row);
    else
        chooseTransition(fmgs, x.SidTransTop + row);
}

void drawDepartureSidPage(McduScreen& screen, model::Fmgs& fmgs)
{
    using model::McduGreen;
    using model::McduTurq;
    using model::McduWhite;
    const State& st = fmgs.fpln;
    const ConstPlanRef plan = editedPlan(st);
    const model::TSID& departure = plan.Departure;
    const model::ListSelections sel = editedSelections(fmgs.fpln);
    const model::McduListIndexes& x = st.McduListIndexes;
    const auto& sids = fmgs.navdb.SidList;
    drawDepartureFrame(screen, st);
    auto& lines = screen.lines;

    scene::Text& runwayText = *lines[0].dataLeft;
    if (const model::Tpiste* runway = listEntry(plan.FromAirport.runways, sel.RwySel))
        put(runwayText, runway->ident, agreeing(runway->ident, departure.Runway));
    else
        putNotChosen(runwayText);

    // A SID index outside the list shows as none chosen and offers nothing.
    const model::TSIDroute* sid = listEntry(sids, sel.SidSel);
    const bool noneChosen = sel.SidSel == -1;
    if (sid)
        put(*screen.ViaText, sid->Name, agreeing(sid->Name, departure.Sid));
    else if (noneChosen && !departure.Sid.empty())
        put(*screen.ViaText, departure.Sid, McduGreen);
    else
        putNotChosen(*screen.ViaText);

    scene::Text& transText = *lines[0].dataRight;
    const model::Ttrans* trans = sid ? listEntry(sid->Transitions, sel.SidTransSel) : nullptr;
    if (trans)
        put(transText, transitionText(trans->Name), agreeing(trans->Name, departure.Transition));
    else if (noneChosen && !departure.Transition.empty())
        put(transText, transitionText(departure.Transition), McduGreen);
    else
        putNotChosen(transText);

    put(*lines[1].labelLeft, "SIDS                                  AVAILABLE", McduWhite);
    const scene::Rgba listColour = runwayText.material.emission;
    for (Wide row = 0; row < 4; ++row) {
        const Wide i = x.SidTop + row;
        const model::TSIDroute* r = listEntry(sids, i);
        put(*lines[static_cast<std::size_t>(row) + 1].dataLeft,
            r ? (i == sel.SidSel ? "  " : "<-") + r->Name : "", listColour);
    }

    // The transition column: the active plan's only, none for a SID whose
    // one transition is NO TRANS.
    if (!st.EditingSecondary) put(*lines[1].labelRight, "TRANS", McduWhite);
    const Wide count = sid && !st.EditingSecondary ? Wide(sid->Transitions.size()) : 0;
    for (Wide row = 0; row < 4; ++row) {
        const Wide t = x.SidTransTop + row;
        const model::Ttrans* r =
            count > 1 && count > row ? listEntry(sid->Transitions, t) : nullptr;
        put(*lines[static_cast<std::size_t>(row) + 1].dataRight,
            r ? transitionText(r->Name) + (t == sel.SidTransSel ? "  " : "->") : "", McduTurq);
    }

    put(*lines[5].dataLeft, "<-RETURN", McduWhite);
    if (sid) put(*lines[5].dataRight, "INSERT*", model::McduOrange);
}

} // namespace fpln
