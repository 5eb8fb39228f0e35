// nd-display's map run: the same steps as the server's with its differences
// (no traffic, the plan's leg values and profile points as received), over a
// received plan with a hold, published into the client's ND scene.

#include "common/nd/map_run.h"
#include "common/nd/nd_publish.h"
#include "common/nd/nd_scene.h"
#include "common/nd/run_projection.h"
#include "common/nd/snapshot.h"
#include "common/plan/kinds.h"
#include "platform/scene/scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nd;

namespace {

// Stores the leg values as given and does not compare them with the coordinates, so a test can
// tell received values from recomputed ones.
plan::TFPLN element(std::string ident, long double lat, long double lon, long double course,
                    long double distance)
{
    plan::TFPLN e;
    e.Ident = std::move(ident);
    e.Lat = lat;
    e.Lon = lon;
    e.LegCourse = course;
    e.LegDistance = distance;
    return e;
}

std::vector<std::string> stepNames(const MapSteps& steps)
{
    std::vector<std::string> names;
    for (const MapStep& s : steps)
        names.push_back(s.name);
    return names;
}

// Holds a client scene, a received plan with its hold, and the launch fields, and runs the
// client's map steps over them. A test changes fields, received or holds, calls run() and then
// reads the scene objects and state. The state is not reset between runs, so a second run() in one
// test starts from what the first one left.
struct ClientMapRun : testing::Test
{
    ClientMapRun()
    {
        // The pools and publish objects are taken from the finished trees, so both builds have to
        // come first.
        buildRoseObjects(rose, clientSceneVariant());
        buildArcObjects(arc, clientSceneVariant());
        pools = buildNdPools(rose, arc);
        objects = bindPublishObjects(rose);

        // As received: whole leg values (deliberately not the geometry's), a
        // right turn at BBB, a hold at DDD, the server's profile points.
        received = {element("AAA", 45.0L, 5.0L, 3, 30),    element("BBB", 45.5L, 5.0L, 88, 43),
                    element("CCC", 45.5L, 6.0L, 27, 31),   element("DDD", 46.0L, 6.3L, 27, 31),
                    element("HOLD R", 46.0L, 6.3L, 90, 4), element("DDD ", 46.0L, 6.3L, 120, 25),
                    element("EEE", 45.8L, 6.8L, 0, 0)};
        // Index 3 is "DDD" and index 5 is "DDD " with a trailing space: the same place before and
        // after the hold leg at index 4.
        received[3].HoldEntry = true;
        received[5].HoldExit = true;
        // The profile points of the whole plan sit in the block of element 0. The first two start
        // with a distance, followed by latitude and longitude; decel starts with the latitude and
        // has a found flag instead of a distance.
        plan::ComputedBlock& c = received[0].computed;
        c.levelOff = {12, 45.3L, 5.0L};
        c.topOfDescent = {80, 45.5L, 5.6L, 2};
        c.decel = {45.9L, 6.6L, true, 6};
        plan::THold h;
        h.FixIdent = "DDD";
        h.FixLat = 46.0L;
        h.FixLon = 6.3L;
        h.InboundCourse = 90;
        h.Turn = "R";
        h.LegIsTime = true;
        h.LegTime = 1;
        holds = {h};

        fields.NdMode = 3;
        fields.Range = 80;
        fields.Gs = 250;
        fields.Vs = 1500; // a climb: the server's level-off step would move the point
        fields.Lat = 45.1L;
        fields.Lon = 5.0L;
        fields.ActiveLeg = 1;
        fields.RunCounter = 1;
    }

