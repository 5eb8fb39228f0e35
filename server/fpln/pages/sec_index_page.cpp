// The SEC INDEX page: the secondary plan copied from the active one, shown,
// deleted, or made the active plan by exchanging the two.

#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_screen_objects.h"

#include <utility>

namespace fpln {

namespace {

// Every member of a plan's state, the airports included so that the INIT A
// names and the airport records never disagree.
template <class Op> void eachPlanMember(State& s, Op op)
{
    PlanRef a = activePlan(s);
    PlanRef b = secondaryPlan(s);
    op(a.Fpln, b.Fpln);
    op(a.Holds, b.Holds);
    op(a.FplnCursor, b.FplnCursor);
    op(a.InitA, b.InitA);
    op(a.InitB, b.InitB);
    op(a.Perf, b.Perf);
    op(a.FromAirport, b.FromAirport);
    op(a.ToAirport, b.ToAirport);
    op(a.Departure, b.Departure);
    op(a.Arrival, b.Arrival);
    op(s.ApprLabelOn, s.SecApprLabelOn);
    // The VIA and transition selections stay with their slot.
    model::ListSelections sa = model::activeSelections(s.McduListIndexes);
    model::ListSelections sb = model::secondarySelections(s.McduListIndexes);
    op(sa.RwySel, sb.RwySel);
    op(sa.ApprSel, sb.ApprSel);
    op(sa.SidSel, sb.SidSel);
    op(sa.StarSel, sb.StarSel);
}

void copyActive(State& s)
{
    eachPlanMember(s, [](const auto& active, auto& secondary) { secondary = active; });
    s.McduPage = page::SecFpln;
}

// IrsAligned stays set once set: the alignment belongs to the aircraft.
void activateSecondary(State& s)
{
    const bool aligned = s.ActiveInitA.IrsAligned;
    eachPlanMember(s, [](auto& active, auto& secondary) {
        using std::swap;
        swap(active, secondary);
    });
    if (aligned) s.ActiveInitA.IrsAligned = true;
}

void showSecondaryPlan(State& s)
{
    s.McduPage = page::SecFpln;
    s.SecondaryFplnCursor.firstLine =
        s.SecondaryFpln.size() < 3 ? -1 : s.SecondaryFplnCursor.toIndex - 1;
}

} // namespace

void secIndexLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    switch (key) {
    case McduKey::LSK1:
        return copyActive(s);
    case McduKey::LSK2:
        return showSecondaryPlan(s);
    case McduKey::LSK3:
        return s.SecondaryFpln.clear();
    case McduKey::LSK4:
        return activateSecondary(s);
    case McduKey::RSK1:
        if (s.SecondaryFpln.empty()) s.McduPage = page::SecInitA;
        return;
    default:
        return;
    }
}

void drawSecIndexPage(McduScreen& s, model::Fmgs& fmgs)
{
    using model::McduTurq;
    using model::McduWhite;
    const bool empty = fmgs.fpln.SecondaryFpln.empty();
    s.flechedroite->visible = false;
    s.flechegauche->visible = false;
    put(*s.TitleLine, "SEC INDEX", McduWhite);
    s.TitleLeft->text.clear();
    s.TitleRight->text.clear();
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.lines[0].dataLeft, "<COPY ACTIVE", McduTurq);
    put(*s.lines[0].dataRight, empty ? "INIT>" : "", McduWhite);
    put(*s.lines[1].dataLeft, "<SEC F-PLN", McduWhite);
    if (!empty) {
        put(*s.lines[2].dataLeft, "<DELETE SEC", McduTurq);
        put(*s.lines[3].dataLeft, "*ACTIVATE SEC", boxAmber(s));
    }
}

} // namespace fpln
