#include "common/nd/descent_profile.h"
#include "common/nd/run_projection.h"
#include "common/plan/kinds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nd;
using geo::TLatLon;

namespace {

constexpr long double NmPerFt = 0.000164578834L;

long double tanDeg(long double deg)
{
    return std::tan(deg * geo::Pi / 180);
}

// Feet of descent over a distance at an angle, rounded as the profile does.
std::int32_t feet(long double nm, long double deg)
{
    return static_cast<std::int32_t>(std::nearbyint(nm * tanDeg(deg) / NmPerFt));
}

long double distance(TLatLon a, TLatLon b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

long double bearing(TLatLon a, TLatLon b)
{
    return geo::InitialBearing(a.lat, a.lon, b.lat, b.lon);
}

TLatLon at(const plan::TFPLpoint& p)
{
    return {p.Lat, p.Lon};
}

// A point on the meridian 5 E, `nm` north of 45 N.
plan::TFPLN point(const char* ident, long double nm, bool procedure = false)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = 45 + nm / 60;
    e.Lon = 5;
    e.ApprPoint = procedure;
    return e;
}

plan::TFPLN constrained(plan::TFPLN e, const char* kind, std::int32_t ft)
{
    e.AltCstrKind = kind;
    e.AltCstr = ft;
    return e;
}

struct DescentProfile : testing::Test
{
    MapWorkerFields fields;
    MapWorkerState state;

    DescentProfile()
    {
        fields.NdMode = 3;
        fields.Range = 40;
        fields.RunCounter = 15;
        fields.CruiseFl = 0;
        // The destination 3 NM beyond the last point of the plans below.
        fields.DestLat = 45 + 103.0L / 60;
        fields.DestLon = 5;
        state.MapAircraftLat = 45;
        state.MapAircraftLon = 5;
    }

    std::vector<plan::TFPLN>& plan() { return state.MapActivePlan; }

    void run()
    {
        MapRun r{fields, state};
        r.DestRunwayElevationFt = runwayElevationFt;
        placeDescentProfile(r);
    }

    std::int32_t runwayElevationFt = 0;
};

} // namespace

TEST(DescentProfileDistances, RemainingDistanceLeavesOutLegsIntoHoldLegs)
{
    std::vector<plan::TFPLN> p{point("A", 0), point("B", 10), point("HOLD R", 40), point("B ", 10),
                               point("C", 30)};
    // B -> HOLD R (30 NM) is left out; HOLD R -> B (30 NM) counts.
    EXPECT_NEAR(FplnDistanceSkippingHolds(0, p), 10 + 30 + 20, 1e-6L);
    EXPECT_NEAR(FplnDistanceSkippingHolds(1, p), 30 + 20, 1e-6L);
    EXPECT_NEAR(FplnDistanceSkippingHolds(3, p), 20, 1e-6L);
    EXPECT_EQ(FplnDistanceSkippingHolds(4, p), 0);
    EXPECT_EQ(FplnDistanceSkippingHolds(9, p), 0);
}

