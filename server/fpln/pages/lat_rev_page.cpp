// The LAT REV page of one element of the edited plan (RevisedIndex). Its keys
// prepare a hold at the element, jump to a next waypoint (a cut to a later
// element of the plan, or a database point inserted with a discontinuity
// behind it), open AIRWAYS or return; its screen shows the element and the
// prompts.

#include "common/plan/kinds.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/ident_lookup.h"
#include "server/navdb/position_text.h"

#include <cstdint>
#include <string>

namespace fpln {

namespace {

// The HOLD page starts from a right-hand hold of one-minute legs at the
// element, entered along the leg that reaches it.
void defaultHold(State& s)
{
    PlanRef plan = editedPlan(s);
    const std::int64_t r = s.RevisedIndex;
    const plan::TFPLN* fix = elementAt(plan.Fpln, r);
    if (!fix) return;
    const plan::TFPLN* before = elementAt(plan.Fpln, r - 1);
    plan::THold& h = s.EditedHold;
    h.FixLat = fix->Lat;
    h.FixLon = fix->Lon;
    h.InboundCourse = before ? text::roundHalfEven32(before->LegCourse) : 0;
    h.Turn = "R";
    h.LegIsTime = true;
    h.LegTime = 1;
    h.HoldLegDistance = 0;
    h.PlanIndex = s.RevisedIndex;
    s.McduPage = page::Hold;
}

// The scratchpad names the next waypoint: the last later element of that
// ident, else a database point.
void nextWaypoint(McduContext& ctx)
{
    State& s = ctx.fmgs.fpln;
    PlanRef plan = editedPlan(s);
    std::vector<plan::TFPLN>& f = plan.Fpln;
    const std::int64_t r = s.RevisedIndex;
    const plan::TFPLN* revised = elementAt(f, r);
    if (s.Scratchpad.empty() || !revised || plan::isDiscontinuity(*revised)) return;
    const auto after = static_cast<std::size_t>(r) + 1;

    for (std::size_t b = f.size(); b-- > after;) {
        if (f[b].Ident != s.Scratchpad) continue;
        removeElements(f, plan.Holds, after, b - after);
        s.Scratchpad.clear();
        return backToPlanPage(s);
    }

    std::vector<model::TNAVAID>& matches = ctx.fmgs.navdb.IdentMatches;
    navdb::LookupIdent(ctx.database.navaids, s.Scratchpad, ctx.aircraft.AircraftLat,
                       ctx.aircraft.AircraftLon, s.PilotWaypoints, matches);
    if (matches.empty()) {
        s.Scratchpad = NotInDatabaseText;
    } else if (matches.size() == 1) {
        insertElement(f, after, newPoint(matches[0].ident, matches[0].lat, matches[0].lon));
        insertElement(f, after + 1, newDiscontinuity());
        s.Scratchpad.clear();
        backToPlanPage(s);
    } else {
        s.DuplicateInsertIndex = static_cast<std::int32_t>(after);
        s.DuplicateInsertBefore = true;
        s.DuplicateAddDiscontinuity = true;
        s.McduPage = page::Duplicate;
        s.Scratchpad.clear();
    }
}

} // namespace

void latRevLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    switch (key) {
    case McduKey::LSK3:
        defaultHold(s);
        break;
    case McduKey::RSK3:
        nextWaypoint(ctx);
        break;
    case McduKey::RSK5:
        s.McduPage = page::Airways;
        ctx.fmgs.navdb.AirwayRows.clear();
        break;
    case McduKey::LSK6:
        backToPlanPage(s);
        break;
    default:
        break;
    }
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

} // namespace

void drawLatRevPage(McduScreen& s, model::Fmgs& fmgs)
{
    const State& st = fmgs.fpln;
    const plan::TFPLN* e = elementAt(editedPlan(st).Fpln, st.RevisedIndex);
    for (McduLine& line : s.lines)
        clearLine(line);

    put(*s.TitleLine, st.EditingSecondary ? "SEC LAT REV FROM  " : "LAT REV FROM      ", McduWhite);
    put(*s.TitleLeft, "", McduTurq);
    s.TitleRight->visible = true;
    put(*s.TitleRight, e ? e->Ident : "", McduGreen);

    auto& lines = s.lines;
    put(*lines[0].labelLeft, e ? std::string(29, ' ') + navdb::FormatPosition(e->Lat, e->Lon) : "",
        McduGreen);
    put(*lines[2].labelRight, "NEXT WPT", McduWhite);
    put(*lines[2].dataLeft, "<HOLD", McduWhite);
    put(*lines[2].dataRight, EmptyFieldText, McduTurq);
    put(*lines[3].labelLeft, "ENABLE", McduTurq);
    put(*lines[3].labelRight, "NEW DEST", McduWhite);
    put(*lines[3].dataLeft, "<ALTN", McduTurq);
    put(*lines[3].dataRight, EmptyFieldText, McduTurq);
    put(*lines[4].dataRight, "AIRWAYS>", McduWhite);
    returnLine(s);
}

} // namespace fpln
