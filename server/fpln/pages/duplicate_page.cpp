/*
 * Settles an ident with several database matches. The F-PLN page leaves the matches in
 * IdentMatches and the target place in the DuplicateInsert fields; a left key then puts its match
 * into the edited plan, updates leg distances and returns to that plan's page.
 */
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/plan_edit.h"
#include "server/model/mcdu_page_names.h"

#include <algorithm>

namespace fpln {

namespace {

void backToPlan(State& s)
{
    s.McduPage = s.EditingSecondary ? page::SecFpln : page::Fpln;
}

} // namespace

// Line k offers the k-th match; the page does not scroll, so the list alone
// says whether a line has a candidate.
void duplicateLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::LSK6) return backToPlan(s);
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
        // The clamp keeps the stored index within the plan; an index equal to the size inserts at
        // the end.
        const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(
            s.DuplicateInsertIndex, 0, static_cast<std::int64_t>(f.size())));
        insertElement(f, at, std::move(point));
        if (s.DuplicateAddDiscontinuity) insertElement(f, at + 1, newDiscontinuity());
    }
    // With firstLine 2 and 7 elements after the insertion, the last one fills the fifth row;
    // scrolling to 3 brings up the end marker.
    if (static_cast<std::int64_t>(f.size()) == plan.FplnCursor.firstLine + 5)
        ++plan.FplnCursor.firstLine;
    recomputeLegDistances(ctx);
    backToPlan(s);
}

} // namespace fpln