TEST(DescentProfileDistances, LegFlagsFailOnASpeedConstraintAheadInTheProcedure)
{
    std::vector<plan::TFPLN> p{point("A", 0),        point("B", 10),      point("C", 20, true),
                               point("D", 30, true), point("E", 40),      point("F", 50, true),
                               point("G", 60, true), point("H", 70, true)};
    p[3].SpeedCstrKind = "MAX";
    p[7].SpeedCstrKind = "MAX";
    struct Case
    {
        std::int64_t index;
        bool ok;
    } const cases[] = {
        {0, true},  {1, true}, // never checked at or below index 1
        {2, false},            // C, then D with a speed constraint
        {3, false}, {4, true}, // E is no procedure point
        {5, false},            // F, G, then H
        {7, false}, {8, true}, // past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFplnLegFlags(c.index, p), c.ok) << c.index;
    p[1].ApprPoint = true;
    p[1].SpeedCstrKind = "MIN";
    EXPECT_TRUE(CheckFplnLegFlags(1, p));
}

TEST_F(DescentProfile, LastPointFromItsDistanceToTheDestination)
{
    struct Case
    {
        const char* kind;
        std::int32_t cstr;
        std::int32_t expected;
    } const cases[] = {
        {"", 0, 955}, // round(3 x tan 3 / 0.000164578834)
        {"MAX", 500, 500}, {"MAX", 2000, 955}, {"MIN", 2000, 2000}, {"EXACT", 1500, 1500},
    };
    for (const Case& c : cases) {
        plan() = {point("A", 0), point("B", 50),
                  constrained(point("C", 100, true), c.kind, c.cstr)};
        run();
        EXPECT_TRUE(state.MapProfileComputed);
        EXPECT_EQ(plan()[2].PassAltitude, c.expected) << c.kind << c.cstr;
    }
    EXPECT_EQ(feet(3, 3), 955);
}

TEST_F(DescentProfile, ConstraintsOnTheWayBack)
{
    fields.CruiseFl = 350;
    // The last point at 0 ft; B 7.85 NM before it: h = 2,500 at 3 degrees.
    const long double legNm = 2500 * NmPerFt / tanDeg(3);
    struct Case
    {
        const char* kind;
        std::int32_t cstr;
        std::int32_t expected;
    } const cases[] = {
        {"MIN", 3000, 3000},   {"MAX", 2000, 2000}, {"", 0, 2500},
        {"EXACT", 4000, 4000}, {"MAX", 9000, 2500},
    };
    for (const Case& c : cases) {
        plan() = {point("A", 0), constrained(point("B", 100 - legNm), c.kind, c.cstr),
                  constrained(point("C", 100, true), "EXACT", 0)};
        plan()[1].PassAltitude = 123;
        run();
        EXPECT_EQ(plan()[1].PassAltitude, c.expected) << c.kind << c.cstr;
    }
    // Another kind of text leaves the value as it was.
    plan() = {point("A", 0), constrained(point("B", 90), "AT", 5000),
              constrained(point("C", 100, true), "EXACT", 0)};
    plan()[1].PassAltitude = 123;
    run();
    EXPECT_EQ(plan()[1].PassAltitude, 123);
}

// An approach with its missed approach, as the sample ILS04L inserts it: the
// descent ends at the runway threshold at the runway's height, and the
// missed-approach points after it get no predicted altitude. The top of
// descent still counts the plan's distance to its last point.
TEST_F(DescentProfile, DescentEndsAtTheRunwayThresholdBeforeTheMissedApproach)
{
    fields.CruiseFl = 350;
    runwayElevationFt = 12;
    plan::TFPLN runway = point("RW04L", 90, true);
    runway.RunwayPoint = true;
    runway.Overfly = true;
    plan() = {point("A", 0),
              point("B", 80, true),
              constrained(point("D4AZR", 86, true), "EXACT", 1500),
              runway,
              constrained(point("04L", 95, true), "EXACT", 1500),
              constrained(point("MN042", 110, true), "MIN", 4000)};
    for (std::size_t i = 1; i < plan().size(); ++i)
        plan()[i].PassAltitude = 777;
    run();
    ASSERT_EQ(plan().size(), 6u);
    EXPECT_EQ(plan()[3].PassAltitude, 12) << "the threshold at the runway's height";
    EXPECT_EQ(plan()[4].PassAltitude, 0) << "missed approach";
    EXPECT_EQ(plan()[5].PassAltitude, 0) << "missed approach";
    EXPECT_EQ(plan()[2].PassAltitude, 1500);
    EXPECT_EQ(plan()[1].PassAltitude, 1500 + feet(6, 3));
    const plan::ProfilePoint& tod = plan()[0].computed.topOfDescent;
    ASSERT_EQ(tod.index, 1);
    EXPECT_NEAR(tod.distanceNm,
                distance({tod.lat, tod.lon}, at(plan()[1])) + FplnDistanceSkippingHolds(1, plan()),
                0.01L);
}

// Last point C at 3,000 ft; B 40 NM before: the descent passes 10,000 ft on
// B-C, 22 NM before C; above it A-B is flown at 5 degrees.
TEST_F(DescentProfile, Fl100PointOnTheLegWhereTheDescentPassesIt)
{
    fields.CruiseFl = 390;
    plan() = {point("A", 0), point("X", 40), point("B", 60, true),
              constrained(point("C", 100, true), "EXACT", 3000)};
    run();
    ASSERT_EQ(plan().size(), 4u);
    const plan::ProfilePoint& fl100 = plan()[0].computed.fl100;
    EXPECT_EQ(fl100.index, 3); // the element that follows it: C
    const long double toC = 7000 * NmPerFt / tanDeg(3);
    const TLatLon c = at(plan()[3]);
    EXPECT_NEAR(distance({fl100.lat, fl100.lon}, c), toC * 0.9982L, 0.01L);
    EXPECT_NEAR(bearing(c, {fl100.lat, fl100.lon}), 180, 0.01L);
    EXPECT_NEAR(fl100.distanceNm, distance({fl100.lat, fl100.lon}, c), 1e-9L);
    // B: 10,000 at the FL100 point and 5 degrees from there back to B.
    const long double fl100ToB = distance(at(plan()[2]), {fl100.lat, fl100.lon});
    EXPECT_EQ(plan()[2].PassAltitude, 10000 + feet(fl100ToB, 5));
    EXPECT_EQ(plan()[1].PassAltitude, plan()[2].PassAltitude + feet(20, 5));

    // A speed constraint at B: no FL100 point, and B-C at 3 degrees; X-B
    // (index 1) is never checked.
    plan()[2].SpeedCstrKind = "MAX";
    run();
    ASSERT_EQ(plan().size(), 4u);
    EXPECT_EQ(plan()[0].computed.fl100.index, plan::Unset);
    EXPECT_EQ(plan()[2].PassAltitude, 3000 + feet(40, 3));
    EXPECT_EQ(plan()[1].PassAltitude, plan()[2].PassAltitude + feet(20, 5));
}

// As above at FL120: B is above it, so the walk stops at B and the top of
// descent lies between B and the FL100 point, at 5 degrees from the latter.
TEST_F(DescentProfile, TopOfDescentWhereTheWalkReachesTheCruiseLevel)
{
    fields.CruiseFl = 120;
    plan() = {point("A", 0), point("X", 40), point("B", 60, true),
              constrained(point("C", 100, true), "EXACT", 3000)};
    plan()[0].computed.topOfDescent = {5, 1, 1, 7};
    plan()[1].PassAltitude = 77;
    run();
    ASSERT_EQ(plan().size(), 4u);
    EXPECT_GE(plan()[2].PassAltitude, 12000);
    EXPECT_EQ(plan()[1].PassAltitude, 77); // the walk stopped before X

    const plan::ProfilePoint& tod = plan()[0].computed.topOfDescent;
    const plan::ProfilePoint& fl100 = plan()[0].computed.fl100;
    EXPECT_EQ(tod.index, 3); // both stood before C
    EXPECT_EQ(fl100.index, 3);
    const TLatLon t{tod.lat, tod.lon}, f{fl100.lat, fl100.lon};
    EXPECT_NEAR(distance(f, t), 2000 * NmPerFt / tanDeg(5) * 0.9982L, 0.01L);
    EXPECT_NEAR(bearing(f, t), 180, 0.01L); // back along the plan, toward B
    EXPECT_NEAR(tod.distanceNm, distance(t, f) + distance(f, at(plan()[3])), 1e-9L);

    const NdXY xy = projectOnRunFixedCentre(fields, state, t);
    EXPECT_EQ(state.MapTodX, xy.x);
    EXPECT_EQ(state.MapTodY, xy.y);
}

// A plan that loses its top of descent keeps none from the plan before.
TEST_F(DescentProfile, NoTopOfDescentBelowTheCruiseLevelOrWithoutOne)
{
    for (const std::int32_t cruiseFl : {0, 600}) {
        fields.CruiseFl = cruiseFl;
        plan() = {point("A", 0), point("X", 40), point("B", 60, true),
                  constrained(point("C", 100, true), "EXACT", 3000)};
        plan()[0].computed.topOfDescent = {5, 1, 1, 7};
        plan()[0].computed.fl100 = {6, 2, 2, 8};
        plan()[1].PassAltitude = 77;
        run();
        ASSERT_EQ(plan().size(), 4u);
        const plan::ProfilePoint& tod = plan()[0].computed.topOfDescent;
        EXPECT_EQ(tod.index, plan::Unset) << cruiseFl;
        EXPECT_EQ(tod.distanceNm, 0) << cruiseFl;
        EXPECT_EQ(tod.lat, 0) << cruiseFl;
        EXPECT_EQ(tod.lon, 0) << cruiseFl;
        EXPECT_EQ(plan()[3].PassAltitude, 3000);
        if (cruiseFl == 0) {
            // No walk at all.
            EXPECT_EQ(plan()[0].computed.fl100.index, plan::Unset);
            EXPECT_EQ(plan()[1].PassAltitude, 77);
        } else {
            EXPECT_EQ(plan()[0].computed.fl100.index, 3);
            EXPECT_GT(plan()[0].PassAltitude, plan()[1].PassAltitude);
        }
    }
}

// An arrival inserted after a discontinuity: the walk goes over it from B to
// X as if the two were one leg, and never uses the discontinuity's zero
// position. Down from FL250 the top of descent lies on that leg.
TEST_F(DescentProfile, WalkStepsOverADiscontinuity)
{
    fields.CruiseFl = 250;
    const std::vector<plan::TFPLN> joined{point("A", 0), point("X", 40), point("B", 60, true),
                                          constrained(point("C", 100, true), "EXACT", 3000)};
    plan() = joined;
    run();
    const std::vector<plan::TFPLN> expected = plan();
    const plan::ComputedBlock want = plan()[0].computed;
    ASSERT_EQ(want.topOfDescent.index, 2); // on X-B
    ASSERT_EQ(want.fl100.index, 3);

    plan::TFPLN gap;
    gap.Ident = std::string(plan::DiscontinuityIdent);
    gap.PassAltitude = 0;
    for (const std::size_t before : {2u, 3u}) { // before B (on the TOD's leg), before C
        plan() = joined;
        plan().insert(plan().begin() + static_cast<std::ptrdiff_t>(before), gap);
        run();
        ASSERT_EQ(plan().size(), 5u) << before;
        EXPECT_EQ(plan()[before].PassAltitude, 0) << before;
        plan().erase(plan().begin() + static_cast<std::ptrdiff_t>(before));
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(plan()[i].PassAltitude, expected[i].PassAltitude) << before << i;
        const plan::ComputedBlock& got = plan()[0].computed;
        // The same places and distances; the indices count the discontinuity
        // when it stands before the point.
        const auto shifted = [&](std::int32_t index) {
            return index + (index >= static_cast<std::int32_t>(before) ? 1 : 0);
        };
        EXPECT_EQ(got.topOfDescent.lat, want.topOfDescent.lat) << before;
        EXPECT_EQ(got.topOfDescent.lon, want.topOfDescent.lon) << before;
        EXPECT_NEAR(got.topOfDescent.distanceNm, want.topOfDescent.distanceNm, 1e-9L) << before;
        EXPECT_EQ(got.topOfDescent.index, shifted(want.topOfDescent.index)) << before;
        EXPECT_EQ(got.fl100.lat, want.fl100.lat) << before;
        EXPECT_NEAR(got.fl100.distanceNm, want.fl100.distanceNm, 1e-9L) << before;
        EXPECT_EQ(got.fl100.index, shifted(want.fl100.index)) << before;
        EXPECT_EQ(got.decel.lat, want.decel.lat) << before;
        EXPECT_EQ(got.decel.index, shifted(want.decel.index)) << before;
        const NdXY xy =
            projectOnRunFixedCentre(fields, state, {want.topOfDescent.lat, want.topOfDescent.lon});
        EXPECT_EQ(state.MapTodX, xy.x) << before;
        EXPECT_EQ(state.MapTodY, xy.y) << before;
    }
}

// A MAX constraint under FL100 after the crossing makes the walk cross it
// again: the first crossing is kept and the copy keeps its elements.
TEST_F(DescentProfile, SecondCrossingOfFl100LeavesNoPseudoPoint)
{
    fields.CruiseFl = 390;
    plan() = {point("A", 0), point("X", 40), constrained(point("B", 60, true), "MAX", 5000),
              constrained(point("C", 100, true), "EXACT", 3000)};
    run();
    ASSERT_EQ(plan().size(), 4u);
    for (const plan::TFPLN& e : plan())
        EXPECT_EQ(e.Ident.find("FPLN"), std::string::npos);
    EXPECT_EQ(plan()[2].PassAltitude, 5000);
    EXPECT_EQ(plan()[0].computed.fl100.index, 2);
}

TEST_F(DescentProfile, DecelerationPoint15NmBeforeTheEnd)
{
    plan() = {point("A", 0), point("B", 10), point("C", 20), point("D", 40, true)};
    run();
    const plan::DecelPoint& decel = plan()[0].computed.decel;
    EXPECT_TRUE(decel.found);
    EXPECT_EQ(decel.index, 3);
    const TLatLon d{decel.lat, decel.lon};
    EXPECT_NEAR(distance(d, at(plan()[3])), 15 * 0.9982L, 0.001L);
    EXPECT_NEAR(bearing(at(plan()[3]), d), 180, 0.01L);
    const NdXY xy = projectOnRun(fields, state, d);
    EXPECT_EQ(state.MapDecelX, xy.x);
    EXPECT_EQ(state.MapDecelY, xy.y);

    // 15 NM or less from element 0: none, and the flag says so.
    state.MapDecelX = 9;
    plan() = {point("A", 0), point("B", 5), point("C", 15, true)};
    plan()[0].computed.decel = {1, 1, true, 2};
    run();
    EXPECT_TRUE(state.MapProfileComputed);
    EXPECT_FALSE(plan()[0].computed.decel.found);
    EXPECT_EQ(state.MapDecelX, 9);
}

TEST_F(DescentProfile, OnlyOnRun15ForAPlanEndingInAProcedure)
{
    fields.CruiseFl = 390;
    const std::vector<plan::TFPLN> ending{point("A", 0), point("B", 50),
                                          constrained(point("C", 100, true), "EXACT", 3000)};
    struct Case
    {
        const char* what;
        int runCounter;
        bool lastIsProcedure;
        bool firstIsDiscontinuity;
        bool runs;
    } const cases[] = {
        {"procedure at the end", 15, true, false, true},
        {"another run", 14, true, false, false},
        {"no procedure", 15, false, false, false},
        {"discontinuity first", 15, true, true, false},
    };
    for (const Case& c : cases) {
        plan() = ending;
        plan()[2].ApprPoint = c.lastIsProcedure;
        if (c.firstIsDiscontinuity) plan()[0].Ident = std::string(plan::DiscontinuityIdent);
        plan()[0].computed.decel = {1, 1, true, 7};
        fields.RunCounter = c.runCounter;
        state.MapDecelX = state.MapTodX = 9;
        run();
        EXPECT_EQ(state.MapProfileComputed, c.runs) << c.what;
        EXPECT_EQ(plan()[2].PassAltitude != 0, c.runs) << c.what;
        EXPECT_EQ(plan()[0].computed.topOfDescent.index != 0, c.runs) << c.what;
        EXPECT_EQ(state.MapTodX != 9, c.runs) << c.what;
        EXPECT_EQ(plan()[0].computed.decel.index, c.runs ? 2 : 7) << c.what;
    }
    // Every kind of procedure point counts.
    for (bool plan::TFPLpoint::*kind :
         {&plan::TFPLpoint::StarPoint, &plan::TFPLpoint::StarTransPoint,
          &plan::TFPLpoint::ApprPoint, &plan::TFPLpoint::ViaPoint}) {
        plan::TFPLpoint p;
        EXPECT_FALSE(isProcedurePoint(p));
        p.*kind = true;
        EXPECT_TRUE(isProcedurePoint(p));
    }
    plan::TFPLpoint sid;
    sid.SidPoint = sid.SidTransPoint = true;
    EXPECT_FALSE(isProcedurePoint(sid));
}
