#include "common/nd/hold_racetracks.h"
#include "common/nd/run_projection.h"
#include "common/nd/turn_arcs.h"
#include "common/plan/kinds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nd;
using geo::TLatLon;

namespace {

constexpr long double Short = 1.85L * 10800 / (6371 * geo::Pi);

long double distance(TLatLon a, TLatLon b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

long double bearing(TLatLon a, TLatLon b)
{
    return geo::InitialBearing(a.lat, a.lon, b.lat, b.lon);
}

TLatLon along(TLatLon from, long double course, long double nm)
{
    return geo::DestinationPoint(from.lat, from.lon, course, nm, 0);
}

plan::TFPLN element(const char* ident, TLatLon at)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = at.lat;
    e.Lon = at.lon;
    return e;
}

// Signed step from bearing a to bearing b, in (-180, 180].
long double step(long double a, long double b)
{
    return std::remainder(b - a, 360.0L);
}

struct TurnArcs : testing::Test
{
    MapWorkerFields fields;
    MapWorkerState state;

    TurnArcs()
    {
        fields.NdMode = 3;
        fields.Range = 20;
        fields.Gs = 250;
        fields.Hdg = 0;
        state.MapAircraftLat = -0.2L;
        state.MapAircraftLon = 0;
    }

    void draw()
    {
        MapRun run{fields, state};
        drawTurnArcs(run);
    }
};

} // namespace

// In 000, out 090 at 250 kt: t = r; T1 south of W, T2 east; C south-east.
TEST(TurnArc, NinetyDegreeRightTurn)
{
    const TLatLon w{0, 0};
    const long double r = TurnRadius(250);
    EXPECT_NEAR(r, 1.79L, 0.005L);
    TurnDirection last = TurnDirection::Unknown;
    const auto arc = flyByArc({-0.5L, 0}, w, {0, 0.5L}, r, last);
    ASSERT_TRUE(arc);
    EXPECT_EQ(last, TurnDirection::Right);
    const auto& p = arc->points;
    EXPECT_NEAR(distance(w, p[0]), r * Short, 0.001L);
    EXPECT_NEAR(bearing(w, p[0]), 180, 0.01L);
    EXPECT_NEAR(distance(w, p[20]), r * Short, 0.001L);
    EXPECT_NEAR(bearing(w, p[20]), 90, 0.01L);
    EXPECT_NEAR(distance(w, arc->centre), r * std::sqrt(2.0L) * Short, 0.005L);
    EXPECT_NEAR(bearing(w, arc->centre), 135, 0.05L);
    // Every point on the circle, in order from T1 to T2, 4.5 degrees apart.
    for (int k = 0; k <= 20; ++k)
        EXPECT_NEAR(distance(arc->centre, p[k]), r * Short, 0.002L) << k;
    for (int k = 0; k < 20; ++k)
        EXPECT_NEAR(step(bearing(arc->centre, p[k]), bearing(arc->centre, p[k + 1])), 4.5L, 0.05L)
            << k;
}

TEST(TurnArc, LeftTurnAlsoRunsFromInboundToOutbound)
{
    const TLatLon w{0, 0};
    const long double r = TurnRadius(250);
    TurnDirection last = TurnDirection::Right;
    const auto arc = flyByArc({-0.5L, 0}, w, {0, -0.5L}, r, last);
    ASSERT_TRUE(arc);
    EXPECT_EQ(last, TurnDirection::Left);
    EXPECT_NEAR(bearing(w, arc->points[0]), 180, 0.01L);
    EXPECT_NEAR(bearing(w, arc->points[20]), 270, 0.01L);
    EXPECT_NEAR(bearing(w, arc->centre), 225, 0.05L);
    for (int k = 0; k < 20; ++k)
        EXPECT_NEAR(
            step(bearing(arc->centre, arc->points[k]), bearing(arc->centre, arc->points[k + 1])),
            -4.5L, 0.05L)
            << k;
}

TEST(TurnArc, NoArcWhenTheTangentReachesTheEndOfALeg)
{
    const TLatLon w{0, 0};
    const long double r = TurnRadius(250); // t = r for a right angle
    struct Case
    {
        long double inNm, outNm;
        bool arc;
    } const cases[] = {
        {30, 30, true},
        {r * 1.01L, 30, true},
        {r * 0.99L, 30, false},
        {30, r * 0.99L, false},
    };
    for (const Case& c : cases) {
        TurnDirection last = TurnDirection::Unknown;
        // Distances as GreatCircleDistance measures them.
        const TLatLon prev{-c.inNm / 60, 0};
        const TLatLon next{0, c.outNm / 60};
        EXPECT_EQ(flyByArc(prev, w, next, r, last).has_value(), c.arc) << c.inNm << " " << c.outNm;
    }
}

