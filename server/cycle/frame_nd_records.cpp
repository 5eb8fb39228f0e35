// ND records: the ND mode group, both flight plans, the traffic slots, the ND TCAS message and both
// hold lists, through the shared field lists of common/wire nd_records.h.
#include "common/nd/nd_scene.h"
#include "common/wire/nd_records.h"
#include "server/cycle/broadcast_frame.h"
#include "server/model/procedures.h"

#include <stdexcept>
#include <string>

namespace cycle {

namespace {

// A missing object throws here, so binding fails before a frame build can follow a null pointer.
const scene::Text* needText(const scene::Scene& scene, const char* name)
{
    const auto* found = scene.find<scene::Text>(name);
    if (!found) throw std::logic_error(std::string("ND object missing: ") + name);
    return found;
}

// A null pointer counts as hidden, so pool entries can be passed in without a test of their own.
bool shown(const scene::Node* n)
{
    return n && n->visible;
}

// Offset from the page's first line to the PLAN centre; 0 while the plan is
// empty (receivers use it only with elements).
std::int32_t planOffset(const std::vector<plan::TFPLN>& elements, const fpln::FplnCursor& cursor,
                        std::int32_t centre)
{
    return elements.empty() ? 0 : centre - cursor.firstLine;
}

// Follows the bound text pointers without testing them, so `nd` must come from bindNdFrameObjects,
// which throws rather than return one of them null.
void appendModeGroup(const model::Fmgs& fmgs, const NdFrameObjects& nd, std::string& frame)
{
    const State& c = fmgs.cycle;
    const fpln::State& f = fmgs.fpln;
    wire::ModeNdOut m;
    m.NdMode = c.NdMode;
    m.NdRange = c.NdRange;
    m.ApHeadingTarget = fmgs.core.ApHeadingTarget;
    m.FmaLateralActive = c.FmaLateralActive;
    m.Selector1Position = checkedPosition(c.NavSelector1);
    m.Selector2Position = checkedPosition(c.NavSelector2);
    m.IlsApproach = model::isIlsApproach(f.ActiveArrival);
    m.FplnAct = f.ActiveFplnCursor.toIndex;
    m.FplnShown = f.ActiveFplnCursor.firstLine;
    // Uses the cursor whose firstLine goes out as FplnShown, so with a non-empty plan FplnShown +
    // PlanOffset equals PlanPti. The secondary plan below keeps the same relation with its own
    // cursor.
    m.PlanOffset = planOffset(f.ActiveFpln, f.ActiveFplnCursor, c.PlanPointIndex);
    m.PlanPti = c.PlanPointIndex;
    m.SecFplnAct = f.SecondaryFplnCursor.toIndex;
    m.SecFplnShown = f.SecondaryFplnCursor.firstLine;
    m.SecPlanOffset = planOffset(f.SecondaryFpln, f.SecondaryFplnCursor, c.SecPlanPointIndex);
    m.SecPlanPti = c.SecPlanPointIndex;
    m.NavSelector1 = c.NavSelector1;
    m.NavSelector2 = c.NavSelector2;
    m.IrsAligned = f.ActiveInitA.IrsAligned;
    m.ShowSecondary = f.EditingSecondary;
    m.EfisFilter = c.EfisFilter;
    // Text and visibility travel separately: the text is sent even while it is hidden.
    m.AppTextVisible = nd.approachText->visible;
    m.AppText = nd.approachText->text;
    m.XtkText = nd.crossTrackText->text;
    m.XtkVisible = nd.crossTrackText->visible;
    wire::appendModeNdGroup(frame, m);
}

// A used slot as the last publish left its symbols; the altitude from this
// pass's table.
void appendTraffic(const model::Fmgs& fmgs, const nd::NdPools& pools, std::size_t i,
                   std::string& frame)
{
    wire::TrafficOut t;
    t.Slot = static_cast<std::int32_t>(i);
    // Stays null when none of the four symbols is shown; the record then has the hide class and
    // keeps its default X and Y.
    const scene::Node* symbol = nullptr;
    // The first visible symbol decides the class, in the order proximate, other, RA, TA. Should
    // two be visible at once, the earlier test wins and also supplies the position.
    if (shown(pools.TcasProxSymbols[i])) {
        symbol = pools.TcasProxSymbols[i];
        t.Class = wire::kTrafficProx;
    } else if (shown(pools.TcasOtherSymbols[i])) {
        symbol = pools.TcasOtherSymbols[i];
        t.Class = wire::kTrafficOther;
    } else if (shown(pools.TcasRaSymbols[i])) {
        symbol = pools.TcasRaSymbols[i];
        t.Class = wire::kTrafficRa;
    } else if (shown(pools.TcasTaSymbols[i])) {
        symbol = pools.TcasTaSymbols[i];
        t.Class = wire::kTrafficTa;
    } else {
        t.Class = wire::kTrafficHide;
    }
    if (symbol) {
        // The record's X is the scene's z coordinate, not its x; Y is the scene's y.
        t.X = symbol->position.z;
        t.Y = symbol->position.y;
    }
    // The up arrow is tested first and wins if both are visible; with neither, the trend is
    // steady.
    t.Trend = shown(pools.TcasUpArrows[i])     ? wire::kTrendUp
              : shown(pools.TcasDownArrows[i]) ? wire::kTrendDown
                                               : wire::kTrendSteady;
    t.Altitude = fmgs.cycle.TrafficAlt[i];
    t.Used = true;
    // A slot without a text object keeps the record's default AltText.
    if (const scene::Text* text = pools.TcasAltTexts[i]) t.AltText = text->text;
    wire::appendTrafficRecord(frame, t);
}

} // namespace

// Looks up by name or pointer, once, what appendNdRecords reads on each call. The result holds
// plain pointers into `fmgs`, so it must not outlive it, and has to be bound again if those scene
// objects are replaced.
NdFrameObjects bindNdFrameObjects(const model::Fmgs& fmgs)
{
    NdFrameObjects o;
    o.approachText = needText(fmgs.scene, nd::ApproachTextName);
    o.crossTrackText = needText(fmgs.scene, "XTKtext");
    o.tcasFlag = fmgs.ndmap.Publish.tcasFlag;
    if (!o.tcasFlag) throw std::logic_error("ND object missing: TCASflagND");
    o.pools = &fmgs.ndmap.Pools;
    return o;
}

// Appends in a fixed order: mode group, active and secondary plan, traffic slots, TCAS message,
// active and secondary holds. `nd` has to be bound from the same `fmgs`, or the texts and symbols
// would belong to another scene than the plans.
void appendNdRecords(const model::Fmgs& fmgs, const NdFrameObjects& nd, std::string& frame)
{
    const fpln::State& f = fmgs.fpln;
    appendModeGroup(fmgs, nd, frame);
    wire::appendPlanRecords(frame, wire::kActivePlanList, f.ActiveFpln);
    wire::appendPlanRecords(frame, wire::kSecondaryPlanList, f.SecondaryFpln);

    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        // A free slot gets a record too, so one pass covers each slot from 0 to TrafficSlotCount -
        // 1 in order.
        if (fmgs.cycle.TrafficUsed[i])
            appendTraffic(fmgs, *nd.pools, i, frame);
        else
            wire::appendNoTrafficRecord(frame, static_cast<std::int32_t>(i));
    }

    const scene::Text& flag = *nd.tcasFlag;
    const scene::Rgba colour = flag.material.emission;
    // The colour goes out alpha first, then red, green and blue.
    wire::appendTcasFlagRecord(frame,
                               {flag.visible, flag.text, colour.a, colour.r, colour.g, colour.b});

    wire::appendHoldRecords(frame, wire::kActiveHoldList, f.ActiveHolds);
    wire::appendHoldRecords(frame, wire::kSecondaryHoldList, f.SecondaryHolds);
}

} // namespace cycle
