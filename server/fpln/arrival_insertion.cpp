#include "server/fpln/arrival_insertion.h"

#include "common/plan/kinds.h"
#include "common/text/number_text.h"
#include "platform/text/latin1.h"
#include "platform/text/numbers.h"
#include "server/fpln/log.h"
#include "server/fpln/nav_frequency.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/procedure_points.h"
#include "server/model/hold_list.h"
#include "server/model/radio_offsets.h"

#include <optional>
#include <string_view>
#include <vector>

namespace fpln {

namespace {

// The ND's approach label, read back by the localiser law.
constexpr std::string_view ApproachTextName = "APPtext";
// A runway-heading leg of the active plan behind a discontinuity starts this
// much further out.
constexpr long double DiscontinuityExtraNm = 1.5L;

bool hasKind(const model::TSIDPoints& p)
{
    return p.IsRwyHdg || p.IsRwy || p.IsLatLon || p.IsRdlDme || p.IsDmeIntcpt || p.IsIntcpt;
}

// Copies of the points with one origin mark set; a point without a kind has
// no element to give and is left out.
void appendMarked(std::vector<model::TSIDPoints>& merged,
                  const std::vector<model::TSIDPoints>& points, bool model::TSIDPoints::*mark)
{
    for (model::TSIDPoints p : points) {
        if (!hasKind(p)) continue;
        p.FromSidTrans = p.FromStarTrans = p.FromVia = p.FromAppr = false;
        if (mark) p.*mark = true;
        merged.push_back(std::move(p));
    }
}

ProcedureSource sourceOf(const model::TSIDPoints& p)
{
    if (p.IsRwyHdg || p.FromAppr) return ProcedureSource::Approach;
    if (p.FromStarTrans) return ProcedureSource::StarTransition;
    if (p.FromVia) return ProcedureSource::Via;
    return ProcedureSource::Star;
}

std::string approachLabel(const std::string& kind)
{
    return kind == "RNAV" ? "RNV APP" : kind + " APP";
}

// NAV1 on the approach's ILS, and the approach label.
void tuneAndLabel(McduContext& ctx, const model::TAPPR& appr)
{
    State& s = ctx.fmgs.fpln;
    if (appr.IsIls) {
        const std::uint16_t word = navFrequencyBcd(text::StrToFloatAnySep(appr.Frequency));
        ctx.kept.write<std::uint16_t>(ctx.link, model::Nav1BcdOffset, word);
        s.ApprLabelOn = true;
    }
    if (auto* label = ctx.fmgs.scene.find<scene::Text>(ApproachTextName)) {
        label->text = approachLabel(appr.Kind);
        label->visible = true;
    }
    s.ApprLabelOn = true;
}

} // namespace

bool insertArrival(McduContext& ctx)
{
    model::Fmgs& fmgs = ctx.fmgs;
    State& s = fmgs.fpln;
    const PlanRef plan = editedPlan(s);
    model::ListSelections sel = editedSelections(s);
    const model::TAPPR* appr = listEntry(fmgs.navdb.ApprList, sel.ApprSel);
    const model::TSTARroute* star = listEntry(fmgs.navdb.StarList, sel.StarSel);
    if (!appr || !star) {
        // The prompt follows the STAR alone: an approach list read since
        // (another destination) leaves no approach to insert.
        qCWarning(fplnLog, "arrival: no approach chosen with the STAR; nothing inserted");
        return false;
    }
    // A choice kept from another STAR or approach is none.
    const std::int32_t transIndex =
        listEntry(star->Transitions, sel.StarTransSel) ? sel.StarTransSel : 0;
    const std::int32_t viaIndex = listEntry(appr->Vias, sel.ViaSel) ? sel.ViaSel : 0;
    const model::Ttrans* trans = listEntry(star->Transitions, transIndex);
    const model::Ttrans* via = listEntry(appr->Vias, viaIndex);

    // Transition, STAR, VIA and approach points, on copies: the lists stay
    // as read.
    std::vector<model::TSIDPoints> merged;
    if (trans && transIndex > 0)
        appendMarked(merged, trans->Points, &model::TSIDPoints::FromStarTrans);
    appendMarked(merged, star->Points, nullptr);
    if (via && viaIndex > 0) appendMarked(merged, via->Points, &model::TSIDPoints::FromVia);
    appendMarked(merged, appr->Points, &model::TSIDPoints::FromAppr);
    if (merged.empty()) {
        qCWarning(fplnLog, "arrival %s %s: no point to insert", text::logText(star->Name).c_str(),
                  text::logText(appr->Name).c_str());
        return false;
    }

    std::vector<plan::TFPLN>& f = plan.Fpln;
    const std::size_t before = f.size();
    const bool joined = before > 0 && f.back().Ident == merged.front().Ident;
    const std::size_t first = joined ? 1 : 0;
    const bool activeBehindDiscontinuity = !s.EditingSecondary && before > 0 && !joined;

    // Runway-heading legs fly the heading of the approach's runway (the last
    // of that ident); without it, or with a heading that is no whole number,
    // they have no place: refused before anything changes.
    const model::Tpiste* runway = nullptr;
    std::optional<std::int32_t> heading;
    for (std::size_t k = first; k < merged.size(); ++k) {
        if (!merged[k].IsRwyHdg) continue;
        for (const model::Tpiste& r : plan.ToAirport.runways)
            if (r.ident == appr->Runway) runway = &r;
        if (runway) heading = text::tryParseInt(runway->heading);
        if (!heading) {
            qCWarning(fplnLog, "arrival %s: runway %s has no heading at %s; nothing inserted",
                      text::logText(appr->Name).c_str(), text::logText(appr->Runway).c_str(),
                      text::logText(plan.ToAirport.icao).c_str());
            return false;
        }
        break;
    }

    sel.StarTransSel = transIndex;
    sel.ViaSel = viaIndex;
    plan.Arrival = {appr->Name,   via ? via->Name : "", star->Name, trans ? trans->Name : "",
                    appr->Runway, appr->IsIls};
    if (!s.EditingSecondary) tuneAndLabel(ctx, *appr);

    const geo::TLatLon destination{plan.ToAirport.lat, plan.ToAirport.lon};
    const geo::TLatLon runwayAt = runway ? geo::TLatLon{runway->lat, runway->lon} : destination;
    PointLegs legs;
    legs.reference = destination;
    legs.rwyHdgCourse = heading.value_or(0);
    if (activeBehindDiscontinuity) {
        legs.rwyHdgExtraNm = DiscontinuityExtraNm;
        legs.rwyHdgVariationAt = runwayAt;
    }

    std::vector<plan::TFPLN> added;
    if (!joined) added.push_back(newDiscontinuity());
    std::vector<std::int32_t> positions;
    std::vector<plan::THold> holds;
    for (std::size_t k = first; k < merged.size(); ++k) {
        const model::TSIDPoints& p = merged[k];
        const plan::TFPLN& prev = added.empty() ? f.back() : added.back();
        if (!plan::isDiscontinuity(prev)) {
            legs.previous = legs.rwyHdgStart = {prev.Lat, prev.Lon};
        } else {
            // Behind a discontinuity a computed leg starts from a real place:
            // the runway, or the destination.
            legs.previous = destination;
            legs.rwyHdgStart = runwayAt;
        }
        plan::TFPLN e = newPoint(p.Ident, p.Lat, p.Lon);
        if (p.IsRwy && !p.IsRwyHdg) {
            e.Overfly = p.Overfly;
            e.ApprPoint = true;
            e.RunwayPoint = true;
            added.push_back(std::move(e));
            continue;
        }
        const std::optional<geo::TLatLon> at = procedurePointPosition(p, legs);
        if (!at) {
            qCWarning(fplnLog, "arrival %s: point \"%s\" has no position and is left out",
                      text::logText(star->Name).c_str(), text::logText(p.Ident).c_str());
            continue;
        }
        writeProcedurePoint(p, *at, sourceOf(p), e);
        added.push_back(std::move(e));
        if (p.HasHold) {
            positions.push_back(static_cast<std::int32_t>(before + added.size() - 1));
            holds.push_back(procedureHold(p, added.back()));
        }
    }
    f.insert(f.end(), added.begin(), added.end());

    recomputeLegDistances(ctx);
    backToPlanPage(s);
    if (!holds.empty()) model::InsertHolds(s, positions, holds);
    return true;
}

} // namespace fpln
