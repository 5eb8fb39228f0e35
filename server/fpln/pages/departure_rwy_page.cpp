// DEPARTURE runway page: the runways of the edited plan's origin, four at a
// time, with length and ILS. Choosing one loads its SIDs and opens the SID
// page; line 1 shows the departure already inserted.

#include "common/text/frequency_text.h"
#include "server/fpln/pages/departure_screen.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/procedure_files.h"

#include <cstdint>
#include <string>

namespace fpln {

namespace {

using Wide = std::int64_t;

// A runway of the list becomes the plan's runway; its SIDs replace SidList
// and none is chosen yet. The transition choice and its top stay.
void chooseRunway(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    const PlanRef plan = editedPlan(s);
    const Wide i = Wide{s.McduListIndexes.RwyTop} + lineNumber(key) - 2;
    const model::Tpiste* runway = listEntry(plan.FromAirport.runways, i);
    if (!runway) return;
    const std::string ident = runway->ident;
    model::ListSelections sel = editedSelections(s);
    sel.RwySel = static_cast<std::int32_t>(i);
    s.McduListIndexes.SidTop = 0;
    // A bad line of the SID file leaves out its SID alone: the load always ends.
    navdb::LoadSidFile(ctx.database.folder, plan.InitA.FromIcao, ident, ctx.fmgs.navdb.SidList);
    sel.SidSel = -1;
    s.McduPage = page::DepartureSid;
}

} // namespace

void departureRwyLineKey(McduContext& ctx, McduKey key)
{
    const int line = lineNumber(key);
    if (key == McduKey::LSK6)
        ctx.fmgs.fpln.McduPage = page::LatRevDep;
    else if (isLeftLineKey(key) && line >= 2 && line <= 5)
        chooseRunway(ctx, key);
}

void drawDepartureRwyPage(McduScreen& screen, model::Fmgs& fmgs)
{
    using model::McduTurq;
    using model::McduWhite;
    const State& st = fmgs.fpln;
    const ConstPlanRef plan = editedPlan(st);
    drawDepartureFrame(screen, st);

    auto& lines = screen.lines;
    const model::TSID& departure = plan.Departure;
    const auto field = [](scene::Text& text, const std::string& name) {
        if (name.empty())
            putNotChosen(text);
        else
            put(text, name, model::McduGreen);
    };
    field(*lines[0].dataLeft, departure.Runway);
    field(*screen.ViaText, departure.Sid);
    field(*lines[0].dataRight, transitionText(departure.Transition));
    put(*lines[1].labelLeft, "     AVAILABLE RUNWAYS", McduWhite);

    // A runway's ILS takes the label line under it.
    for (std::size_t row = 0; row < 4; ++row) {
        McduLine& line = lines[row + 1];
        McduLine& below = lines[row + 2];
        const model::Tpiste* r =
            listEntry(plan.FromAirport.runways, Wide{st.McduListIndexes.RwyTop} + Wide(row));
        put(*line.dataLeft, r ? "<- " + r->ident + "  " + decimal(r->lengthM) + "M" : "", McduTurq);
        put(*line.dataRight, r && r->ilsPresent ? "CRS" + decimal(r->ilsCourseDeg) : "", McduTurq);
        const bool ils = r && r->ilsPresent;
        put(*below.labelLeft, ils ? std::string(23, ' ') + "ILS" : "", McduTurq);
        put(*below.labelRight, ils ? text::frequencyText(r->ilsFrequencyMhz) : "", McduTurq);
    }
    put(*lines[5].dataLeft, "<-RETURN", McduWhite);
}

} // namespace fpln
