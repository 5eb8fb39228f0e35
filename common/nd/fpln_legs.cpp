/*
 * Projects the points of both plan copies onto the ND, then works out leg courses, leg lengths and
 * the level-off point from the same copies. placeFlightPlanPoints has to run first: it lowers the
 * computed flags and sizes the result lists, and the later step raises flags only for values it
 * wrote. buildPlanLegsAndProfile fills the legs before placing the level-off point, because that
 * point is measured back along a leg course. With a received plan the legs stay as they came and
 * the stored points are only projected.
 */
#include "common/nd/fpln_legs.h"

#include "common/geo/geodesy.h"
#include "common/nd/descent_profile.h"
#include "common/nd/run_projection.h"
#include "common/plan/kinds.h"
#include "platform/text/numbers.h"

#include <cmath>

namespace nd {

namespace {

// No great-circle course is worked out for a leg that starts or ends at such an element.
bool breaksPath(const plan::TFPLpoint& p)
{
    return plan::isDiscontinuity(p) || plan::isHoldLeg(p);
}

// Every element but discontinuities, projected into xs/ys (one per element;
// the entries of discontinuities keep what they held).
void projectPlan(const MapRun& run, const std::vector<plan::TFPLN>& plan,
                 std::vector<long double>& xs, std::vector<long double>& ys)
{
    const NdProjector project = runProjector(run.fields, run.state);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan::isDiscontinuity(plan[i])) continue;
        const NdXY p = project(latLonOf(plan[i]));
        xs[i] = p.x;
        ys[i] = p.y;
    }
}

} // namespace

void placeFlightPlanPoints(MapRun& run)
{
    MapWorkerState& s = run.state;
    const MapWorkerFields& f = run.fields;
    // Step 9 returns early for plans of two elements or fewer, so the flags must be lowered here
    // for the publish to find nothing computed in that case.
    s.MapActiveLegComputed.assign(s.MapActivePlan.size(), false);
    s.MapSecLegComputed.assign(s.MapSecondaryPlan.size(), false);
    s.MapLevelOffDistanceComputed = false;
    s.MapLevelOffPointComputed = false;
    s.MapProfileComputed = false;
    s.MapActiveHoldsComputed = false;
    s.MapSecHoldsComputed = false;

    // projectPlan writes by element index and does not grow the lists, so they need their size
    // before it is called.
    s.MapFplnX.resize(s.MapActivePlan.size());
    s.MapFplnY.resize(s.MapActivePlan.size());
    s.MapSecFplnX.resize(s.MapSecondaryPlan.size());
    s.MapSecFplnY.resize(s.MapSecondaryPlan.size());

    if (s.MapActivePlan.size() == 1) {
        // A lone point is its own PLAN centre, whatever PlanCentre says.
        const geo::TLatLon only = latLonOf(s.MapActivePlan[0]);
        const NdXY p = ProjectToNd(
            f.NdMode, text::roundHalfEven32(f.Range), {s.MapAircraftLat, s.MapAircraftLon}, f.Hdg,
            f.Variation, only, only, planCentre(s.MapSecondaryPlan, f.SecPlanCentre), f.EditingSec);
        s.MapFplnX[0] = p.x;
        s.MapFplnY[0] = p.y;
    } else if (s.MapActivePlan.size() > 1) {
        projectPlan(run, s.MapActivePlan, s.MapFplnX, s.MapFplnY);
    }
    if (s.MapSecondaryPlan.size() > 1 && f.EditingSec)
        projectPlan(run, s.MapSecondaryPlan, s.MapSecFplnX, s.MapSecFplnY);
}

void BuildFplnPath(std::vector<plan::TFPLN>& plan, long double variationDeg,
                   std::vector<bool>& computed)
{
    computed.assign(plan.size(), false);
    for (std::size_t i = 0; i + 1 < plan.size(); ++i) {
        plan::TFPLN& a = plan[i];
        const plan::TFPLN& b = plan[i + 1];
        if (!breaksPath(a) && !breaksPath(b)) {
            long double course = geo::InitialBearing(a.Lat, a.Lon, b.Lat, b.Lon) - variationDeg;
            // A true bearing of 2 with variation 5 east gives -3, which wraps to 357. Exactly 360
            // is left as 360.
            if (course < 0) course += 360;
            if (course > 360) course -= 360;
            a.LegCourse = course;
            a.LegDistance = geo::GreatCircleDistance(a.Lat, a.Lon, b.Lat, b.Lon);
        } else if (plan::isHoldLeg(b)) {
            // The leg into a hold keeps the course and length of the leg before it.
            if (i == 0) continue;
            // The loop runs upwards, so the element before has already been handled when its
            // values are copied.
            a.LegCourse = plan[i - 1].LegCourse;
            a.LegDistance = plan[i - 1].LegDistance;
        } else if (!plan::isHoldLeg(a)) {
            // Reached when neither end is a hold leg and at least one is a discontinuity.
            a.LegCourse = plan::Unset;
            a.LegDistance = plan::Unset;
        } else {
            continue; // a hold leg keeps its own values
        }
        computed[i] = true;
    }
}

