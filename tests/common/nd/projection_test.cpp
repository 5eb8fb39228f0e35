/*
 * Checks how a position becomes display coordinates, first with explicit arguments, then through
 * the forms that take centre, range and heading from a run. Points are made at a known course and
 * distance from a reference, so the expected x and y follow by hand. The full range is 4 units
 * long, x grows ahead and y grows to the left. ARC moves the reference to x -2, and PLAN is north
 * up about a plan point or, without one, the aircraft.
 */
#include "common/nd/projection.h"
#include "common/nd/run_projection.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace nd;
using geo::TLatLon;

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
// Points made with DestinationPoint land about 0.18 % short of their distance.
constexpr long double Tol = 0.01L;

const TLatLon Aircraft{45, 5};
constexpr long double HeadingMag = 30;
constexpr long double Variation = 10; // true heading 40
const TLatLon PlanPoint{46, 6};

TLatLon from(TLatLon origin, long double courseTrueDeg, long double distanceNm)
{
    return geo::DestinationPoint(origin.lat, origin.lon, courseTrueDeg, distanceNm, 0);
}

plan::TFPLN element(TLatLon p)
{
    plan::TFPLN e;
    e.Lat = p.lat;
    e.Lon = p.lon;
    return e;
}

} // namespace

TEST(NdProjection, EdgeCaseTable)
{
    const std::optional<TLatLon> none;
    // Magnetic heading 30 plus variation 10 gives true course 40, so this point is straight ahead.
    const TLatLon ahead10 = from(Aircraft, HeadingMag + Variation, 10);
    struct Case
    {
        const char* what;
        // In this table 1 is ILS, 3 NAV, 4 ARC and 5 PLAN.
        std::int32_t mode;
        std::int32_t range;
        TLatLon point;
        std::optional<TLatLon> active, secondary;
        bool editingSecondary;
        long double x, y;
    } cases[] = {
        {"dead ahead, NAV", 3, 10, ahead10, none, none, false, 4, 0},
        {"dead ahead, ARC", 4, 10, ahead10, none, none, false, 2, 0},
        {"abeam right", 3, 20, from(Aircraft, HeadingMag + Variation + 90, 10), none, none, false,
         0, -2},
        {"abeam left, ILS", 1, 20, from(Aircraft, HeadingMag + Variation - 90, 10), none, none,
         false, 0, 2},
        {"PLAN about a plan point, 30 deg", 5, 40, from(PlanPoint, 30, 20), PlanPoint, none, false,
         1.732L, -1.0L},
        {"PLAN about a plan point, 300 deg", 5, 40, from(PlanPoint, 300, 20), PlanPoint, none,
         false, 1.0L, 1.732L},
        {"PLAN about the edited secondary point", 5, 40, from(PlanPoint, 30, 20), Aircraft,
         PlanPoint, true, 1.732L, -1.0L},
        // North up about the aircraft: the heading plays no part.
        {"PLAN, both plans empty", 5, 10, from(Aircraft, 0, 10), none, none, false, 4, 0},
        // The active centre is not used while the secondary is edited.
        {"PLAN, edited secondary empty", 5, 10, from(Aircraft, 0, 10), PlanPoint, none, true, 4, 0},
        {"the reference itself", 3, 10, Aircraft, none, none, false, 0, 0},
        {"the reference itself, ARC", 4, 10, Aircraft, none, none, false, -2, 0},
        {"the reference itself, PLAN", 5, 10, Aircraft, none, none, false, 0, 0},
        {"the centre itself", 5, 10, PlanPoint, PlanPoint, none, false, 0, 0},
        {"range 0 counts as 1", 3, 0, from(Aircraft, HeadingMag + Variation, 1), none, none, false,
         4, 0},
        // Same latitude as the centre: measured like any point (about 20.8 NM east).
        {"shares the centre's latitude", 5, 40, {46, 6.5L}, PlanPoint, none, false, 0, -2.084L},
        {"shares the centre's longitude", 5, 40, {45.5L, 6}, PlanPoint, none, false, -3, 0},
    };
    for (const Case& c : cases) {
        // With 20 NM at range 40 the length is 4 * 20 / 40 = 2. On course 30 in PLAN that gives x
        // = 2 * cos 30 = 1.732 and y = -2 * sin 30 = -1. In ARC, 10 NM ahead at range 10 gives 4 -
        // 2 = 2.
        const NdXY p = ProjectToNd(c.mode, c.range, Aircraft, HeadingMag, Variation, c.point,
                                   c.active, c.secondary, c.editingSecondary);
        // A point 0.18 % short of x 4 comes out near 3.993, which Tol still covers.
        EXPECT_NEAR(p.x, c.x, Tol) << c.what;
        EXPECT_NEAR(p.y, c.y, Tol) << c.what;
    }
}

