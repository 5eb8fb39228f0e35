// APPR page: the approaches of the edited plan's destination, three at a
// time, with the runway length and the ILS course and frequency. Choosing one
// loads the destination's STARs and opens the STAR page.

#include "server/fpln/pages/arrival_screen.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/procedure_files.h"

#include <cstdint>
#include <string>

namespace fpln {

namespace {

using Wide = std::int64_t;

// The VIA and transition choices stay; a VIA the new approach lacks is none.
void chooseApproach(McduContext& ctx, Wide i)
{
    State& s = ctx.fmgs.fpln;
    const model::TAPPR* appr = listEntry(ctx.fmgs.navdb.ApprList, i);
    if (!appr) return;
    model::ListSelections sel = editedSelections(s);
    sel.ApprSel = static_cast<std::int32_t>(i);
    if (!listEntry(appr->Vias, sel.ViaSel)) sel.ViaSel = 0;
    s.McduListIndexes.StarTop = 0;
    sel.StarSel = -1;
    navdb::LoadStarFile(ctx.database.folder, editedPlan(s).ToAirport.icao, ctx.fmgs.navdb.StarList);
    s.McduPage = page::Star;
}

// "<-", the name, and for each destination runway of the approach's ident its
// length, with the course of an ILS.
std::string approachLine(const model::TAPPR& appr, const model::Tapt& destination)
{
    std::string line = "<-" + appr.Name;
    for (const model::Tpiste& r : destination.runways)
        if (r.ident == appr.Runway)
            line += "    " + decimal(r.lengthM) + (appr.IsIls ? "M   CRS" + appr.Course : "M");
    return line;
}

} // namespace

void apprLineKey(McduContext& ctx, McduKey key)
{
    const int line = lineNumber(key);
    if (key == McduKey::LSK6)
        ctx.fmgs.fpln.McduPage = page::LatRevArr;
    else if (isLeftLineKey(key) && line >= 3 && line <= 5)
        chooseApproach(ctx, Wide{ctx.fmgs.fpln.McduListIndexes.ApprTop} + line - 3);
}

void drawApprPage(McduScreen& screen, model::Fmgs& fmgs)
{
    using model::McduGreen;
    using model::McduTurq;
    using model::McduWhite;
    const State& st = fmgs.fpln;
    const ConstPlanRef plan = editedPlan(st);
    const model::TselAPPR& arrival = plan.Arrival;
    drawArrivalFrame(
        screen, {st.EditingSecondary ? "SEC ARRIVAL TO               " : "ARRIVAL TO           ",
                 plan.ToAirport.icao + "    ", "STAR"});
    auto& lines = screen.lines;

    // Line 1: the plan's arrival, but the VIA chosen in the list.
    const auto inserted = [](scene::Text& text, const std::string& name) {
        if (name.empty())
            putNotChosen(text);
        else
            put(text, name, McduGreen);
    };
    inserted(*lines[0].dataLeft, arrival.ApprName);
    if (const model::Ttrans* via = chosenVia(fmgs)) {
        const bool green =
            st.EditingSecondary ? via->Name == arrival.ViaName : !st.ActiveArrival.ViaName.empty();
        put(*screen.ViaText, via->Name, green ? McduGreen : McduTurq);
    } else {
        putNotChosen(*screen.ViaText);
    }
    inserted(*lines[0].dataRight, arrival.StarName);

    put(*lines[1].labelRight, "TRANS", McduWhite);
    put(*lines[1].dataRight, arrival.TransName.empty() ? "------" : arrival.TransName, McduWhite);
    put(*lines[2].labelLeft, "APPR AVAILABLE", McduWhite);
    // An ILS approach's frequency takes the label line under it.
    for (std::size_t row = 0; row < 3; ++row) {
        const model::TAPPR* appr =
            listEntry(fmgs.navdb.ApprList, Wide{st.McduListIndexes.ApprTop} + Wide(row));
        put(*lines[row + 2].dataLeft, appr ? approachLine(*appr, plan.ToAirport) : "", McduTurq);
        put(*lines[row + 3].labelRight,
            appr && appr->IsIls ? appr->Frequency + std::string(22, ' ') : "", McduTurq);
    }
}

} // namespace fpln
