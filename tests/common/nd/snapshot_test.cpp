/*
 * Checks the step that copies live plans, holds, traffic and aircraft values into a run's fields
 * and state, and that places a stored top of descent. The fixture owns the live values; a test
 * changes them, calls snapshot and reads the copies. The default options copy traffic and place
 * the top of descent under conditions, while the client options leave traffic alone and place it
 * whenever there is a plan. Start values of 7 and 8 for the place show whether it was written.
 */
#include "common/nd/run_projection.h"
#include "common/nd/snapshot.h"

#include <gtest/gtest.h>

using namespace nd;
using geo::TLatLon;

namespace {

constexpr long double Tol = 0.01L;

plan::TFPLN element(const char* ident, long double lat, long double lon)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

plan::THold hold(const char* fix)
{
    plan::THold h;
    h.FixIdent = fix;
    return h;
}

// The live values of the window thread and one run's fields and state.
struct MapSnapshot : testing::Test
{
    // The top of descent is read from element 0, while BBB at index 1 serves as the PLAN centre.
    std::vector<plan::TFPLN> active{element("AAA", 45, 5), element("BBB", 46, 6)};
    std::vector<plan::TFPLN> secondary{element("SEC", 44, 4)};
    std::vector<plan::THold> activeHolds{hold("BBB")};
    std::vector<plan::THold> secondaryHolds{hold("SEC")};
    TrafficSlots<long double> lat{}, lon{}, alt{}, heading{}, gs{}, vs{};
    long double aircraftLat = 45, aircraftLon = 5, headingMag = 30;

    MapWorkerFields fields;
    MapWorkerState state;

    MapSnapshot()
    {
        fields.NdMode = 3;
        fields.Range = 40;
        // Not the slow run, which is 15 in these tests, so a stored top of descent may be placed.
        fields.RunCounter = 1;
        // No top of descent in these tests projects to 7 and 8, so finding them afterwards means
        // that nothing was written.
        state.MapTodX = 7;
        state.MapTodY = 8;
    }

    // The server's snapshot, or nd-display's (no traffic, a received plan).
    void snapshot(const MapRunOptions& options = {})
    {
        // Lives until the call below has returned, which is as long as the pointer to it is
        // needed.
        const SnapshotTraffic traffic{.TrafficLat = lat,
                                      .TrafficLon = lon,
                                      .TrafficAlt = alt,
                                      .TrafficHeading = heading,
                                      .TrafficGs = gs,
                                      .TrafficVs = vs};
        TakeSnapshot({.ActiveFpln = active,
                      .SecondaryFpln = secondary,
                      .ActiveHolds = activeHolds,
                      .SecondaryHolds = secondaryHolds,
                      .Traffic = options.traffic ? &traffic : nullptr,
                      .AircraftLat = aircraftLat,
                      .AircraftLon = aircraftLon,
                      .Heading = headingMag},
                     fields, state, options);
    }

    // A top of descent stored in element 0, 20 NM from `from` on a true course.
    TLatLon storeTod(TLatLon from, long double courseTrueDeg)
    {
        const TLatLon tod = geo::DestinationPoint(from.lat, from.lon, courseTrueDeg, 20, 0);
        auto& t = active[0].computed.topOfDescent;
        // Any distance but 0 marks the top of descent as computed. The value 80 has no part in the
        // place, which comes from the latitude and longitude.
        t.distanceNm = 80;
        t.lat = tod.lat;
        t.lon = tod.lon;
        return tod;
    }
};

} // namespace

TEST_F(MapSnapshot, CopiesTheLiveValues)
{
    lat[95] = 46.5L;
    vs[0] = -1000;
    gs[42] = 250;
    snapshot();
    ASSERT_EQ(state.MapActivePlan.size(), 2u);
    EXPECT_EQ(state.MapActivePlan[1].Ident, "BBB");
    ASSERT_EQ(state.MapActiveHolds.size(), 1u);
    EXPECT_EQ(state.MapActiveHolds[0].FixIdent, "BBB");
    EXPECT_EQ(state.MapTrafficLat[95], 46.5L);
    EXPECT_EQ(state.MapTrafficVs[0], -1000);
    EXPECT_EQ(state.MapTrafficGs[42], 250);
    EXPECT_EQ(state.MapAircraftLat, 45);
    EXPECT_EQ(state.MapAircraftLon, 5);
    // The live heading lands in the run's fields, not in the state, because the projection takes
    // it from there.
    EXPECT_EQ(fields.Hdg, 30);

    // Later changes of the live values stay out of the copies.
    active.pop_back();
    activeHolds.clear();
    lat[95] = 0;
    EXPECT_EQ(state.MapActivePlan.size(), 2u);
    EXPECT_EQ(state.MapActiveHolds.size(), 1u);
    EXPECT_EQ(state.MapTrafficLat[95], 46.5L);
}

