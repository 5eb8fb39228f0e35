#include "server/fpln/departure_insertion.h"

#include "common/plan/kinds.h"
#include "platform/text/latin1.h"
#include "platform/text/numbers.h"
#include "server/fpln/log.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/procedure_points.h"
#include "server/model/hold_list.h"

#include <optional>
#include <vector>

namespace fpln {

namespace {

// Runway metres per NM of the runway-length term of a runway-heading leg.
constexpr long double RunwayMetresPerNm = 1856;

} // namespace

bool insertDeparture(McduContext& ctx)
{
    State& s = ctx.fmgs.fpln;
    const PlanRef plan = editedPlan(s);
    model::ListSelections sel = editedSelections(s);
    const model::Tpiste* runwayEntry = listEntry(plan.FromAirport.runways, sel.RwySel);
    const model::TSIDroute* sid = listEntry(ctx.fmgs.navdb.SidList, sel.SidSel);
    if (!runwayEntry || !sid) return false;
    const model::Tpiste runway = *runwayEntry;
    // A transition kept from another SID is none.
    const std::int32_t transIndex =
        listEntry(sid->Transitions, sel.SidTransSel) ? sel.SidTransSel : 0;
    const model::Ttrans* transition = listEntry(sid->Transitions, transIndex);

    // The SID's points, then the transition's, on a copy: the list stays as read.
    std::vector<model::TSIDPoints> points = sid->Points;
    if (transition)
        for (model::TSIDPoints p : transition->Points) {
            p.FromSidTrans = true;
            points.push_back(std::move(p));
        }
    // A runway heading that is not a whole number gives no runway-heading
    // leg: refused before anything changes.
    const std::optional<std::int32_t> heading = text::tryParseInt(runway.heading);
    if (!heading) return false;
    sel.SidTransSel = transIndex;

    plan.Departure.Runway = runway.ident;
    plan.Departure.Sid = sid->Name;
    plan.Departure.Transition = transition ? transition->Name : "";

    // The procedure's elements, a point that gets no position left out.
    std::vector<plan::TFPLN> elements{newPoint(runway.ident, runway.lat, runway.lon)};
    elements[0].SidPoint = true;
    PointLegs legs;
    legs.reference = {plan.FromAirport.lat, plan.FromAirport.lon};
    legs.rwyHdgStart = {runway.lat, runway.lon};
    legs.rwyHdgCourse = *heading;
    legs.rwyHdgExtraNm = runway.lengthM / RunwayMetresPerNm;
    std::vector<const model::TSIDPoints*> placed;
    for (const model::TSIDPoints& p : points) {
        legs.previous = {elements.back().Lat, elements.back().Lon};
        const std::optional<geo::TLatLon> at = procedurePointPosition(p, legs);
        if (!at) {
            // A point without a kind, or a DME circle the course never meets
            // ahead: no element to fly to.
            qCWarning(fplnLog, "departure %s: point \"%s\" has no position and is left out",
                      text::logText(sid->Name).c_str(), text::logText(p.Ident).c_str());
            continue;
        }
        plan::TFPLN e = newPoint("", 0, 0);
        writeProcedurePoint(
            p, *at, p.FromSidTrans ? ProcedureSource::SidTransition : ProcedureSource::Sid, e);
        elements.push_back(std::move(e));
        placed.push_back(&p);
    }

    // Joined on the plan's first element, which keeps what the point leaves.
    std::vector<plan::TFPLN>& f = plan.Fpln;
    const bool joined = !f.empty() && !placed.empty() && placed.back()->Ident == f.front().Ident;
    if (joined) {
        const model::TSIDPoints& last = *placed.back();
        writeProcedurePoint(
            last, {elements.back().Lat, elements.back().Lon},
            last.FromSidTrans ? ProcedureSource::SidTransition : ProcedureSource::Sid, f.front());
        elements.pop_back();
    } else {
        elements.push_back(newDiscontinuity());
    }
    f.insert(f.begin(), elements.begin(), elements.end());
    model::ActualizeHold(f, plan.Holds);

    std::vector<std::int32_t> positions;
    std::vector<plan::THold> holds;
    for (std::size_t k = 0; k < placed.size(); ++k)
        if (placed[k]->HasHold) {
            positions.push_back(static_cast<std::int32_t>(k + 1));
            holds.push_back(procedureHold(*placed[k], f[k + 1]));
        }

    plan.FplnCursor.toIndex = 1;
    recomputeLegDistances(ctx);
    backToPlanPage(s);
    if (!holds.empty()) model::InsertHolds(s, positions, holds);
    return true;
}

} // namespace fpln