    // Does one complete map run with the given launch fields, changing state and the scene objects
    // in place.
    void run(const MapWorkerFields& launch)
    {
        MapRun r{launch, state};
        // The options are needed twice: mapRunSteps uses them to choose the steps, while the
        // snapshot and publish callbacks read them from the run.
        r.options = nd::ClientMapRun;
        // The aircraft position is the same 45.1, 5.0 as in the launch fields, so the two sources
        // agree.
        const SnapshotSource live{.ActiveFpln = received,
                                  .SecondaryFpln = secondary,
                                  .ActiveHolds = holds,
                                  .SecondaryHolds = secondaryHolds,
                                  .AircraftLat = 45.1L,
                                  .AircraftLon = 5.0L,
                                  .Heading = 10};
        // Snapshot and publish are handed in as callbacks because they need the live plan, the
        // holds and the scene objects, which the MapRun built above does not receive.
        const MapSteps steps =
            mapRunSteps([&](MapRun& m) { TakeSnapshot(live, m.fields, m.state, m.options); },
                        [&](MapRun& m) {
                            PublishLive p{received,    secondary, holds, secondaryHolds, 1,    0,
                                          trafficUsed, 100,       45.1L, 5.0L,           false};
                            // Made anew for each publish, so no advisory carries over from one run
                            // to the next.
                            TcasAdvisories tcas;
                            publishMapScene(objects, pools, m.fields, m.state, p, tcas,
                                            publishOptions(m.options));
                        },
                        nd::ClientMapRun);
        for (const MapStep& s : steps)
            s.run(r);
        // Kept after the last step, because the steps work on the run's own fields and placed()
        // has to project with what they left there.
        ranFields = r.fields;
    }
    void run() { run(fields); }

    // The position a symbol for p must have after the last run: the projected x and y become the
    // node's y and z, and the node's x is fixed at -0.05. Call it only after run(), which fills
    // ranFields.
    scene::Vec3f placed(geo::TLatLon p) const
    {
        const NdXY xy = projectOnRun(ranFields, state, p);
        return {-0.05f, static_cast<float>(xy.x), static_cast<float>(xy.y)};
    }

    // Must stay ahead of rose and arc: members are initialised in order of declaration, and both
    // references point to nodes added under this scene's root.
    scene::Scene scene;
    scene::Node& rose = scene.root().addChild(RoseRootName);
    scene::Node& arc = scene.root().addChild(ArcRootName);
    NdPools pools;
    NdPublishObjects objects;