void placeLevelOffPoint(MapRun& run)
{
    MapWorkerState& s = run.state;
    const MapWorkerFields& f = run.fields;
    std::vector<plan::TFPLN>& plan = s.MapActivePlan;
    if (plan.empty()) return;
    plan::LevelOffPoint& stored = plan[0].computed.levelOff;
    // The negated test also catches a Vs that is not a number, and it keeps a zero Vs away from
    // the division below.
    if (!(f.Vs > 200)) {
        stored.distanceNm = 0;
        // Only the distance flag is raised, so the publish does not take the position as computed.
        s.MapLevelOffDistanceComputed = true;
        return;
    }
    const std::int32_t leg = f.ActiveLeg;
    // Requiring an index of at least 1 also makes plan[k - 1] below valid.
    if (leg <= 0 || static_cast<std::size_t>(leg) >= plan.size()) return;

    // Knots times feet over feet per hour gives NM: 300 kt with 6000 ft to climb at 2000 ft/min is
    // 300 * 6000 / 120000 = 15 NM.
    const long double l = f.Gs * f.AltToTarget / (f.Vs * 60);
    std::size_t k = static_cast<std::size_t>(leg);
    long double d = geo::GreatCircleDistance(f.Lat, f.Lon, plan[k].Lat, plan[k].Lon);
    // With 15 NM to fly, 10 NM to the TO waypoint and 8 NM on the next leg, d grows to 18 and k
    // moves on one element; the point then lies 3 NM back from plan[k].
    while (l > d && k + 1 < plan.size()) {
        d += geo::GreatCircleDistance(plan[k].Lat, plan[k].Lon, plan[k + 1].Lat, plan[k + 1].Lon);
        ++k;
    }
    // Measured back from the first point beyond it, along the leg into that point.
    const geo::TLatLon p = geo::SafeDestinationPoint(
        plan[k].Lat, plan[k].Lon, plan[k - 1].LegCourse + 180, d - l, f.Variation);
    stored = {l, p.lat, p.lon};
    s.MapLevelOffDistanceComputed = true;
    s.MapLevelOffPointComputed = true;
    const NdXY xy = projectOnRun(f, s, p);
    s.MapLevelOffX = xy.x;
    s.MapLevelOffY = xy.y;
}

void buildPlanLegsAndProfile(MapRun& run)
{
    MapWorkerState& s = run.state;
    if (s.MapActivePlan.size() <= 2) return;
    const plan::ComputedBlock& stored = s.MapActivePlan[0].computed;
    if (run.options.receivedPlan) {
        // The server's level-off point, where the server's ND shows it.
        const NdXY p = projectOnRun(run.fields, s, {stored.levelOff.lat, stored.levelOff.lon});
        s.MapLevelOffX = p.x;
        s.MapLevelOffY = p.y;
    } else {
        BuildFplnPath(s.MapActivePlan, run.fields.Variation, s.MapActiveLegComputed);
        BuildFplnPath(s.MapSecondaryPlan, run.fields.Variation, s.MapSecLegComputed);
        placeLevelOffPoint(run);
    }
    // The deceleration point stored by the last descent profile.
    const NdXY p = projectOnRun(run.fields, s, {stored.decel.lat, stored.decel.lon});
    // Projected on every run that gets here, since the descent profile is worked out only on the
    // slow run and may then replace these values.
    s.MapDecelX = p.x;
    s.MapDecelY = p.y;
    // Kept last because it inserts points into the active copy, after which the reference `stored`
    // may no longer be valid.
    if (!run.options.receivedPlan) placeDescentProfile(run);
}

} // namespace nd
