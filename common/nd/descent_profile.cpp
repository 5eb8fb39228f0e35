#include "common/nd/descent_profile.h"

#include "common/geo/geodesy.h"
#include "common/nd/map_run.h"
#include "common/nd/run_projection.h"
#include "common/plan/kinds.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace nd {

namespace {

using Plan = std::vector<plan::TFPLN>;

constexpr long double NmPerFt = 0.000164578834L;
constexpr long double Fl100Ft = 10000;
constexpr long double DecelDistanceNm = 15;
constexpr long double ShallowDeg = 3;
constexpr long double SteepDeg = 5;

long double tanDeg(long double deg)
{
    return std::tan(deg * geo::Pi / 180);
}

long double distance(const plan::TFPLpoint& a, const plan::TFPLpoint& b)
{
    return geo::GreatCircleDistance(a.Lat, a.Lon, b.Lat, b.Lon);
}

// Height (ft) gained over distanceNm at the descent angle.
long double heightOver(long double distanceNm, long double angleDeg)
{
    return distanceNm * tanDeg(angleDeg) / NmPerFt;
}

// The point `heightFt` of descent at angleDeg before element `to`, on the leg
// from `from`.
geo::TLatLon backAlongLeg(const plan::TFPLpoint& to, const plan::TFPLpoint& from,
                          long double heightFt, long double angleDeg)
{
    return geo::SafeDestinationPoint(to.Lat, to.Lon,
                                     geo::InitialBearing(to.Lat, to.Lon, from.Lat, from.Lon),
                                     heightFt * NmPerFt / tanDeg(angleDeg), 0);
}

plan::TFPLN pseudoPoint(std::string_view ident, geo::TLatLon at)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = at.lat;
    e.Lon = at.lon;
    return e;
}

bool isPseudoPoint(const plan::TFPLpoint& p)
{
    return p.Ident == TodPseudoIdent || p.Ident == Fl100PseudoIdent;
}

// The constraint applied to the altitude the descent gives at a point; any
// other kind leaves the point's value.
std::int32_t constrained(const plan::TFPLpoint& p, std::int64_t descentFt)
{
    const std::int32_t h = text::saturate32(descentFt);
    if (p.AltCstrKind.empty()) return h;
    if (p.AltCstrKind == "EXACT") return p.AltCstr;
    if (p.AltCstrKind == "MAX") return std::min(p.AltCstr, h);
    if (p.AltCstrKind == "MIN") return std::max(p.AltCstr, h);
    return p.PassAltitude;
}

// The element before `index` that is no discontinuity; nullopt when there is
// none. A discontinuity has no position: the route goes on from the point
// before it.
std::optional<std::size_t> pointBefore(const Plan& plan, std::size_t index)
{
    while (index > 0)
        if (!plan::isDiscontinuity(plan[--index])) return index;
    return std::nullopt;
}

// The element after `index` that is no discontinuity (the plan's size when
// there is none).
std::size_t pointAfter(const Plan& plan, std::size_t index)
{
    while (++index < plan.size() && plan::isDiscontinuity(plan[index])) {
    }
    return index;
}

// Length of the leg into every element, 0 for element 0, for the legs that
// end in a hold leg and for discontinuities; the leg after a discontinuity
// runs from the point before it.
std::vector<long double> legsSkippingHolds(const Plan& plan)
{
    std::vector<long double> legs(plan.size(), 0);
    for (std::size_t j = 1; j < plan.size(); ++j) {
        if (plan::isHoldLeg(plan[j]) || plan::isDiscontinuity(plan[j])) continue;
        if (const std::optional<std::size_t> from = pointBefore(plan, j))
            legs[j] = distance(plan[*from], plan[j]);
    }
    return legs;
}

// The sum of the legs after `index`, added in plan order.
long double remainingOf(const std::vector<long double>& legs, std::size_t index)
{
    long double sum = 0;
    for (std::size_t j = index + 1; j < legs.size(); ++j)
        sum += legs[j];
    return std::isnan(sum) ? 0 : sum;
}

