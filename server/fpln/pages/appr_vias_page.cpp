// APPR VIAS page: the VIAs of the edited plan's chosen approach, four at a
// time; choosing one goes back to the STAR page. Both plans draw the list the
// line keys choose from.

#include "server/fpln/pages/arrival_screen.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstdint>
#include <string>

namespace fpln {

namespace {

using Wide = std::int64_t;

void chooseVia(model::Fmgs& fmgs, Wide row)
{
    model::ListSelections sel = editedSelections(fmgs.fpln);
    const Wide v = fmgs.fpln.McduListIndexes.ViaTop + row;
    const model::TAPPR* appr = listEntry(fmgs.navdb.ApprList, sel.ApprSel);
    if (!appr || !listEntry(appr->Vias, v)) return;
    sel.ViaSel = static_cast<std::int32_t>(v);
    fmgs.fpln.McduPage = page::Star;
}

} // namespace

void apprViasLineKey(McduContext& ctx, McduKey key)
{
    const int line = lineNumber(key);
    if (key == McduKey::LSK6)
        ctx.fmgs.fpln.McduPage = page::Star;
    else if (isLeftLineKey(key) && line >= 2 && line <= 5)
        chooseVia(ctx.fmgs, line - 2);
}

void drawApprViasPage(McduScreen& screen, model::Fmgs& fmgs)
{
    using model::McduTurq;
    using model::McduWhite;
    const State& st = fmgs.fpln;
    drawArrivalFrame(screen, {"APPROACH VIAS", "", ""});
    drawArrivalChoices(screen, fmgs);
    auto& lines = screen.lines;
    put(*lines[1].labelLeft, "APPR VIAS", McduWhite);
    const model::ListSelections sel = editedSelections(fmgs.fpln);
    const model::TAPPR* appr = listEntry(fmgs.navdb.ApprList, sel.ApprSel);
    for (Wide row = 0; row < 4; ++row) {
        const Wide v = st.McduListIndexes.ViaTop + row;
        const model::Ttrans* via = appr ? listEntry(appr->Vias, v) : nullptr;
        put(*lines[static_cast<std::size_t>(row) + 1].dataLeft,
            via ? leftEntry(via->Name, v == sel.ViaSel) : "", McduTurq);
    }
}

} // namespace fpln