// The turn after an overfly point is what the aircraft flies: over W, around
// the circle on the side of the turn in the turn direction, out on the
// tangent to the next point. Nothing of it lies behind W along the inbound
// course, at any speed or change of course (straight on, a turn of the
// course across north, a sharp turn at 460 kt with a 6 NM radius).
TEST(TurnArc, OverflyTurnGoesRoundInTheTurnDirectionAndLeavesOnTheTangent)
{
    const TLatLon w{45, 5};
    const TLatLon previous = along(w, 180, 20); // inbound course 000
    for (const long double gs : {160.0L, 250.0L, 460.0L})
        for (const long double turn : {0.0L, 30.0L, -30.0L, 90.0L, -90.0L, 150.0L, -150.0L}) {
            const std::string what = std::to_string(static_cast<int>(gs)) + " kt, turn " +
                                     std::to_string(static_cast<int>(turn));
            const TLatLon next = along(w, turn, 60);
            TurnDirection last = TurnDirection::Unknown;
            const long double r = TurnRadius(gs);
            const auto p = overflyTurn(previous, w, next, r, last);
            const bool right = turn >= 0;
            EXPECT_EQ(last, right ? TurnDirection::Right : TurnDirection::Left) << what;
            const TLatLon centre = along(w, right ? 90 : -90, r);
            EXPECT_EQ(p[0].lat, w.lat) << what;
            EXPECT_EQ(p[0].lon, w.lon) << what;
            long double swept = 0;
            for (int k = 1; k <= 20; ++k) {
                // Not behind W along the inbound course.
                const long double ahead =
                    distance(w, p[k]) * std::cos(geo::degToRad(bearing(w, p[k])));
                EXPECT_GT(ahead, -0.01L) << what << " point " << k;
                EXPECT_NEAR(distance(centre, p[k]), r * Short, 0.002L) << what << " " << k;
                const long double d = step(bearing(centre, p[k - 1]), bearing(centre, p[k]));
                EXPECT_GE(right ? d : -d, -1e-6L) << what << " " << k; // the turn's way only
                swept += d;
            }
            // About the change of course, a little more for the offset circle.
            EXPECT_NEAR(swept, turn, 12) << what;
            // Out on the tangent: at point 20 the way to the next point is
            // square to the radius, on the turn's side.
            const long double radius = bearing(p[20], centre) + 180;
            const long double out = bearing(p[20], next);
            EXPECT_NEAR(step(radius, out), right ? 90 : -90, 0.05L) << what;
        }
}

// The next point inside the turn circle: no tangent leads to it, and the
// turn ends at it instead of turning toward 0 N 0 E.
TEST(TurnArc, OverflyTurnEndsAtANextPointInsideItsCircle)
{
    const TLatLon w{45, 5};
    const long double r = TurnRadius(250);
    const TLatLon next = along(w, 60, 1); // inside the right turn's circle
    TurnDirection last = TurnDirection::Unknown;
    const auto p = overflyTurn({44.5L, 5}, w, next, r, last);
    EXPECT_EQ(last, TurnDirection::Right);
    const TLatLon centre = along(w, 90, r);
    ASSERT_LT(distance(centre, next), r * Short);
    EXPECT_EQ(p[20].lat, next.lat);
    EXPECT_EQ(p[20].lon, next.lon);
    // Point 19 one step before the next point's bearing from the centre.
    const long double last18 = step(bearing(centre, p[18]), bearing(centre, p[19]));
    EXPECT_NEAR(step(bearing(centre, p[19]), bearing(centre, next)), last18, 0.01L);
    for (int k = 1; k <= 19; ++k) {
        EXPECT_NEAR(distance(centre, p[k]), r * Short, 0.002L) << k;
        EXPECT_LT(distance(w, p[k]), 2 * r) << k;
    }
}