void placeDecelPoint(MapRun& run)
{
    Plan& plan = run.state.MapActivePlan;
    plan::DecelPoint& decel = plan[0].computed.decel;
    decel.found = false;
    // The legs are measured once: the search adds up the rest of the plan at
    // every point.
    const std::vector<long double> legs = legsSkippingHolds(plan);
    // 15 NM or less left from element 0: there is no leg to place it on.
    if (remainingOf(legs, 0) <= DecelDistanceNm) return;
    for (std::size_t i = 1; i < plan.size(); ++i) {
        const long double left = remainingOf(legs, i);
        if (left > DecelDistanceNm) continue;
        // On the leg into element i, 15 NM before the end of the plan; the
        // leg after a discontinuity comes from the point before it.
        const plan::TFPLN& from = plan[pointBefore(plan, i).value_or(i - 1)];
        const geo::TLatLon at = geo::SafeDestinationPoint(
            plan[i].Lat, plan[i].Lon,
            geo::InitialBearing(plan[i].Lat, plan[i].Lon, from.Lat, from.Lon),
            DecelDistanceNm - left, 0);
        decel = {at.lat, at.lon, true, static_cast<std::int32_t>(i)};
        const NdXY xy = projectOnRun(run.fields, run.state, at);
        run.state.MapDecelX = xy.x;
        run.state.MapDecelY = xy.y;
        return;
    }
}

// The last element's altitude, from its distance to the destination airport.
void placeLastPoint(const MapRun& run, plan::TFPLN& last)
{
    const long double toDest =
        geo::GreatCircleDistance(last.Lat, last.Lon, run.fields.DestLat, run.fields.DestLon);
    const std::int32_t h = text::roundHalfEven32(heightOver(toDest, ShallowDeg));
    if (last.AltCstrKind.empty())
        last.PassAltitude = h;
    else if (last.AltCstrKind == "MAX")
        last.PassAltitude = std::min(h, last.AltCstr);
    else if (last.AltCstrKind == "MIN" || last.AltCstrKind == "EXACT")
        last.PassAltitude = last.AltCstr;
}

// Walks back from the second-to-last element, inserting the FL100 point on
// the leg where the descent passes 10,000 ft. Returns the index where the
// predicted altitude reached the cruise level, or nullopt when element 0 was
// reached below it. A discontinuity is stepped over: the leg across it runs
// between the points on either side, and it gets no altitude of its own.
std::optional<std::size_t> walkBack(Plan& plan, std::int32_t cruiseFl)
{
    const long double cruiseFt = static_cast<long double>(cruiseFl) * 100;
    std::size_t i = plan.size() - 2;
    for (;;) {
        if (plan::isDiscontinuity(plan[i])) {
            if (i == 0) return std::nullopt;
            --i;
            continue;
        }
        std::size_t n = pointAfter(plan, i);
        long double angle = ShallowDeg;
        const std::int64_t idx = static_cast<std::int64_t>(i);
        const long double below = plan[n].PassAltitude;
        if (below >= Fl100Ft && CheckFplnLegFlags(idx, plan)) {
            angle = SteepDeg;
        } else if (below < Fl100Ft && CheckFplnLegFlags(idx, plan) &&
                   below + heightOver(distance(plan[i], plan[n]), ShallowDeg) >= Fl100Ft) {
            plan::TFPLN fl100 = pseudoPoint(
                Fl100PseudoIdent, backAlongLeg(plan[n], plan[i], Fl100Ft - below, ShallowDeg));
            fl100.AltCstr = static_cast<std::int32_t>(Fl100Ft);
            fl100.AltCstrKind = "EXACT";
            // Just before n, past any discontinuity: the point lies on the
            // leg that ends at n.
            plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(n), std::move(fl100));
            i = n; // the walk goes on from the FL100 point
            n = i + 1;
        }
        const std::int64_t descent =
            text::roundHalfEven(heightOver(distance(plan[i], plan[n]), angle)) +
            plan[n].PassAltitude;
        plan[i].PassAltitude = constrained(plan[i], descent);
        if (plan[i].PassAltitude >= cruiseFt) return i;
        if (i == 0) return std::nullopt;
        --i;
    }
}

} // namespace

bool isProcedurePoint(const plan::TFPLpoint& p)
{
    return p.StarPoint || p.StarTransPoint || p.ApprPoint || p.ViaPoint;
}

long double FplnDistanceSkippingHolds(std::int64_t index, const std::vector<plan::TFPLN>& plan)
{
    if (index < 0) index = 0;
    return remainingOf(legsSkippingHolds(plan), static_cast<std::size_t>(index));
}

