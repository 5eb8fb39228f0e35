#include "common/nd/turn_arcs.h"

#include "common/nd/drawn_circle.h"
#include "common/nd/hold_racetracks.h"
#include "common/nd/run_projection.h"
#include "common/plan/kinds.h"

#include <cmath>
#include <utility>
#include <vector>

namespace nd {

namespace {

geo::TLatLon along(const geo::TPlace& from, long double courseTrueDeg, long double distanceNm)
{
    return geo::SafeDestinationPoint(from, geo::CourseAngle(courseTrueDeg, 0),
                                     geo::DistanceArc(distanceNm));
}

struct StoredTurn
{
    bool computed = false;
    TurnArc points{};
};

} // namespace

TurnDirection turnDirection(long double inDeg, long double outDeg)
{
    if (inDeg < outDeg) return outDeg - inDeg <= 180 ? TurnDirection::Right : TurnDirection::Left;
    if (inDeg > outDeg) return inDeg - outDeg > 180 ? TurnDirection::Right : TurnDirection::Left;
    return TurnDirection::Unknown;
}

std::optional<FlyByArc> flyByArc(geo::TLatLon previous, geo::TLatLon waypoint, geo::TLatLon next,
                                 long double r, TurnDirection& lastDirection)
{
    const geo::TPlace pp = geo::PlaceOf(previous), pw = geo::PlaceOf(waypoint),
                      pn = geo::PlaceOf(next);
    // Angle at the waypoint between the directions to its neighbours.
    const geo::TDistanceBearing back = geo::DistanceAndBearing(pw, pp);
    const geo::TDistanceBearing ahead = geo::DistanceAndBearing(pw, pn);
    const long double b1 = geo::degToRad(back.bearingDeg);
    const long double b2 = geo::degToRad(ahead.bearingDeg);
    const long double a = std::acos(
        (std::cos(b1) * std::cos(b2) + std::sin(b1) * std::sin(b2)) /
        (std::hypot(std::cos(b1), std::sin(b1)) * std::hypot(std::cos(b2), std::sin(b2))));
    const long double t = r / std::tan(std::fabs(a) / 2);
    if (std::isnan(t) || t >= back.distanceNm || t >= ahead.distanceNm) return std::nullopt;

    const long double in = geo::InitialBearing(pp, pw);
    const long double out = ahead.bearingDeg;
    const TurnDirection found = turnDirection(in, out);
    if (found != TurnDirection::Unknown) lastDirection = found;
    // Equal courses at the first turn of a run: no side to draw the arc on.
    if (lastDirection == TurnDirection::Unknown) return std::nullopt;
    const bool right = lastDirection == TurnDirection::Right;

    FlyByArc arc;
    const geo::TLatLon t1 = along(pw, in - 180, t);
    const geo::TLatLon t2 = along(pw, out, t);
    arc.centre = along(geo::PlaceOf(t1), right ? in + 90 : in - 90, r);
    const geo::TPlace centre = geo::PlaceOf(arc.centre);
    const DrawnCircle c(centre, r);

    const long double bw = geo::InitialBearing(centre, pw);
    long double h = std::fabs(bw - geo::InitialBearing(centre, geo::PlaceOf(t1)));
    if (h > 180) h = 360 - h; // half the swept angle
    TurnArc& p = arc.points;
    for (int k = 1; k <= 9; ++k)
        p[k] = c.at(bw - static_cast<long double>(10 - k) / 10 * h);
    for (int k = 11; k <= 19; ++k)
        p[k] = c.at(bw + static_cast<long double>(k - 10) / 10 * h);
    if (!right) // both directions run from T1 to T2
        for (int k = 1; k <= 9; ++k)
            std::swap(p[k], p[20 - k]);
    p[0] = t1;
    p[10] = c.at(bw);
    p[20] = t2;
    return arc;
}

TurnArc overflyTurn(geo::TLatLon previous, geo::TLatLon waypoint, geo::TLatLon next, long double r,
                    TurnDirection& lastDirection)
{
    const geo::TPlace pw = geo::PlaceOf(waypoint), pn = geo::PlaceOf(next);
    const long double in = geo::InitialBearing(geo::PlaceOf(previous), pw);
    const long double out = geo::InitialBearing(pw, pn);
    TurnDirection found = turnDirection(in, out);
    if (found == TurnDirection::Unknown) found = TurnDirection::Right;
    lastDirection = found;
    const bool right = found == TurnDirection::Right;

    const geo::TPlace centre = geo::PlaceOf(along(pw, right ? in + 90 : in - 90, r));
    const DrawnCircle c(centre, r);
    const long double bw = geo::InitialBearing(centre, pw);
    const geo::TDistanceBearing toNext = geo::DistanceAndBearing(centre, pn);
    // Angular radius of the circle and distance of the next point, as on the
    // sphere: the tangent from the next point touches the circle where the
    // angle at the centre has the cosine tan(radius) / tan(distance).
    const long double radius = geo::DistanceArc(r).rad;
    const long double apart = toNext.distanceNm / geo::EarthRadiusNm;

    TurnArc p{};
    p[0] = waypoint;
    long double bt = toNext.bearingDeg;
    const bool inside = !(apart > radius);
    if (!inside) {
        // The tangent the aircraft leaves on: around the circle in the turn
        // direction, the clockwise one for a right turn.
        const long double atCentre = geo::radToDeg(std::acos(std::tan(radius) / std::tan(apart)));
        bt = right ? bt - atCentre : bt + atCentre;
    }
    // Else the next point lies inside the turn circle: no tangent leads to
    // it, so the turn ends there.

    // Around the circle in the turn direction, however far that is; a next
    // point straight ahead leaves at once, not after a full circle.
    long double sweep = std::fmod(right ? bt - bw : bw - bt, 360.0L);
    if (sweep < 0) sweep += 360;
    if (360 - sweep < 1e-6L) sweep = 0;
    if (!right) sweep = -sweep;
    for (int k = 1; k <= 19; ++k)
        p[k] = c.at(bw + sweep * k / 20);
    p[20] = inside ? next : c.at(bw + sweep);
    return p;
}

void drawTurnArcs(MapRun& run)
{
    MapWorkerState& s = run.state;
    const std::vector<plan::TFPLN>& plan = s.MapActivePlan;
    const std::size_t n = plan.size();
    s.MapTurnArcX.resize(n);
    s.MapTurnArcY.resize(n);
    s.MapTurnArcShown.assign(n, false);
    if (n < 3) return;
    const NdProjector project = runProjectorFixedCentre(run.fields, s);

    const long double r = TurnRadius(run.fields.Gs);
    std::vector<StoredTurn> store(n); // overfly turns of this run
    TurnDirection lastDirection = TurnDirection::Unknown;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const plan::TFPLN& p = plan[i - 1];
        const plan::TFPLN& w = plan[i];
        const plan::TFPLN& nx = plan[i + 1];
        if (plan::isDiscontinuity(p) || plan::isDiscontinuity(w) || plan::isDiscontinuity(nx))
            continue;
        if (w.HoldEntry || plan::isHoldLeg(w)) continue;

        TurnArc points;
        if (w.Overfly) {
            points = overflyTurn(latLonOf(p), latLonOf(w), latLonOf(nx), r, lastDirection);
            store[i] = {true, points};
        } else {
            // After an overfly point the leg starts where its turn ended.
            const geo::TLatLon from =
                p.Overfly && store[i - 1].computed ? store[i - 1].points[20] : latLonOf(p);
            const std::optional<FlyByArc> arc =
                flyByArc(from, latLonOf(w), latLonOf(nx), r, lastDirection);
            if (!arc) continue;
            points = arc->points;
            s.MapTurnCentre = arc->centre;
        }
        s.MapTurnArcShown[i] = true;
        for (std::size_t k = 0; k < TurnArcPointCount; ++k) {
            const NdXY xy = project(points[k]);
            s.MapTurnArcX[i][k] = xy.x;
            s.MapTurnArcY[i][k] = xy.y;
        }
    }
}

// Step 10: holds first, then the arcs.
void drawHoldsAndTurnArcs(MapRun& run)
{
    drawHoldRacetracks(run);
    drawTurnArcs(run);
}

} // namespace nd