TEST_F(MapSnapshot, SecondaryCopiedOnlyWhileEdited)
{
    fields.EditingSec = true;
    snapshot();
    ASSERT_EQ(state.MapSecondaryPlan.size(), 1u);
    ASSERT_EQ(state.MapSecondaryHolds.size(), 1u);

    // The live secondary changes in both parts while it is not edited. The copies must keep one
    // plan element and one hold until editing starts again, and then take both changes, including
    // the now empty holds.
    secondary.push_back(element("NEW", 43, 3));
    secondaryHolds.clear();
    fields.EditingSec = false;
    snapshot();
    EXPECT_EQ(state.MapSecondaryPlan.size(), 1u);
    EXPECT_EQ(state.MapSecondaryHolds.size(), 1u);

    fields.EditingSec = true;
    snapshot();
    ASSERT_EQ(state.MapSecondaryPlan.size(), 2u);
    EXPECT_EQ(state.MapSecondaryPlan[1].Ident, "NEW");
    EXPECT_TRUE(state.MapSecondaryHolds.empty());
}

TEST_F(MapSnapshot, EmptyActivePlanPlacesNoTopOfDescent)
{
    // An old copy must give way even to an empty plan. With no element 0 there is also no top of
    // descent to read, so the place stays as it was.
    state.MapActivePlan = {element("OLD", 1, 1)};
    active.clear();
    snapshot();
    EXPECT_TRUE(state.MapActivePlan.empty());
    EXPECT_EQ(state.MapTodX, 7);
    EXPECT_EQ(state.MapTodY, 8);
}

TEST_F(MapSnapshot, ClientCopiesNoTraffic)
{
    lat[3] = 46.5L;
    // The 12 stands for traffic the state already held; copying the live slot would turn it into
    // 46.5.
    state.MapTrafficLat[3] = 12;
    snapshot(ClientMapRun);
    EXPECT_EQ(state.MapTrafficLat[3], 12);
    EXPECT_EQ(state.MapActivePlan.size(), 2u);
    EXPECT_EQ(fields.Hdg, 30);
}

TEST_F(MapSnapshot, ClientProjectsTheReceivedTopOfDescentOnEveryRunWithAPlan)
{
    // The slow run and a distance of 0 change nothing for a received plan.
    fields.Variation = 10;
    for (const std::int32_t run : {1, 15}) {
        // Set back in each pass, so that the second run can't pass on the result of the first.
        state.MapTodX = 7;
        storeTod({aircraftLat, aircraftLon}, 40);
        // Undoes the 80 that storeTod wrote. With the default options a distance of 0 would stop
        // the projection.
        active[0].computed.topOfDescent.distanceNm = 0;
        fields.RunCounter = run;
        snapshot(ClientMapRun);
        // At range 40, 20 NM dead ahead give 4 * 20 / 40 = 2.
        EXPECT_NEAR(state.MapTodX, 2, Tol) << run;
        EXPECT_NEAR(state.MapTodY, 0, Tol) << run;
    }

    // An empty received plan projects nothing.
    state.MapTodX = 7;
    state.MapTodY = 8;
    active.clear();
    snapshot(ClientMapRun);
    EXPECT_EQ(state.MapTodX, 7);
    EXPECT_EQ(state.MapTodY, 8);
}

TEST_F(MapSnapshot, StoredTopOfDescentKeptWhenNotComputedOrOnTheSlowRun)
{
    // Never computed: distance 0.
    active[0].computed.topOfDescent.lat = 45.2L;
    snapshot();
    EXPECT_EQ(state.MapTodX, 7);
    EXPECT_EQ(state.MapTodY, 8);

    // The slow run leaves it to the descent profile.
    storeTod({aircraftLat, aircraftLon}, 40);
    // The distance is 80 now, so the run counter alone keeps the place from being written.
    fields.RunCounter = 15;
    snapshot();
    EXPECT_EQ(state.MapTodX, 7);
    EXPECT_EQ(state.MapTodY, 8);
}

TEST_F(MapSnapshot, StoredTopOfDescentProjectedAboutTheAircraft)
{
    // 20 NM dead ahead (heading 30 with 10 east variation) at range 40.
    fields.Variation = 10;
    storeTod({aircraftLat, aircraftLon}, 40);
    snapshot();
    EXPECT_NEAR(state.MapTodX, 2, Tol);
    EXPECT_NEAR(state.MapTodY, 0, Tol);

    fields.NdMode = NdModeArc;
    snapshot();
    // ARC has the aircraft at x -2, so the same point moves from 2 to 0.
    EXPECT_NEAR(state.MapTodX, 0, Tol);
    EXPECT_NEAR(state.MapTodY, 0, Tol);
}

TEST_F(MapSnapshot, StoredTopOfDescentProjectedAboutThePlanCentreInPlan)
{
    fields.NdMode = NdModePlan;
    fields.PlanCentre = 1;
    // The fixed-centre form keeps the active centre while the secondary is edited.
    fields.EditingSec = true;
    // The secondary's own point at (44, 4) is more than 100 NM from the active centre, so
    // following it would put the place far from the values expected.
    fields.SecPlanCentre = 0;
    // Measured from BBB at (46, 6) on course 30. PLAN is north up, so the length of 2 splits into
    // 2 * cos 30 = 1.732 and -2 * sin 30 = -1, whatever the heading.
    storeTod({46, 6}, 30);
    snapshot();
    EXPECT_NEAR(state.MapTodX, 1.732L, Tol);
    EXPECT_NEAR(state.MapTodY, -1.0L, Tol);
}
