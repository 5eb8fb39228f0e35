// The ND map worker launched by whole passes of the main cycle, the event
// loop pumped until each run ends: what a run starts from, the gate of the
// done flag, and runs that fail.

#include "common/geo/geodesy.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "platform/work/workers.h"
#include "server/cycle/main_cycle.h"
#include "server/navdb/database.h"
#include "server/ndmap/map_worker.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Fixture joining a real main cycle to a real map worker: cycle.pass() decides when a launch is
// due and calls the hook, the hook launches the worker, and MapThreadDone tells when the run has
// ended. Tests swap single steps to look into a run, hold it up or make it fail.
class MapWorkerTest : public testsupport::QtApplicationTest<QCoreApplication>
{
protected:
    void SetUp() override
    {
        // Stands between cycle and worker so that launches can be counted; launchAndRun and the
        // cadence checks rely on this count.
        fmgs.hooks.launchNdMapWorker = [this] {
            ++launches;
            mapWorker.launch();
        };
    }
    // Runs before the members are destroyed, because the worker's steps use fmgs, which belongs to
    // this fixture.
    void TearDown() override { workers.stopAll(); }

    // Runs the window thread's events until the run under way has ended
    // (bounded, so a hang fails the test).
    bool runEnds()
    {
        return testsupport::waitFor([&] { return bool(fmgs.ndmap.MapThreadDone); }, 10000);
    }

    // The passes that make the next launch, and its run to its end.
    void launchAndRun()
    {
        // A launch is not due on each pass, so passes are made until the hook has counted one
        // more. The previous run must have ended, as an unfinished one holds the launch back.
        const int before = launches;
        while (launches == before)
            cycle.pass();
        ASSERT_TRUE(runEnds());
    }

    // The steps with the one of that name replaced.
    void replaceStep(const std::string& name, nd::MapStepFunction f)
    {
        // Edits a copy of the step list and hands it back whole. The replaced step keeps its name
        // and its place in the order, so the steps around it run as before.
        nd::MapSteps steps = mapWorker.steps();
        bool found = false;
        for (nd::MapStep& step : steps)
            if (step.name == name) {
                step.run = f;
                found = true;
            }
        // A name that matches no step fails here; otherwise the test would go on with the default
        // step and check nothing.
        ASSERT_TRUE(found) << name;
        mapWorker.setSteps(std::move(steps));
    }

    // Declaration order matters: cycle is built from fmgs, link and clock, mapWorker from fmgs and
    // workers, and defaults from mapWorker. Destruction goes the other way, so mapWorker goes
    // before the workers it was given.
    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    cycle::MainCycle cycle{fmgs, link, clock};
    work::Workers workers;
    // The folder is given without a slash at its end; the runs are expected to see it with one
    // added.
    ndmap::MapWorker mapWorker{fmgs, workers, "/home/pilot/a320"};
    // Taken before a test can replace a step, so that a test with several cases can go back to the
    // full default list.
    const nd::MapSteps defaults = mapWorker.steps();
    int launches = 0;
};

