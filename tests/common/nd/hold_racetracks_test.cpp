/*
 * Checks how a holding pattern is built, from the turn radius and leg length up to the points the
 * map step places on the display. HoldRacetrack does two things at once: it returns the outline in
 * drawing order and writes the corners P1 to P3 into the hold it is given. The geometry tests
 * therefore call it first and read the corners afterwards. The last test runs drawHoldRacetracks
 * twice on one state and compares its output with the same points projected separately.
 */
#include "common/geo/magnetic.h"
#include "common/nd/hold_racetracks.h"
#include "common/nd/run_projection.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace nd;
using geo::TLatLon;

namespace {

// DestinationPoint works on a 6371 km sphere at 1.85 km per NM, so its
// distances come out about 0.18 % short of GreatCircleDistance's.
constexpr long double Short = 1.85L * 10800 / (6371 * geo::Pi);

long double distance(TLatLon a, TLatLon b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

long double bearing(TLatLon a, TLatLon b)
{
    return geo::InitialBearing(a.lat, a.lon, b.lat, b.lon);
}

// i runs from 0 to 2 for P1 to P3. The values are only meaningful once HoldRacetrack has run on h,
// as they are zero before that.
TLatLon corner(const plan::THold& h, int i)
{
    return {h.PatternPoints[i].lat, h.PatternPoints[i].lon};
}

// The length comes from legNm because LegIsTime keeps its default. The fix is the same for every
// hold, so tests can repeat it as 45, 5.
plan::THold hold(const char* turn, int inbound, long double legNm = 4)
{
    plan::THold h;
    h.FixLat = 45;
    h.FixLon = 5;
    h.InboundCourse = inbound;
    h.Turn = turn;
    h.HoldLegDistance = legNm;
    return h;
}

} // namespace

TEST(HoldRacetrack, TurnRadiusNeverBelowThatOf140Knots)
{
    // Speed squared over a constant times the tangent of 27 degrees. The radius grows with the
    // square of the speed: 250 kt give (250 / 140)² = 3.19 times the 0.5605 NM, about 1.787.
    const long double at140 = 140.0L * 140 / (68625.37L * std::tan(geo::degToRad(27.0L)));
    EXPECT_NEAR(at140, 0.5605L, 0.0005L);
    // Exact equality holds because the speed is raised to 140 before the formula is applied.
    EXPECT_EQ(TurnRadius(100), at140);
    EXPECT_EQ(TurnRadius(140), at140);
    EXPECT_NEAR(TurnRadius(250), 1.787L, 0.001L);
}

TEST(HoldRacetrack, LegLengthFromTimeAtTheGroundSpeedOrStored)
{
    struct Case
    {
        bool timed;
        // A timed leg is minutes / 60 times the ground speed, so 1.5 minutes at 300 kt make 7.5
        // NM. The 9 in the timed rows is a decoy that must be ignored; it counts only in the
        // untimed row.
        long double minutes, distanceNm, gs, expected;
    } const cases[] = {
        {true, 1, 9, 250, 250.0L / 60}, // about 4.17 NM
        {true, 1, 9, 120, 140.0L / 60}, // about 2.33 NM: never below 140 kt
        {true, 1.5L, 9, 300, 7.5L},
        {false, 1, 9, 250, 9},
    };
    for (const Case& c : cases) {
        plan::THold h = hold("R", 90);
        h.LegIsTime = c.timed;
        h.LegTime = c.minutes;
        h.HoldLegDistance = c.distanceNm;
        EXPECT_NEAR(HoldLegLength(h, c.gs), c.expected, 1e-9L) << c.gs;
    }
}

TEST(HoldRacetrack, RightHoldInbound360)
{
    plan::THold h = hold("R", 360, 5);
    const auto pts = HoldRacetrack(h, 250);
    const long double r = TurnRadius(250);
    const TLatLon fix{45, 5};
    // Has to follow the HoldRacetrack call above, which fills these corners.
    const TLatLon p1 = corner(h, 0), p2 = corner(h, 1), p3 = corner(h, 2);

    // P1 lies 2r east of the fix (the course made true with the model's
    // variation there); the outbound leg runs south; P3 is L south of the fix.
    EXPECT_NEAR(distance(fix, p1), 2 * r * Short, 0.001L);
    EXPECT_NEAR(bearing(fix, p1), 90 + geo::MagneticVariation(45, 5), 0.01L);
    // The outbound course is made true with the variation at P1, not with the one at the fix.
    EXPECT_NEAR(bearing(p1, p2), 180 + geo::MagneticVariation(p1.lat, p1.lon), 0.01L);
    EXPECT_NEAR(distance(p1, p2), 5 * Short, 0.001L);
    EXPECT_NEAR(bearing(fix, p3), 180 + geo::MagneticVariation(45, 5), 0.01L);
    EXPECT_NEAR(distance(fix, p3), 5 * Short, 0.001L);

    // Indexes 0, 10, 11 and 21 are the fix, P1, P2 and P3. The straight outbound leg is the step
    // from 10 to 11, and the turns fill the indexes between.
    EXPECT_EQ(pts[0].lat, fix.lat);
    EXPECT_EQ(pts[10].lat, p1.lat);
    EXPECT_EQ(pts[11].lat, p2.lat);
    EXPECT_EQ(pts[21].lat, p3.lat);
    // The first turn starts at the fix and bulges north, the second ends at
    // P3 and bulges south.
    EXPECT_NEAR(distance(pts[1], fix), 0, 0.001L);
    EXPECT_NEAR(distance(pts[20], p3), 0, 0.001L);
    EXPECT_GT(pts[5].lat, fix.lat);
    EXPECT_LT(pts[16].lat, p3.lat);
}

// Points 1-9 run along the first turn from the fix toward P1, 12-20 along the
// second from P2 toward P3; the turns bulge away from the fix's other side.
TEST(HoldRacetrack, TurnsRunInDrawingOrderBothWays)
{
    struct Case
    {
        const char* turn;
        int inbound;
        // The expected side. Only "R" turns right in these cases; an empty or unknown letter falls
        // back to left.
        bool right;
    } const cases[] = {
        {"R", 360, true}, {"L", 360, false}, {"", 360, false}, {"X", 90, false}, {"R", 225, true},
    };
    for (const Case& c : cases) {
        plan::THold h = hold(c.turn, c.inbound);
        const auto pts = HoldRacetrack(h, 200);
        const TLatLon fix{45, 5};
        const long double variation = geo::MagneticVariation(45, 5);
        long double side = bearing(fix, corner(h, 0)) - (c.inbound + variation);
        // Brings the difference into -180 to 180. For "R" inbound 360, P1 bears 90 plus the
        // variation, so the raw difference is -270 and becomes 90.
        side = std::remainder(side, 360.0L);
        EXPECT_NEAR(side, c.right ? 90 : -90, 0.05L) << c.turn << c.inbound;
        // Each point must be closer to the end of its turn than the one before. k stops at 8
        // because k + 1 is read too, which covers points 1 to 9 and 12 to 20.
        for (int k = 1; k < 9; ++k) {
            EXPECT_GT(distance(pts[k], corner(h, 0)), distance(pts[k + 1], corner(h, 0)))
                << c.turn << k;
            EXPECT_GT(distance(pts[11 + k], corner(h, 2)), distance(pts[12 + k], corner(h, 2)))
                << c.turn << k;
        }
    }
    // "" and "L" draw the same hold.
    plan::THold a = hold("", 130), b = hold("L", 130);
    const auto pa = HoldRacetrack(a, 180), pb = HoldRacetrack(b, 180);
    for (std::size_t k = 0; k < HoldPointCount; ++k)
        EXPECT_EQ(pa[k].lon, pb[k].lon);
}

TEST(HoldRacetrack, StepPlacesActiveHoldsAndSecondaryOnlyWhileEdited)
{
    MapWorkerFields fields;
    fields.NdMode = 3;
    fields.Range = 20;
    fields.Gs = 220;
    fields.Hdg = 10;
    fields.Variation = 2;
    MapWorkerState state;
    state.MapAircraftLat = 44.9L;
    state.MapAircraftLon = 5;
    state.MapActiveHolds = {hold("R", 90), hold("L", 270)};
    state.MapSecondaryHolds = {hold("R", 180)};
    MapRun run{fields, state};

    drawHoldRacetracks(run);
    ASSERT_EQ(state.MapHoldX.size(), 2u);
    ASSERT_EQ(state.MapHoldY.size(), 2u);
    EXPECT_TRUE(state.MapActiveHoldsComputed);
    EXPECT_FALSE(state.MapSecHoldsComputed);
    // The secondary gets its slot even while it is not edited; only the computing is skipped.
    EXPECT_EQ(state.MapSecHoldX.size(), 1u);
    EXPECT_EQ(state.MapSecondaryHolds[0].PatternPoints[0].lat, 0); // not computed
    for (std::size_t h = 0; h < 2; ++h) {
        // Works on a copy because HoldRacetrack writes into its argument, and the state's own hold
        // is checked just below for what the step wrote.
        plan::THold copy = state.MapActiveHolds[h];
        const auto pts = HoldRacetrack(copy, fields.Gs);
        EXPECT_NE(state.MapActiveHolds[h].PatternPoints[1].lat, 0);
        for (std::size_t k = 0; k < HoldPointCount; ++k) {
            const NdXY xy = projectOnRun(fields, state, pts[k]);
            EXPECT_EQ(state.MapHoldX[h][k], xy.x);
            EXPECT_EQ(state.MapHoldY[h][k], xy.y);
        }
    }

    // Second run on the same state: with the active holds gone, their points and their flag from
    // the first run must be cleared, not left over.
    run.fields.EditingSec = true;
    state.MapActiveHolds.clear();
    drawHoldRacetracks(run);
    EXPECT_TRUE(state.MapHoldX.empty());
    EXPECT_FALSE(state.MapActiveHoldsComputed);
    EXPECT_TRUE(state.MapSecHoldsComputed);
    EXPECT_NE(state.MapSecondaryHolds[0].PatternPoints[0].lat, 0);
    EXPECT_NE(state.MapSecHoldX[0][5], 0);
}
