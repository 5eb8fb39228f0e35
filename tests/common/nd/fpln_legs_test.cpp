// Steps 8 and 9 of the map run on the worker's plan copies: the points on the
// ND, the leg courses and lengths, and the climb level-off point.

#include "common/nd/fpln_legs.h"
#include "common/nd/run_projection.h"
#include "common/plan/kinds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace nd;

namespace {

constexpr long double Nm = 1.0L / 60; // one NM of latitude, degrees

plan::TFPLN element(std::string ident, long double lat, long double lon = 5)
{
    plan::TFPLN e;
    e.Ident = std::move(ident);
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

// Stands for a break in the plan. Its 0, 0 position is a filler that must not end up in a leg or
// on the display.
plan::TFPLN discontinuity()
{
    return element(std::string(plan::DiscontinuityIdent), 0, 0);
}

// Runs the two steps on default fields and state. run is built from fields and state, so both must
// stay declared before it; what the steps write through run is read back from state.
struct LegRun
{
    MapWorkerFields fields;
    MapWorkerState state;
    MapRun run{fields, state};

    LegRun()
    {
        // Range 40 fixes the scale that the position checks rely on: 10 NM come out as one unit.
        run.fields.NdMode = 3;
        run.fields.Range = 40;
    }
    // Can be called again on the same object; the second pass then starts from the state the first
    // one left.
    void steps()
    {
        placeFlightPlanPoints(run);
        buildPlanLegsAndProfile(run);
    }
    std::vector<plan::TFPLN>& active() { return run.state.MapActivePlan; }
};

TEST(FplnLegs, LegValuesFollowTheElementKinds)
{
    // Copied values the run must keep are 77.
    auto copied = [](plan::TFPLN e) {
        e.LegCourse = 77;
        e.LegDistance = 77;
        return e;
    };
    // Leg i runs from element i to element i + 1. Both legs that touch a discontinuity, the one
    // into it and its own leg out of it, become Unset and still count as computed.
    const long double u = plan::Unset;
    struct Case
    {
        const char* name;
        std::vector<plan::TFPLN> plan;
        std::vector<long double> courses; // NaN: the computed course of that leg
        std::vector<bool> computed;
    };
    // NaN equals nothing, itself included, so the loop looks for it with isnan. Each leg marked
    // this way is expected to read 0 degrees and 60 NM, one degree of latitude due north.
    const long double c = std::numeric_limits<long double>::quiet_NaN();
    // In the second case B and the hold share a position, so B's own leg would be 0 NM long; it
    // takes A's 60 NM instead. The leg out of a hold keeps its copied 77, and so does the last
    // element, which has no next point. In the third case element 0 has no leg before it to
    // repeat, so its 77 stays too.
    const Case cases[] = {
        {"into and out of a discontinuity",
         {element("A", 45), discontinuity(), element("B", 46), copied(element("C", 47))},
         {u, u, c, 77},
         {true, true, true, false}},
        {"the leg into a hold repeats the leg before",
         {element("A", 45), element("B", 46), copied(element("HOLD R", 46)),
          copied(element("C", 47))},
         {c, c, 77, 77},
         {true, true, false, false}},
        {"element 0 before a hold leg keeps its values",
         {copied(element("A", 45)), copied(element("HOLD L", 45)), element("A ", 45),
          copied(element("B", 46))},
         {77, 77, c, 77},
         {false, false, true, false}},
    };
    for (const Case& k : cases) {
        LegRun r;
        r.active() = k.plan;
        r.state.MapSecondaryPlan = k.plan;
        r.steps();
        // Both plans must get the same legs although EditingSec was not set here. That flag
        // decides whether the secondary's points are placed, not whether its legs are computed.
        for (const auto* plan : {&r.active(), &r.state.MapSecondaryPlan}) {
            for (std::size_t i = 0; i < k.courses.size(); ++i) {
                const plan::TFPLN& e = (*plan)[i];
                if (std::isnan(k.courses[i])) {
                    EXPECT_NEAR(static_cast<double>(e.LegCourse), 0, 1e-9) << k.name << " " << i;
                    EXPECT_NEAR(static_cast<double>(e.LegDistance), 60, 1e-6) << k.name << " " << i;
                } else {
                    EXPECT_EQ(e.LegCourse, k.courses[i]) << k.name << " " << i;
                    EXPECT_EQ(e.LegDistance, k.courses[i]) << k.name << " " << i;
                }
            }
        }
        EXPECT_EQ(r.state.MapActiveLegComputed, k.computed) << k.name;
        EXPECT_EQ(r.state.MapSecLegComputed, k.computed) << k.name;
    }
    // B repeats A's own leg, not a copied value.
    LegRun r;
    // The slanted first leg has a course of about 54 degrees. A repeated value therefore can't be
    // mistaken for a 0 coming from the zero-length stretch between B and the hold.
    r.active() = {element("A", 45, 5), element("B", 45.5L, 6), element("HOLD R", 45.5L, 6),
                  element("C", 47)};
    r.steps();
    EXPECT_GT(r.active()[0].LegCourse, 40);
    EXPECT_EQ(r.active()[1].LegCourse, r.active()[0].LegCourse);
    EXPECT_EQ(r.active()[1].LegDistance, r.active()[0].LegDistance);
}

TEST(FplnLegs, CourseIsMagneticAndWrapsIntoTheCircle)
{
    struct Case
    {
        // The course is the true bearing less the variation, brought back into one turn: 5 - 10 =
        // -5 becomes 355, and 355 + 10 = 365 becomes 5.
        long double trueBearing, variation, course;
    } cases[] = {{5, 10, 355}, {355, -10, 5}, {90, 0, 90}, {180, 10, 170}};
    for (const Case& k : cases) {
        LegRun r;
        r.run.fields.Variation = k.variation;
        const geo::TLatLon b = geo::DestinationPoint(45, 5, k.trueBearing, 30, 0);
        // C is there to make up three elements, since a plan of two gets no legs. The check reads
        // A's leg to B.
        r.active() = {element("A", 45, 5), element("B", b.lat, b.lon), element("C", 50, 5)};
        r.steps();
        EXPECT_NEAR(static_cast<double>(r.active()[0].LegCourse), static_cast<double>(k.course),
                    1e-6)
            << k.trueBearing << " " << k.variation;
    }
}

// Aircraft 4 NM before the TO waypoint (element 1), the next point 20 NM
// beyond it, all on a northbound track.
struct LevelOffCase
{
    const char* name;
    long double vs;
    // Index of the TO waypoint in the three-element plan. With 0 or 3 there is no usable one, and
    // even the old distance has to stay.
    std::int32_t activeLeg;
    long double distance;        // element 0's level-off distance after the run
    long double pointNmBeyondTo; // NaN: the position stays
};

TEST(FplnLegs, LevelOffPointAlongThePlan)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // The distance is climb time times ground speed. 3,000 ft at 1,500 ft/min take 2 minutes, or
    // 10 NM at 300 kt; 4 NM of them lie before TO, which leaves 6 beyond it. At 375 ft/min it is 8
    // minutes and 40 NM, so 36 beyond TO and 16 past P2. A climb rate that is too small or unknown
    // sets the distance to 0 but leaves the position alone.
    const LevelOffCase cases[] = {
        {"1,500 ft/min at 300 kt for 3,000 ft", 1500, 1, 10, 6},
        {"a longer climb lies on the last leg's extension", 375, 1, 40, 36},
        {"200 ft/min is no climb", 200, 1, 0, nan},
        {"no vertical speed", nan, 1, 0, nan},
        {"no TO waypoint after element 0", 1500, 0, 7, nan},
        {"a TO waypoint past the plan", 1500, 3, 7, nan},
    };
    for (const LevelOffCase& k : cases) {
        LegRun r;
        MapWorkerFields& f = r.run.fields;
        f.Vs = k.vs;
        f.Gs = 300;
        f.AltToTarget = 3000;
        f.ActiveLeg = k.activeLeg;
        f.Lat = 45 - 4 * Nm;
        f.Lon = 5;
        // The steps take the aircraft position from the state. No earlier step fills it here, so
        // it is set by hand to match the fields.
        r.state.MapAircraftLat = f.Lat;
        r.state.MapAircraftLon = f.Lon;
        r.active() = {element("P0", 45 - 10 * Nm), element("TO", 45), element("P2", 45 + 20 * Nm)};
        // Markers for distance, latitude and longitude. If they survive, the run wrote nothing;
        // zeros could not be told from a reset.
        r.active()[0].computed.levelOff = {7, 1, 2};
        r.state.MapLevelOffX = 9;
        r.steps();
        const plan::LevelOffPoint& l = r.active()[0].computed.levelOff;
        EXPECT_NEAR(static_cast<double>(l.distanceNm), static_cast<double>(k.distance), 1e-9)
            << k.name;
        if (std::isnan(k.pointNmBeyondTo)) {
            EXPECT_EQ(l.lat, 1) << k.name;
            EXPECT_EQ(l.lon, 2) << k.name;
            EXPECT_EQ(r.state.MapLevelOffX, 9) << k.name;
            continue;
        }
        // DestinationPoint's NM is 0.18 % short of the distance's.
        EXPECT_NEAR(static_cast<double>((l.lat - 45) / Nm), static_cast<double>(k.pointNmBeyondTo),
                    0.1)
            << k.name;
        EXPECT_NEAR(static_cast<double>(l.lon), 5, 1e-9) << k.name;
        // Projecting the stored point again with the same fields and state must give identical
        // numbers, hence the exact comparison.
        const NdXY p = projectOnRun(f, r.state, {l.lat, l.lon});
        EXPECT_EQ(r.state.MapLevelOffX, p.x) << k.name;
        EXPECT_EQ(r.state.MapLevelOffY, p.y) << k.name;
        // 4 + 6 NM ahead at range 40: 1 unit up.
        EXPECT_NEAR(static_cast<double>(r.state.MapLevelOffX),
                    static_cast<double>((4 + k.pointNmBeyondTo) / 10), 0.01)
            << k.name;
    }
}

TEST(FplnLegs, ShortPlansArePlacedButGetNoLegs)
{
    // One element, in PLAN: its own centre, whatever PlanCentre says.
    LegRun one;
    one.run.fields.NdMode = 5;
    // An index past the only element; the point must still land on the centre at 0, 0.
    one.run.fields.PlanCentre = 4;
    one.active() = {element("ONLY", 46)};
    one.active()[0].LegCourse = 42;
    one.steps();
    // Ends the test on a wrong size, because the next lines index element 0.
    ASSERT_EQ(one.state.MapFplnX.size(), 1u);
    EXPECT_EQ(one.state.MapFplnX[0], 0);
    EXPECT_EQ(one.state.MapFplnY[0], 0);
    EXPECT_EQ(one.active()[0].LegCourse, 42);

    // Two elements: both placed, legs and level-off as copied.
    LegRun two;
    // Same climb rate and TO index as in the first level-off case, yet the stored distance of 3
    // must stay because two elements are too few.
    two.run.fields.Vs = 1500;
    two.run.fields.ActiveLeg = 1;
    two.state.MapAircraftLat = 45;
    two.state.MapAircraftLon = 5;
    two.active() = {element("A", 45 + 10 * Nm), element("B", 45 + 20 * Nm)};
    two.active()[0].LegCourse = 42;
    two.active()[0].computed.levelOff.distanceNm = 3;
    two.steps();
    // 10 and 20 NM due north of the aircraft at range 40 give one and two units.
    EXPECT_NEAR(static_cast<double>(two.state.MapFplnX[0]), 1, 1e-6);
    EXPECT_NEAR(static_cast<double>(two.state.MapFplnX[1]), 2, 1e-6);
    EXPECT_EQ(two.active()[0].LegCourse, 42);
    EXPECT_EQ(two.active()[0].computed.levelOff.distanceNm, 3);
    EXPECT_EQ(two.state.MapActiveLegComputed, (std::vector<bool>{false, false}));
}

TEST(FplnLegs, DiscontinuitiesAreNotPlacedAndTheSecondaryOnlyWhileEdited)
{
    LegRun r;
    r.state.MapAircraftLat = 45;
    r.state.MapAircraftLon = 5;
    // Already as long as the plan, so the slot the step skips for the discontinuity still shows
    // its 5.
    r.state.MapFplnX = {5, 5, 5};
    r.active() = {element("A", 45 + 10 * Nm), discontinuity(), element("B", 45 + 20 * Nm)};
    r.state.MapSecondaryPlan = r.active();
    r.steps();
    EXPECT_NEAR(static_cast<double>(r.state.MapFplnX[0]), 1, 1e-6);
    EXPECT_EQ(r.state.MapFplnX[1], 5);
    EXPECT_NEAR(static_cast<double>(r.state.MapFplnX[2]), 2, 1e-6);
    // Sized to the plan even while the secondary is not edited, but left at zero.
    EXPECT_EQ(r.state.MapSecFplnX, (std::vector<long double>{0, 0, 0}));

    r.run.fields.EditingSec = true;
    r.steps();
    EXPECT_NEAR(static_cast<double>(r.state.MapSecFplnX[2]), 2, 1e-6);
}

} // namespace
