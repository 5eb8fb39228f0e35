// The DUPLICATE page: the matches of an ident typed on F-PLN or LAT REV, the
// nearest first. Its keys finish the insertion the opening page began; its
// screen lists the first five matches with their distance from the aircraft,
// kind, position and frequency.

#include "common/geo/geodesy.h"
#include "platform/text/numbers.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/model/display_numbers.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/position_text.h"

#include <algorithm>

namespace fpln {

// Line k offers the k-th match; the page does not scroll, so the list alone
// says whether a line has a candidate.
void duplicateLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::LSK6) return backToPlanPage(s);
    if (!isLeftLineKey(key)) return;
    const auto k = static_cast<std::size_t>(lineNumber(key) - 1);
    const std::vector<model::TNAVAID>& matches = ctx.fmgs.navdb.IdentMatches;
    if (k >= matches.size()) return;
    const model::TNAVAID& chosen = matches[k];

    PlanRef plan = editedPlan(s);
    std::vector<plan::TFPLN>& f = plan.Fpln;
    plan::TFPLN point = newPoint(chosen.ident, chosen.lat, chosen.lon);
    if (!s.DuplicateInsertBefore) {
        f.push_back(std::move(point));
    } else {
        const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(
            s.DuplicateInsertIndex, 0, static_cast<std::int64_t>(f.size())));
        insertElement(f, at, std::move(point));
        if (s.DuplicateAddDiscontinuity) insertElement(f, at + 1, newDiscontinuity());
    }
    if (static_cast<std::int64_t>(f.size()) == plan.FplnCursor.firstLine + 5)
        ++plan.FplnCursor.firstLine;
    recomputeLegDistances(ctx);
    backToPlanPage(s);
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

const std::string PositionFrequencyLabel = "LAT/LON" + std::string(16, ' ') + "FREQ";

} // namespace

void drawDuplicatePage(McduScreen& s, model::Fmgs& fmgs)
{
    put(*s.TitleLine, "DUPLICATE", McduWhite);
    s.TitleLine->visible = true;
    s.TitleLeft->material.emission = McduGreen;
    s.TitleRight->material.emission = McduTurq;

    const std::vector<model::TNAVAID>& matches = fmgs.navdb.IdentMatches;
    const long double lat = fmgs.cycle.AircraftLat;
    const long double lon = fmgs.cycle.AircraftLon;
    for (std::size_t i = 0; i < 5; ++i) {
        McduLine& line = s.lines[i];
        if (i >= matches.size()) {
            clearLine(line);
            continue;
        }
        const model::TNAVAID& m = matches[i];
        const long double nm = geo::GreatCircleDistance(lat, lon, m.lat, m.lon);
        put(*line.labelLeft, decimal(text::roundHalfEven32(nm)) + "NM  " + m.type, McduWhite);
        put(*line.labelRight, i == 0 ? PositionFrequencyLabel : "", McduWhite);
        put(*line.dataLeft, "*" + m.ident, McduTurq);
        put(*line.dataRight,
            navdb::FormatPosition(m.lat, m.lon) + "  " + model::formatDisplayFloat(m.frequency),
            McduGreen);
    }
    returnLine(s);
}

} // namespace fpln