bool CheckFplnLegFlags(std::int64_t index, const std::vector<plan::TFPLN>& plan)
{
    const std::int64_t last = static_cast<std::int64_t>(plan.size()) - 1;
    for (std::int64_t j = index; j > 1 && j <= last; ++j) {
        const plan::TFPLN& e = plan[static_cast<std::size_t>(j)];
        if (!isProcedurePoint(e)) break;
        if (!e.SpeedCstrKind.empty()) return false;
    }
    return true;
}

void placeDescentProfile(MapRun& run)
{
    MapWorkerState& s = run.state;
    Plan& plan = s.MapActivePlan;
    s.MapProfileComputed = false;
    if (run.fields.RunCounter != SlowRun || plan.size() < 2 || !isProcedurePoint(plan.back()) ||
        plan::isDiscontinuity(plan[0]))
        return;

    placeDecelPoint(run);
    std::erase_if(plan, [](const plan::TFPLN& e) { return isPseudoPoint(e); });
    // The descent ends at the approach's runway threshold, at the runway's
    // height; the missed approach after it is set aside while the profile is
    // walked and gets no predicted altitude.
    Plan missedApproach;
    if (const auto runway = std::find_if(plan.begin() + 1, plan.end(),
                                         [](const plan::TFPLN& e) { return e.RunwayPoint; });
        runway != plan.end()) {
        missedApproach.assign(std::make_move_iterator(runway + 1),
                              std::make_move_iterator(plan.end()));
        plan.erase(runway + 1, plan.end());
        runway->PassAltitude = run.DestRunwayElevationFt;
        for (plan::TFPLN& e : missedApproach)
            e.PassAltitude = 0;
    } else {
        placeLastPoint(run, plan.back());
    }

    // A plan without a top of descent shows none: nothing is kept from an
    // earlier plan.
    geo::TLatLon todAt{0, 0};
    const std::int32_t cruiseFl = run.fields.CruiseFl;
    if (cruiseFl > 0) {
        if (const std::optional<std::size_t> top = walkBack(plan, cruiseFl)) {
            const std::size_t i = *top;
            const std::size_t n = pointAfter(plan, i);
            const long double cruiseFt = static_cast<long double>(cruiseFl) * 100;
            const geo::TLatLon at =
                backAlongLeg(plan[n], plan[i], cruiseFt - plan[n].PassAltitude, SteepDeg);
            plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(n),
                        pseudoPoint(TodPseudoIdent, at));
            todAt = at;
        }
    }
    plan.insert(plan.end(), std::make_move_iterator(missedApproach.begin()),
                std::make_move_iterator(missedApproach.end()));

    plan::ProfilePoint& tod = plan[0].computed.topOfDescent;
    tod = {0, todAt.lat, todAt.lon, plan::Unset};
    plan::ProfilePoint& fl100 = plan[0].computed.fl100;
    fl100.index = plan::Unset;
    if (const auto at =
            std::find_if(plan.begin(), plan.end(),
                         [](const plan::TFPLN& e) { return e.Ident == TodPseudoIdent; });
        at != plan.end()) {
        const auto index = at - plan.begin();
        tod.distanceNm = FplnDistanceSkippingHolds(index, plan);
        tod.index = static_cast<std::int32_t>(index);
        plan.erase(at);
    }
    if (const auto at =
            std::find_if(plan.begin(), plan.end(),
                         [](const plan::TFPLN& e) { return e.Ident == Fl100PseudoIdent; });
        at != plan.end()) {
        const auto index = at - plan.begin();
        fl100 = {FplnDistanceSkippingHolds(index, plan), at->Lat, at->Lon,
                 static_cast<std::int32_t>(index)};
        plan.erase(at);
    }
    // A constraint below FL100 after the crossing can make the walk insert a
    // second FL100 point; the copy must end with the elements it had.
    std::erase_if(plan, [](const plan::TFPLN& e) { return isPseudoPoint(e); });
    s.MapProfileComputed = true;

    const NdXY xy = projectOnRunFixedCentre(run.fields, s, {tod.lat, tod.lon});
    s.MapTodX = xy.x;
    s.MapTodY = xy.y;
}

} // namespace nd