TEST(NdProjection, AngleThatIsNotANumberPutsThePointOnTheReference)
{
    const TLatLon ahead = from(Aircraft, 40, 10);
    // The place expected is that of the reference itself, 0 in NAV and -2 in ARC. The comparison
    // is exact, and a NaN that reached x or y would fail it, since NaN equals nothing.
    for (auto [mode, x] : {std::pair{3, 0.0L}, std::pair{4, -2.0L}}) {
        const NdXY p = ProjectToNd(mode, 10, Aircraft, NaN, Variation, ahead, {}, {}, false);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, 0);
        // This form takes a single plan centre and no flag for the edited plan. Here the variation
        // is the bad number, where the call above has a bad heading.
        const NdXY f = ProjectToNdFixedCentre(mode, 10, Aircraft, HeadingMag, NaN, ahead, {});
        EXPECT_EQ(f.x, x);
        EXPECT_EQ(f.y, 0);
    }
}

TEST(NdProjection, RunCentresAndRange)
{
    MapWorkerFields fields;
    fields.NdMode = NdModePlan;
    fields.Range = 40;
    fields.Hdg = HeadingMag;
    fields.Variation = Variation;
    MapWorkerState state;
    state.MapAircraftLat = Aircraft.lat;
    state.MapAircraftLon = Aircraft.lon;
    // PlanPoint is element 1, so a centre index that was ignored or stuck at 0 would give the
    // aircraft's position instead.
    state.MapActivePlan = {element(Aircraft), element(PlanPoint)};
    state.MapSecondaryPlan = {element({44, 4})};
    const TLatLon point = from(PlanPoint, 30, 20);

    fields.PlanCentre = 1;
    NdXY p = projectOnRun(fields, state, point);
    EXPECT_NEAR(p.x, 1.732L, Tol);
    EXPECT_NEAR(p.y, -1.0L, Tol);

    // A centre index outside the copy centres on the aircraft, as an empty plan.
    const NdXY aboutAircraft = ProjectToNd(NdModePlan, 40, Aircraft, 0, 0, point, {}, {}, false);
    // The plan copy has two elements, so 2 is the first index past its end and -1 lies before its
    // start. The reference was made with heading and variation 0 while the run has 30 and 10; they
    // agree exactly because PLAN is north up.
    for (std::int32_t stale : {2, 7, -1}) {
        fields.PlanCentre = stale;
        p = projectOnRun(fields, state, point);
        EXPECT_EQ(p.x, aboutAircraft.x) << stale;
        EXPECT_EQ(p.y, aboutAircraft.y) << stale;
        p = projectOnRunFixedCentre(fields, state, point);
        EXPECT_EQ(p.x, aboutAircraft.x) << stale;
        EXPECT_EQ(p.y, aboutAircraft.y) << stale;
    }

    // While the secondary is edited, the run's projection follows its centre;
    // the fixed-centre form stays on the active one.
    fields.PlanCentre = 1;
    fields.SecPlanCentre = 0;
    fields.EditingSec = true;
    p = projectOnRunFixedCentre(fields, state, point);
    EXPECT_NEAR(p.x, 1.732L, Tol);
    EXPECT_NEAR(p.y, -1.0L, Tol);
    p = projectOnRun(fields, state, point);
    // The point lies more than 130 NM north of that centre, so x passes 4 * 130 / 40 = 13.
    EXPECT_GT(p.x, 10); // about (44, 4): well over 100 NM north-east

    // The run's projection rounds the range to whole NM; the fixed-centre form
    // does not.
    fields.NdMode = 3;
    fields.Range = 10.4L;
    const TLatLon ahead = from(Aircraft, 40, 10);
    // A range of 10.4 rounds to 10 and gives x 4. Unrounded it gives 4 * 10 / 10.4 = 3.846, far
    // enough from 4 for Tol to tell the two forms apart.
    EXPECT_NEAR(projectOnRun(fields, state, ahead).x, 4, Tol);
    EXPECT_NEAR(projectOnRunFixedCentre(fields, state, ahead).x, 4 * 10 / 10.4L, Tol);
}