TEST_F(TurnArcs, ArcsOnlyBetweenFirstAndLastAndPlacedWithTheFixedCentre)
{
    state.MapActivePlan = {element("A", {-0.5L, 0}), element("B", {0, 0}), element("C", {0, 0.5L}),
                           element("D", {0.5L, 0.5L})};
    draw();
    ASSERT_EQ(state.MapTurnArcShown.size(), 4u);
    ASSERT_EQ(state.MapTurnArcX.size(), 4u);
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>{false, true, true, false}));

    TurnDirection last = TurnDirection::Unknown;
    const long double r = TurnRadius(fields.Gs);
    flyByArc({-0.5L, 0}, {0, 0}, {0, 0.5L}, r, last);
    const auto arc = flyByArc({0, 0}, {0, 0.5L}, {0.5L, 0.5L}, r, last);
    ASSERT_TRUE(arc);
    for (std::size_t k = 0; k < TurnArcPointCount; ++k) {
        const NdXY xy = projectOnRunFixedCentre(fields, state, arc->points[k]);
        EXPECT_EQ(state.MapTurnArcX[2][k], xy.x);
        EXPECT_EQ(state.MapTurnArcY[2][k], xy.y);
    }
    EXPECT_EQ(state.MapTurnCentre.lat, arc->centre.lat);

    // A shorter plan clears what the longer one showed.
    state.MapActivePlan.resize(2);
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>{false, false}));
}

TEST_F(TurnArcs, NoArcAtHoldsAndNextToDiscontinuities)
{
    const std::vector<TLatLon> at{{-0.5L, 0}, {0, 0}, {0, 0.5L}, {0.5L, 0.5L}, {0.5L, 1}};
    auto plan = [&] {
        std::vector<plan::TFPLN> p;
        for (const TLatLon& x : at)
            p.push_back(element("P", x));
        return p;
    };
    state.MapActivePlan = plan();
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>{false, true, true, true, false}));

    state.MapActivePlan = plan();
    state.MapActivePlan[2].HoldEntry = true;
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>{false, true, false, true, false}));

    state.MapActivePlan = plan();
    state.MapActivePlan[2].Ident = "HOLD R";
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>{false, true, false, true, false}));

    state.MapActivePlan = plan();
    state.MapActivePlan[2].Ident = std::string(plan::DiscontinuityIdent);
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>(5, false)));
}

TEST_F(TurnArcs, FlyByAfterAnOverflyPointStartsWhereItsTurnEnds)
{
    const TLatLon a{-0.5L, 0}, b{0, 0}, c{0, 0.5L}, d{0.5L, 0.5L};
    state.MapActivePlan = {element("A", a), element("B", b), element("C", c), element("D", d)};
    state.MapActivePlan[1].Overfly = true;
    draw();
    ASSERT_TRUE(state.MapTurnArcShown[1]);
    ASSERT_TRUE(state.MapTurnArcShown[2]);

    const long double r = TurnRadius(fields.Gs);
    TurnDirection last = TurnDirection::Unknown;
    const TurnArc turn = overflyTurn(a, b, c, r, last);
    const auto fromTurnEnd = flyByArc(turn[20], c, d, r, last);
    TurnDirection other = TurnDirection::Right;
    const auto fromPoint = flyByArc(b, c, d, r, other);
    ASSERT_TRUE(fromTurnEnd && fromPoint);
    const NdXY expected = projectOnRunFixedCentre(fields, state, fromTurnEnd->points[0]);
    EXPECT_EQ(state.MapTurnArcX[2][0], expected.x);
    EXPECT_EQ(state.MapTurnArcY[2][0], expected.y);
    EXPECT_NE(projectOnRunFixedCentre(fields, state, fromPoint->points[0]).y, expected.y);
    // The overfly turn itself is placed too: it starts at B.
    const NdXY atB = projectOnRunFixedCentre(fields, state, b);
    EXPECT_EQ(state.MapTurnArcX[1][0], atB.x);
}

// Equal courses keep the direction of the turn before; at the first turn of
// a run there is none, and the arc is not drawn (rather than drawn from
// points left at 0 N 0 E).
TEST_F(TurnArcs, EqualCoursesKeepThePreviousDirectionOrDrawNothing)
{
    // Straight along the meridian: equal courses at B and C.
    state.MapActivePlan = {element("A", {-0.5L, 0}), element("B", {0, 0}), element("C", {0.5L, 0}),
                           element("D", {1, 0})};
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>(4, false)));

    // A right turn at B first: C, straight on, keeps it.
    state.MapActivePlan[0] = element("A", {-0.5L, 0.5L});
    draw();
    EXPECT_EQ(state.MapTurnArcShown, (std::vector<bool>{false, true, true, false}));
    for (std::size_t k = 0; k < TurnArcPointCount; ++k) {
        EXPECT_LT(std::fabs(state.MapTurnArcY[2][k] - state.MapTurnArcY[2][0]), 0.01L);
        EXPECT_GT(state.MapTurnArcX[2][k], 1);
    }
}