// A plan point with just an ident and a position; its other fields keep their defaults.
plan::TFPLN point(const char* ident, long double lat, long double lon)
{
    plan::TFPLN p;
    p.Ident = ident;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

// Gives the server's state distinct values, captures sixteen runs, and compares the first with the
// values at its launch and the rest by mode and run counter.
TEST_F(MapWorkerTest, EachRunStartsFromTheServersValuesAtItsLaunch)
{
    core::State& sim = fmgs.core;
    cycle::State& c = fmgs.cycle;
    fpln::State& f = fmgs.fpln;
    sim.GroundSpeed = 251;
    sim.ApAltitudeTarget = 350;
    // The link is closed: the passes' autopilot altitude is the one commanded.
    c.FcuAltTarget = 35000;
    sim.Altitude = 12345;
    sim.VerticalSpeed = 1800;
    sim.MagVar = -2.5L;
    sim.Heading = 87;
    // Raw latitude is degrees times 2^32. Raw longitude is the share of a full circle times 2^64,
    // so 45 degrees is 45/360 = 1/8 of it, or 2^61. The long double literal comes first so that
    // the product is not computed in int, where 65536 * 65536 overflows.
    sim.RawLatitude = 49.5L * 65536 * 65536; // the cycle makes the position of these
    sim.RawLongitude = 45.0L * 65536 * 65536 * 65536 / 360;
    c.NdRange = 40;
    c.PlanPointIndex = 4;
    c.SecPlanPointIndex = 2;
    c.EfisFilter = 3;
    c.RadialInterceptable = true;
    // Neighbouring flags differ, so a field read from the slot next to its own shows up in the
    // table below.
    c.NdOptionFlags = {true, false, true, false, true, false, true, false};
    c.TrafficUsed[7] = true;
    c.TrafficLat[7] = 48.5L;
    c.AltitudeHundreds = 123;
    f.ActiveFplnCursor.toIndex = 3;
    f.ActiveInitA.CruiseFl = 350;
    f.ActiveToAirport.lat = 43.66L;
    f.ActiveToAirport.lon = 7.2L;
    // Two runways with different elevations: the arrival names 04L, so the run must find 12 ft by
    // ident and not take the first runway's 11 ft.
    f.ActiveToAirport.runways.resize(2);
    f.ActiveToAirport.runways[0].ident = "04R";
    f.ActiveToAirport.runways[0].elevationFt = 11;
    f.ActiveToAirport.runways[1].ident = "04L";
    f.ActiveToAirport.runways[1].elevationFt = 12;
    f.ActiveArrival.Runway = "04L";
    f.EditingSecondary = true;
    // Three points against one, so that the sizes checked at the end tell the active plan from the
    // secondary.
    f.ActiveFpln = {point("LFPG", 49, 2.5L), point("PON", 48, 2), point("LFMN", 43.66L, 7.2L)};
    f.SecondaryFpln = {point("LFPO", 48.7L, 2.4L)};

    std::vector<nd::MapRun> seen; // the run as its last computing step sees it
    // Stores a copy of the run; the vector is read after launchAndRun has seen the run end.
    replaceStep("drawHoldsAndTurnArcs", [&](nd::MapRun& run) { seen.push_back(run); });
    bool published = false;
    // This replaces the real publishing, and the run still ends: MapThreadDone does not depend on
    // what the publish step does.
    replaceStep("publish", [&](nd::MapRun&) { published = true; });

    launchAndRun();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(published);
    // Copied at the launch, after which the live values may change.
    c.NdMode = 5;
    // The first run must keep mode 2 from its launch, while the second starts with 5. This pass is
    // the first of the three that lead to the next launch, so nothing is launched here.
    cycle.pass();
    // Fifteen more runs make sixteen, enough for the run counter to climb from 1 to 15 and return
    // to 0.
    for (int i = 1; i < 16; ++i)
        launchAndRun();

    // Bound after the last run on purpose: push_back may move the vector's elements, which would
    // leave an earlier reference dangling.
    const nd::MapWorkerFields& w = seen[0].fields;
    struct Field
    {
        const char* name;
        long double value, expected;
    };
    // Integers, enums and flags are cast because a braced initializer does not allow narrowing to
    // long double. AltToTarget is the commanded altitude less the present one, 35000 - 12345 =
    // 22655.
    const Field fields[] = {
        {"Range", w.Range, 40},
        {"Gs", w.Gs, 251},
        {"AltToTarget", w.AltToTarget, 35000 - 12345},
        {"Vs", w.Vs, 1800},
        {"Lat", w.Lat, 49.5L},
        {"Lon", w.Lon, 45},
        {"Hdg", w.Hdg, 87},
        {"Variation", w.Variation, -2.5L},
        {"ActiveLeg", static_cast<long double>(w.ActiveLeg), 3},
        {"NdMode", static_cast<long double>(w.NdMode), 2},
        {"CruiseFl", static_cast<long double>(w.CruiseFl), 350},
        {"RunCounter", static_cast<long double>(w.RunCounter), 1},
        {"PlanCentre", static_cast<long double>(w.PlanCentre), 4},
        {"Filter", static_cast<long double>(w.Filter), 3},
        {"SecPlanCentre", static_cast<long double>(w.SecPlanCentre), 2},
        {"DestLat", w.DestLat, 43.66L},
        {"DestLon", w.DestLon, 7.2L},
        {"DestRunwayElevationFt", static_cast<long double>(seen[0].DestRunwayElevationFt), 12},
        {"RadialInterceptable", static_cast<long double>(w.RadialInterceptable), 1},
        {"TrafficShown", static_cast<long double>(w.TrafficShown), 1}, // [0]
        {"BandAll", static_cast<long double>(w.BandAll), 0},           // [1]
        {"TaOnly", static_cast<long double>(w.TaOnly), 1},             // [2]
        {"BandThreat", static_cast<long double>(w.BandThreat), 1},     // [4]
        {"TcasStandby", static_cast<long double>(w.TcasStandby), 0},   // [5]
        {"BandBelow", static_cast<long double>(w.BandBelow), 1},       // [6]
        {"BandAbove", static_cast<long double>(w.BandAbove), 0},       // [7]
        {"EditingSec", static_cast<long double>(w.EditingSec), 1},
        {"live TrafficUsed[7]", static_cast<long double>(seen[0].live.TrafficUsed[7]), 1},
        {"live TrafficUsed[6]", static_cast<long double>(seen[0].live.TrafficUsed[6]), 0},
        {"live AltitudeHundreds", static_cast<long double>(seen[0].live.AltitudeHundreds), 123},
    };
    // EXPECT rather than ASSERT, so that one run of the test names all the fields that differ.
    for (const Field& field : fields)
        EXPECT_EQ(field.value, field.expected) << field.name;
    EXPECT_EQ(w.AppFolder, "/home/pilot/a320/");

    // The snapshot's copies, in the program's worker state.
    const nd::MapWorkerState& state = fmgs.ndmap.MapWorker;
    EXPECT_EQ(state.MapActivePlan.size(), 3u);
    EXPECT_EQ(state.MapSecondaryPlan.size(), 1u);
    EXPECT_EQ(state.MapTrafficLat[7], 48.5L);

    ASSERT_EQ(seen.size(), 16u);
    EXPECT_EQ(seen[1].fields.NdMode, 5);
    // Entry i belongs to launch i + 1, so entry 14 is the fifteenth launch and entry 15 the one
    // after the counter has wrapped.
    EXPECT_EQ(seen[14].fields.RunCounter, 15) << "the fifteenth launch does the slow work";
    EXPECT_EQ(seen[15].fields.RunCounter, 0);
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(seen[i].fields.RunCounter, static_cast<std::int32_t>(i + 1))
            << "launch " << i + 1;
}

// Holds a run inside one step and checks that passes go on counting without a second launch, then
// lets it go.
TEST_F(MapWorkerTest, AnUnfinishedRunHoldsTheNextLaunchBackWhileThePassesGoOnCounting)
{
    // Both are atomic because the step uses them on a worker thread while the test uses them on
    // its own.
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    replaceStep("classifyTraffic", [&](nd::MapRun&) {
        ++runs;
        // Waits for release but gives up after 10000 sleeps of 1 ms, so a failed check cannot
        // leave the worker waiting forever.
        for (int i = 0; i < 10000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });

    // The first two passes only count; the third launches and sets the pass counter back to 0.
    for (int i = 0; i < 3; ++i)
        cycle.pass();
    EXPECT_EQ(launches, 1);
    EXPECT_FALSE(fmgs.ndmap.MapThreadDone) << "the launch clears the flag";
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(); // the snapshot may run meanwhile
        cycle.pass();
    }
    EXPECT_EQ(launches, 1);
    // All ten passes were counted, well past the three a launch needs, so it is the done flag
    // alone that holds it back. The run counter stays at 1 because it counts launches.
    EXPECT_EQ(fmgs.ndmap.MapPassCounter, 10);
    EXPECT_EQ(fmgs.ndmap.MapRunCounter, 1);
    EXPECT_EQ(workers.activeCount(), 1);

    release = true;
    ASSERT_TRUE(runEnds());
    // The pass counter is already past its limit, so a single pass is enough now. Release stays
    // true, so the second run goes through the step without waiting.
    cycle.pass();
    EXPECT_EQ(launches, 2) << "the first pass after the end launches again";
    EXPECT_EQ(fmgs.ndmap.MapPassCounter, 0);
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(runs, 2);
}

// Makes one step throw in each case and checks that later steps are skipped, the done flag is
// still set, and the next launch comes at the usual pace.
TEST_F(MapWorkerTest, ARunWhoseStepThrowsEndsWithoutPublishingAndTheNextLaunchFollows)
{
    // The step that throws, and whether the plan points (step 8) were placed
    // before it threw.
    const struct
    {
        const char* name;
        int pointsPlaced;
    } cases[] = {{"clearTrafficAdvisories", 0},
                 {"snapshot", 0},
                 {"loadNearbySymbols", 0},
                 {"buildPlanLegsAndProfile", 1},
                 {"publish", 1}};
    for (const auto& [name, pointsPlaced] : cases) {
        SCOPED_TRACE(name);
        // Replacements stay in the worker, so without this the previous case's throwing step would
        // still be in the list.
        mapWorker.setSteps(defaults);
        bool published = false;
        std::atomic<int> runs{0};
        replaceStep("publish", [&](nd::MapRun&) { published = true; });
        replaceStep("placeFlightPlanPoints", [&](nd::MapRun&) { ++runs; });
        // Must come after the other two: in the last case it replaces the recording publish step
        // itself, and the reverse order would remove the throw.
        replaceStep(name, [](nd::MapRun&) { throw std::runtime_error("unreadable line"); });
        fmgs.ndmap.MapPassCounter = 0;
        launches = 0;

        launchAndRun();
        EXPECT_FALSE(published);
        EXPECT_EQ(runs, pointsPlaced) << "the steps after the failing one do not run";
        cycle.pass();
        cycle.pass();
        EXPECT_EQ(launches, 1) << "not before the third pass after the failed launch";
        cycle.pass();
        EXPECT_EQ(launches, 2);
        // The second run throws too. It has to end before the loop goes round, since its steps
        // refer to this case's published and runs and the next case changes the step list.
        ASSERT_TRUE(runEnds());
    }
}

TEST_F(MapWorkerTest, TheDefaultStepsClearTheLastRunsAdvisoriesAndSymbolPositions)
{
    // Plants leftovers of an earlier run in the worker's state. No step is replaced, so the
    // default ones have to clear them.
    nd::MapWorkerState& state = fmgs.ndmap.MapWorker;
    state.MapTaPresent = true;
    state.MapRaPresent = true;
    state.MapNavaidX = {1, 2};
    state.MapNavaidY = {3, 4};
    launchAndRun();
    EXPECT_FALSE(state.MapTaPresent);
    EXPECT_FALSE(state.MapRaPresent);
    EXPECT_TRUE(state.MapNavaidX.empty());
    EXPECT_TRUE(state.MapNavaidY.empty());
}

TEST_F(MapWorkerTest, ARunReadsTheNavigationFilesOfTheDatabaseAsTheyWereAtItsLaunch)
{
    const std::filesystem::path folder = testsupport::scratchPath("ndmap-navdata");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // database is made from the folder.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    };
    // With the aircraft at 5 S 122 W, SOU lies half a degree of latitude away and NOR 10.5
    // degrees, so just SOU may be listed. The columns are fixed: longitude and frequency follow
    // each other without a blank, and the ident keeps its padding as "SOU ".
    write("WPNAVAID.TXT", "SOUTH                   SOU  VOR -05.500000-122.250000113.500\r\n"
                          "NORTH                   NOR  VOR  05.500000-122.250000113.500\r\n");
    write("airports.dat", "SXXX -5.123456-122.461389\r\nFARR 45.000000   6.000000\r\n");
    navdb::Database database(folder);
    mapWorker.useDatabase(database);

    fmgs.core.RawLatitude = -5.0L * 65536 * 65536; // the cycle makes the position of these
    fmgs.core.RawLongitude = -122.0L * 65536 * 65536 * 65536 / 360;
    fmgs.cycle.EfisFilter = 3;
    // The launch adds one, and 15 marks the slow run, the one that looks for the nearest airport.
    fmgs.ndmap.MapRunCounter = 14; // the next run is the slow one
    launchAndRun();
    const nd::MapWorkerState& state = fmgs.ndmap.MapWorker;
    ASSERT_EQ(state.NearbyNavaids.size(), 1u);
    EXPECT_EQ(state.NearbyNavaids[0].ident, "SOU ");
    EXPECT_NEAR(static_cast<double>(state.NearbyNavaids[0].lon), -122.25, 1e-9);
    EXPECT_EQ(state.MapNavaidX.size(), 1u);
    EXPECT_EQ(state.MapNearestApt.ident, "SXXX");
    EXPECT_NEAR(static_cast<double>(state.MapNearestApt.lat), -5.123456, 1e-9);
    EXPECT_NEAR(static_cast<double>(state.MapNearestApt.lon), -122.461389, 1e-9);

    // Filter 4 lists airports where 3 listed VORs. The counter has wrapped to 0, so this also
    // shows that the symbols are loaded again on a run that is not the slow one.
    fmgs.cycle.EfisFilter = 4;
    launchAndRun();
    ASSERT_EQ(state.NearbyNavaids.size(), 1u);
    EXPECT_EQ(state.NearbyNavaids[0].type, "APT");
    EXPECT_EQ(state.NearbyNavaids[0].ident, "SXXX");
    // The workers stop before the folder is removed and before the local database goes out of
    // scope, both of which come ahead of TearDown.
    workers.stopAll();
    std::filesystem::remove_all(folder);
}

// Runs the default steps over the sample files and checks the symbols' kind, their nearness and,
// for one VOR, the scale of its place on the map.
TEST_F(MapWorkerTest, OverTheSampleNavdataTheCruiseShowsTheVorsAroundTheAircraft)
{
    navdb::Database database(std::filesystem::path(A320_SOURCE_DIR) / "data" / "sample" /
                             "navdata");
    mapWorker.useDatabase(database);
    fmgs.core.RawLatitude = 44.9L * 65536 * 65536; // the cruise scenario's position
    fmgs.core.RawLongitude = 5.9L * 65536 * 65536 * 65536 / 360;
    fmgs.core.Heading = 135;
    fmgs.cycle.NdRange = 80;
    fmgs.cycle.EfisFilter = 3;
    launchAndRun();
    const nd::MapWorkerState& state = fmgs.ndmap.MapWorker;
    // A minimum count keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GT(state.NearbyNavaids.size(), 10u);
    // The two lists run in parallel, and the loop uses one index for both, so a difference in
    // length has to stop the test here.
    ASSERT_EQ(state.MapNavaidX.size(), state.NearbyNavaids.size());
    bool montelimar = false;
    for (std::size_t i = 0; i < state.NearbyNavaids.size(); ++i) {
        const nd::TlistNavaids& n = state.NearbyNavaids[i];
        // Compares three letters because types such as VORD also count as VORs.
        EXPECT_EQ(n.type.substr(0, 3), "VOR") << n.ident;
        EXPECT_LT(std::fabs(n.lat - 44.9L), 5.5L) << n.ident;
        EXPECT_LT(std::fabs(n.lon - 5.9L), 7) << n.ident;
        if (n.ident != "MTL " || n.type != "VORD") continue;
        montelimar = true;
        // Behind on the right of a heading of 135 at 80 NM, as far as it is.
        const long double x = state.MapNavaidX[i], y = state.MapNavaidY[i];
        EXPECT_LT(x, 0);
        EXPECT_LT(y, 0);
        // At the 80 NM range one map unit is 2 * 80 / 8 = 20 NM, so a symbol 4 units from the
        // aircraft is 80 NM away. The distance on the map must equal the great circle distance.
        EXPECT_NEAR(static_cast<double>(2 * std::hypot(x, y) * 80 / 8),
                    static_cast<double>(geo::GreatCircleDistance(44.9L, 5.9L, n.lat, n.lon)), 1e-6);
    }
    // Without this, a list lacking MTL would skip the position checks unnoticed.
    EXPECT_TRUE(montelimar);
}

} // namespace