    std::vector<plan::TFPLN> received, secondary;
    std::vector<plan::THold> holds, secondaryHolds;
    TrafficSlots<bool> trafficUsed{};
    MapWorkerFields fields;
    MapWorkerFields ranFields;
    MapWorkerState state;
};

TEST_F(ClientMapRun, LeavesOutTheTrafficSteps)
{
    // Empty callbacks will do, since the steps are listed here and never run.
    const MapSteps steps = mapRunSteps({}, {}, nd::ClientMapRun);
    EXPECT_EQ(stepNames(steps),
              (std::vector<std::string>{
                  "snapshot", "findNearestAirportOnSlowRun", "clearNavaidPositions",
                  "loadNearbySymbols", "projectNearbySymbols", "placeFlightPlanPoints",
                  "buildPlanLegsAndProfile", "drawHoldsAndTurnArcs", "publish"}));
    // The default list has 11 steps against the nine above, so the client option takes out exactly
    // two.
    EXPECT_EQ(mapRunSteps({}, {}).size(), 11u);
}

TEST_F(ClientMapRun, KeepsTheReceivedLegValuesAndProfilePoints)
{
    // A copy, because a run that wrote to the received plan would otherwise be compared with its
    // own result.
    const std::vector<plan::TFPLN> before = received;
    // Some work depends on the run counter; placeDescentProfile, for one, acts on run 15 and not
    // on 14. So an early run and run 15 are both tried.
    for (const std::int32_t counter : {1, 15}) {
        fields.RunCounter = counter;
        run();
        ASSERT_EQ(received.size(), before.size());
        ASSERT_EQ(state.MapActivePlan.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Exact equality is meant, as the values must be passed on and not worked out again.
            // AAA to BBB runs due north along 5 E, yet its received course is 3; a recomputed
            // course would be 0.
            EXPECT_EQ(state.MapActivePlan[i].LegCourse, before[i].LegCourse) << counter << i;
            EXPECT_EQ(state.MapActivePlan[i].LegDistance, before[i].LegDistance) << counter << i;
            EXPECT_EQ(received[i].LegCourse, before[i].LegCourse) << counter << i;
            EXPECT_EQ(received[i].LegDistance, before[i].LegDistance) << counter << i;
            EXPECT_EQ(received[i].PassAltitude, before[i].PassAltitude) << counter << i;
        }
        const plan::ComputedBlock& c = received[0].computed;
        const plan::ComputedBlock& was = before[0].computed;
        EXPECT_EQ(c.levelOff.distanceNm, was.levelOff.distanceNm) << counter;
        EXPECT_EQ(c.levelOff.lat, was.levelOff.lat) << counter;
        EXPECT_EQ(c.topOfDescent.lat, was.topOfDescent.lat) << counter;
        EXPECT_EQ(c.topOfDescent.index, was.topOfDescent.index) << counter;
        EXPECT_EQ(c.decel.lat, was.decel.lat) << counter;
        EXPECT_EQ(c.decel.found, was.decel.found) << counter;
    }
}

TEST_F(ClientMapRun, ProfileSymbolsStandAtTheReceivedPositions)
{
    run();
    const plan::ComputedBlock& c = received[0].computed;
    EXPECT_TRUE(objects.tocLine->visible);
    EXPECT_EQ(objects.tocLine->position, placed({c.levelOff.lat, c.levelOff.lon}));
    EXPECT_TRUE(objects.todLine->visible);
    // The top of descent is projected with the fixed-centre function, unlike the level-off and
    // deceleration points, so placed() cannot be used for it.
    const NdXY tod =
        projectOnRunFixedCentre(ranFields, state, {c.topOfDescent.lat, c.topOfDescent.lon});
    EXPECT_FLOAT_EQ(objects.todLine->position.y, static_cast<float>(tod.x));
    EXPECT_FLOAT_EQ(objects.todLine->position.z, static_cast<float>(tod.y));
    EXPECT_TRUE(objects.decelPoint->visible);
    EXPECT_EQ(objects.decelPoint->position, placed({c.decel.lat, c.decel.lon}));

    // What the server's worker has not found is not shown.
    received[0].computed.levelOff.distanceNm = 0;
    // A zero distance marks the level-off and the top of descent as not found, while the
    // deceleration point has its own flag. The old coordinates stay in the block, so these marks
    // alone must hide the symbols.
    received[0].computed.topOfDescent.distanceNm = 0;
    received[0].computed.decel.found = false;
    run();
    EXPECT_FALSE(objects.tocLine->visible);
    EXPECT_FALSE(objects.todLine->visible);
    EXPECT_FALSE(objects.decelPoint->visible);
}

TEST_F(ClientMapRun, HoldsAndArcsAreDrawnFromTheReceivedPlan)
{
    run();
    // The racetrack at DDD, closed, and its corners back in the received hold.
    EXPECT_EQ(pools.ActiveHoldLines[0]->nodes.size(), HoldPointCount + 1);
    // The one node beyond HoldPointCount repeats the first, which closes the line.
    EXPECT_EQ(pools.ActiveHoldLines[0]->nodes.front(), pools.ActiveHoldLines[0]->nodes.back());
    // There is one hold, so the next line of the pool must hold no nodes.
    EXPECT_TRUE(pools.ActiveHoldLines[1]->nodes.empty());
    // Non-zero is enough to show the corner was written, as a hold at 46 N has no corner on the
    // equator.
    EXPECT_NE(holds[0].PatternPoints[0].lat, 0);
    // Turn arcs at BBB and CCC; none at the hold's fix, leg or exit.
    for (std::size_t i = 0; i < received.size(); ++i) {
        // AAA and EEE have a leg on one side only, so there is no turn to draw at the ends of the
        // plan.
        const bool arcHere = i == 1 || i == 2;
        EXPECT_EQ(pools.TurnArcLines[i]->nodes.size(), arcHere ? TurnArcPointCount : 0u) << i;
    }
    // The hold leg gets a label entry too: the labels match the plan element for element, so one
    // index serves both.
    EXPECT_EQ(objects.WaypointLabels.size(), received.size());
    EXPECT_EQ(objects.WaypointLabels[1]->text, "BBB");
}

TEST_F(ClientMapRun, TouchesNoTrafficObject)
{
    // What the client's parser drew from the server's traffic records.
    objects.tcasFlag->text = "TA";
    objects.tcasFlag->visible = true;
    pools.TcasTaSymbols[0]->visible = true;
    pools.TcasAltTexts[0]->text = "+05";
    pools.TcasAltTexts[0]->visible = true;
    objects.circle->visible = true;
    // The worker state and the slot flags are filled as well as the scene, so that a step that
    // cleared or redrew traffic would leave a visible difference.
    state.MapTrafficClass[0] = "TA";
    trafficUsed[0] = true;

    for (const std::int32_t mode : {3, NdModePlan}) {
        fields.NdMode = mode;
        fields.TrafficShown = true;
        run();
        EXPECT_EQ(objects.tcasFlag->text, "TA") << mode;
        EXPECT_TRUE(objects.tcasFlag->visible) << mode;
        EXPECT_TRUE(pools.TcasTaSymbols[0]->visible) << mode;
        EXPECT_TRUE(pools.TcasAltTexts[0]->visible) << mode;
        EXPECT_EQ(pools.TcasAltTexts[0]->text, "+05") << mode;
        // This object does change, which shows that the publish step ran and passed over the
        // traffic objects on purpose.
        EXPECT_FALSE(objects.circle->visible) << mode;
        EXPECT_EQ(state.MapTrafficClass[0], "TA") << mode;
    }
}

TEST_F(ClientMapRun, TrafficOptionFlagsChangeNothing)
{
    run();
    // A full copy of the state after a run with the fixture's own flags; the runs below write to
    // state itself.
    const MapWorkerState reference = state;
    const std::vector<plan::TFPLN> plan = received;
    struct Flags
    {
        // The sets below fill these members by position, so their order matters: the first set
        // turns everything on except standby.
        bool taOnly, standby, threat, all, above, below, shown;
    };
    for (const Flags f : {Flags{true, false, true, true, true, true, true},
                          Flags{false, true, false, false, false, false, false},
                          Flags{true, true, true, true, true, true, true}}) {
        // The flags go into a copy, so each set starts from the fixture's fields and not from the
        // set before it.
        MapWorkerFields launch = fields;
        launch.TaOnly = f.taOnly;
        launch.TcasStandby = f.standby;
        launch.BandThreat = f.threat;
        launch.BandAll = f.all;
        launch.BandAbove = f.above;
        launch.BandBelow = f.below;
        launch.TrafficShown = f.shown;
        run(launch);
        // Compared exactly: the plan, position and heading are the same, so the flags are the only
        // input that differs from the reference run.
        EXPECT_EQ(state.MapFplnX, reference.MapFplnX);
        EXPECT_EQ(state.MapFplnY, reference.MapFplnY);
        EXPECT_EQ(state.MapHoldX, reference.MapHoldX);
        EXPECT_EQ(state.MapTurnArcX, reference.MapTurnArcX);
        EXPECT_EQ(state.MapTrafficX, reference.MapTrafficX);
        EXPECT_EQ(state.MapTrafficClass, reference.MapTrafficClass);
        EXPECT_EQ(state.MapTaPresent, reference.MapTaPresent);
        EXPECT_EQ(state.MapLevelOffX, reference.MapLevelOffX);
        EXPECT_EQ(state.MapTodX, reference.MapTodX);
        EXPECT_FALSE(objects.tcasFlag->visible);
        ASSERT_EQ(received.size(), plan.size());
        for (std::size_t i = 0; i < plan.size(); ++i)
            EXPECT_EQ(received[i].LegCourse, plan[i].LegCourse);
    }
}

TEST_F(ClientMapRun, EmptyReceivedPlanProjectsNoTopOfDescent)
{
    run();
    // Remembered from a run with a plan. An empty plan has no element 0 to hold the profile
    // points, so the next run must leave these two values as they are.
    const long double x = state.MapTodX, y = state.MapTodY;
    received.clear();
    holds.clear();
    run();
    EXPECT_EQ(state.MapTodX, x);
    EXPECT_EQ(state.MapTodY, y);
    // The labels shrink with the plan, so none of the first run's waypoints stay behind.
    EXPECT_TRUE(objects.WaypointLabels.empty());
}

} // namespace
