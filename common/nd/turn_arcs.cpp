#include "common/nd/turn_arcs.h"

#include "common/nd/hold_racetracks.h"
#include "common/nd/run_projection.h"
#include "common/plan/kinds.h"

#include <cmath>
#include <utility>
#include <vector>

namespace nd {

namespace {

long double bearing(geo::TLatLon from, geo::TLatLon to)
{
    return geo::InitialBearing(from.lat, from.lon, to.lat, to.lon);
}

long double distance(geo::TLatLon a, geo::TLatLon b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

geo::TLatLon along(geo::TLatLon from, long double courseTrueDeg, long double distanceNm)
{
    return geo::SafeDestinationPoint(from.lat, from.lon, courseTrueDeg, distanceNm, 0);
}

// [0, 360)
long double wrap360(long double deg)
{
    const long double w = std::fmod(deg, 360.0L);
    return w < 0 ? w + 360 : w;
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
    // Angle at the waypoint between the directions to its neighbours.
    const long double b1 = geo::degToRad(bearing(waypoint, previous));
    const long double b2 = geo::degToRad(bearing(waypoint, next));
    const long double a = std::acos(
        (std::cos(b1) * std::cos(b2) + std::sin(b1) * std::sin(b2)) /
        (std::hypot(std::cos(b1), std::sin(b1)) * std::hypot(std::cos(b2), std::sin(b2))));
    const long double t = r / std::tan(std::fabs(a) / 2);
    if (std::isnan(t) || t >= distance(waypoint, previous) || t >= distance(waypoint, next))
        return std::nullopt;

    const long double in = bearing(previous, waypoint);
    const long double out = bearing(waypoint, next);
    const TurnDirection found = turnDirection(in, out);
    if (found != TurnDirection::Unknown) lastDirection = found;
    // Equal courses at the first turn of a run: no side to draw the arc on.
    if (lastDirection == TurnDirection::Unknown) return std::nullopt;
    const bool right = lastDirection == TurnDirection::Right;

    FlyByArc arc;
    const geo::TLatLon t1 = along(waypoint, in - 180, t);
    const geo::TLatLon t2 = along(waypoint, out, t);
    arc.centre = along(t1, right ? in + 90 : in - 90, r);
    const geo::TLatLon c = arc.centre;

    long double h = std::fabs(bearing(c, waypoint) - bearing(c, t1));
    if (h > 180) h = 360 - h; // half the swept angle
    const long double bw = bearing(c, waypoint);
    TurnArc& p = arc.points;
    for (int k = 1; k <= 9; ++k)
        p[k] = along(c, bw - static_cast<long double>(10 - k) / 10 * h, r);
    for (int k = 11; k <= 19; ++k)
        p[k] = along(c, bw + static_cast<long double>(k - 10) / 10 * h, r);
    if (!right) // both directions run from T1 to T2
        for (int k = 1; k <= 9; ++k)
            std::swap(p[k], p[20 - k]);
    p[0] = t1;
    p[10] = along(c, bw, r);
    p[20] = t2;
    return arc;
}

TurnArc overflyTurn(geo::TLatLon previous, geo::TLatLon waypoint, geo::TLatLon next, long double r,
                    TurnDirection& lastDirection)
{
    const long double in = bearing(previous, waypoint);
    const long double out = bearing(waypoint, next);
    TurnDirection found = turnDirection(in, out);
    if (found == TurnDirection::Unknown) found = TurnDirection::Right;
    lastDirection = found;
    const bool right = found == TurnDirection::Right;

    const geo::TLatLon c = along(waypoint, right ? in + 90 : in - 90, r);
    const long double d = distance(next, c);
    const long double bn = bearing(next, c);
    const long double off = geo::radToDeg(std::asin(r / d));
    // The root of the sum of the squares, as the turn has always been drawn;
    // only the bearing of this point from the centre is used.
    const geo::TLatLon end = along(next, right ? bn + off : bn - off, std::sqrt(r * r + d * d));

    // Bearings from the centre grow along a right turn and shrink along a
    // left one, across north as well.
    const long double bw = bearing(c, waypoint);
    const long double bt = bearing(c, end);
    const long double sweep = right ? wrap360(bt - bw) : -wrap360(bw - bt);

    TurnArc p{};
    p[0] = waypoint;
    for (int k = 1; k <= 19; ++k)
        p[k] = along(c, bw + sweep * k / 20, r);
    p[20] = p[19];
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
            const NdXY xy = projectOnRunFixedCentre(run.fields, s, points[k]);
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
