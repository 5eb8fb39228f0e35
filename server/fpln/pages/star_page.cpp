// STAR page: the STARs of the edited plan's destination and the transitions
// of the chosen STAR, three of each at a time. Line 1 shows the arrival being
// built against the one inserted; INSERT* is offered once a STAR is chosen,
// and appends the arrival to the plan.

#include "server/fpln/arrival_insertion.h"
#include "server/fpln/pages/arrival_screen.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstdint>
#include <string>

namespace fpln {

namespace {

using Wide = std::int64_t;

// The transition choice and the column's top stay while the new STAR has
// them; outside its list they go back to the first entry, "NO TRANS".
void chooseStar(model::Fmgs& fmgs, Wide i)
{
    const model::TSTARroute* star = listEntry(fmgs.navdb.StarList, i);
    if (!star) return;
    model::ListSelections sel = editedSelections(fmgs.fpln);
    sel.StarSel = static_cast<std::int32_t>(i);
    if (!listEntry(star->Transitions, sel.StarTransSel)) sel.StarTransSel = 0;
    std::int32_t& top = fmgs.fpln.McduListIndexes.StarTransTop;
    if (!listEntry(star->Transitions, top)) top = 0;
}

// The top row is taken as it stands while no STAR is chosen (the STAR choice
// checks it); with a STAR, a row acts only on an entry of its list.
void chooseTransition(model::Fmgs& fmgs, Wide row)
{
    model::ListSelections sel = editedSelections(fmgs.fpln);
    const Wide t = fmgs.fpln.McduListIndexes.StarTransTop + row;
    const model::TSTARroute* star = chosenStar(fmgs);
    if (star ? listEntry(star->Transitions, t) != nullptr : row == 0)
        sel.StarTransSel = static_cast<std::int32_t>(t);
}

} // namespace

void starLineKey(McduContext& ctx, McduKey key)
{
    model::Fmgs& fmgs = ctx.fmgs;
    State& s = fmgs.fpln;
    const Wide row = lineNumber(key) - 3;
    if (key == McduKey::LSK2) {
        s.McduPage = page::ApprVias;
        s.McduListIndexes.ViaTop = 0;
    } else if (key == McduKey::LSK6) {
        s.McduPage = page::Appr;
        s.McduListIndexes.ViaSel = 0;
        s.McduListIndexes.SecViaSel = 0;
    } else if (key == McduKey::RSK6) {
        insertArrival(ctx);
    } else if (row >= 0 && row <= 2) {
        if (isLeftLineKey(key))
            chooseStar(fmgs, s.McduListIndexes.StarTop + row);
        else
            chooseTransition(fmgs, row);
    }
}

void drawStarPage(McduScreen& screen, model::Fmgs& fmgs)
{
    using model::McduGreen;
    using model::McduTurq;
    using model::McduWhite;
    const State& st = fmgs.fpln;
    const model::TselAPPR& arrival = editedPlan(st).Arrival;
    const model::ListSelections sel = editedSelections(fmgs.fpln);
    drawArrivalFrame(screen,
                     {"ARRIVAL TO           ", editedPlan(st).ToAirport.icao + "    ", "STAR"});
    drawArrivalChoices(screen, fmgs);
    auto& lines = screen.lines;

    // LSK2 opens APPR VIAS on both plans.
    put(*lines[1].labelLeft, " APPR", McduWhite);
    put(*lines[1].dataLeft, "<VIAS", McduWhite);
    put(*lines[1].labelRight, "TRANS", McduWhite);
    const model::TSTARroute* star = chosenStar(fmgs);
    scene::Text& transText = *lines[1].dataRight;
    const model::Ttrans* trans = star ? listEntry(star->Transitions, sel.StarTransSel) : nullptr;
    if (trans)
        put(transText, transitionText(trans->Name), agreeing(trans->Name, arrival.TransName));
    else if (sel.StarSel == -1 && !arrival.TransName.empty())
        put(transText, transitionText(arrival.TransName), McduGreen);
    else
        putNotChosen(transText);

    put(*lines[2].labelLeft, "STAR                                 AVAILABLE", McduWhite);
    put(*lines[2].labelRight, "TRANS", McduWhite);
    drawStarRows(screen, fmgs);
    // No column for a STAR whose one transition is NO TRANS.
    const Wide count = star ? Wide(star->Transitions.size()) : 0;
    for (Wide row = 0; row < 3; ++row) {
        const Wide t = st.McduListIndexes.StarTransTop + row;
        const model::Ttrans* r = count > 1 ? listEntry(star->Transitions, t) : nullptr;
        put(*lines[static_cast<std::size_t>(row) + 2].dataRight,
            r ? transitionText(r->Name) + (t == sel.StarTransSel ? "  " : "->") : "", McduTurq);
    }
    put(*lines[5].dataRight, star ? "INSERT*" : "", model::McduOrange);
}

} // namespace fpln
