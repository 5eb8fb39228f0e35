// nd-display's map worker, launched by the client's display cycle and run on
// a worker thread with the event loop pumped until it ends: what a run starts
// from, what it reads of the client's own navigation files, what it leaves
// alone, and the close while a run is under way.

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_workers.h"
#include "common/nd/nd_scene.h"
#include "common/nd/run_projection.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// One plan element with just the fields these tests set; the others keep their defaults. Course
// and distance are passed in rather than worked out, so a run that recalculated them would be
// noticed.
plan::TFPLN element(const char* ident, long double lat, long double lon, long double course,
                    long double distance)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = lat;
    e.Lon = lon;
    e.LegCourse = course;
    e.LegDistance = distance;
    return e;
}

// A client with its link open and its display cycle running, its state filled by hand and its
// workers reading navigation files from a scratch directory. The members are declared in order of
// need: clock and link before the client that takes them, workers last, so that they are destroyed
// while the client still exists.
class NdMapThreadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "nd_map_thread_tests";
        static char* argv[] = {name, nullptr};
        // app_ is set only when this suite creates the application, so the teardown deletes its
        // own and leaves one made elsewhere alone; deleting the null pointer does nothing.
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    NdMapThreadTest()
    {
        std::filesystem::create_directories(home / "navdata");
        std::ofstream(home / "navdata" / "airports.dat")
            << "LFPG 49.009742   2.562619\nLFPO 48.723333   2.379444\n";
        std::ofstream(home / "navdata" / "wpNavFIX.txt")
            << "NEARF                   NEARF 49.100000 002.600000\n"
               "FARFX                   FARFX 40.000000 002.600000\n";

        // The link opens, the display cycle runs; no simulator poll, the test
        // sets what it would read.
        clock.advance(std::chrono::milliseconds(ndclient::kLinkOpenMs));
        client.pollTimer().stop();
        EXPECT_TRUE(client.displayCycleTimer().enabled());

        ndclient::NdClientState& s = client.state;
        s.NdMode = 3;
        s.NdRange = 40;
        s.AircraftLat = 49.0L;
        s.AircraftLon = 2.5L;
        s.MagneticHeading = 10;
        s.GroundSpeed = 250;
        s.VerticalSpeed = 1500;
        s.SimMagneticVariation = -1;
        s.FplnAct = 1;
        // A leg's course and distance stand in the element it starts from: AAA to BBB is half a
        // degree of latitude, 30 NM. DDD is the last element and has no leg, hence the zeros.
        s.ActiveFpln = {element("AAA", 49.0L, 2.5L, 3, 30), element("BBB", 49.5L, 2.5L, 88, 43),
                        element("CCC", 49.5L, 3.5L, 27, 31), element("DDD", 50.0L, 3.8L, 0, 0)};
        // Both points lie on the plan. The level-off at latitude 49.2 is between AAA (49.0) and
        // BBB (49.5), and the top of descent at longitude 3.0 is halfway from BBB (2.5) to CCC
        // (3.5).
        plan::ComputedBlock& c = s.ActiveFpln[0].computed;
        c.levelOff = {12, 49.2L, 2.5L};
        c.topOfDescent = {80, 49.5L, 3.0L, 2};
    }
    ~NdMapThreadTest() override { std::filesystem::remove_all(home); }

    // The display cycle's ticks up to the next launch, and its run to the end.
    bool launchAndRun()
    {
        // A launch is recognised by the counter changing. The loop stops at the first change and
        // gives up after three ticks, so a display that never launches returns false instead of
        // hanging.
        const std::int32_t before = client.state.MapRunCounter;
        for (int i = 0; i < 3 && client.state.MapRunCounter == before; ++i)
            clock.advance(std::chrono::milliseconds(ndclient::kDisplayCycleMs));
        if (client.state.MapRunCounter == before) return false;
        // The manual clock stands still during this wait, so the display cycle cannot launch a
        // second run. A run that has not ended after 10000 ms also returns false.
        return testsupport::waitFor([&] { return bool(client.state.MapThreadDone); }, 10000);
    }

    // Takes a copy of the worker's step table, exchanges the function of the step with this name
    // and hands the whole table back. A name that matches no step changes nothing, so it has to be
    // spelled as in the table. Call it before the launch whose run is to use the replacement.
    void replaceStep(ndclient::NdMapThread& map, const std::string& name, nd::MapStepFunction f)
    {
        nd::MapSteps steps = map.steps();
        for (nd::MapStep& step : steps)
            if (step.name == name) step.run = f;
        map.setSteps(std::move(steps));
    }

    static QCoreApplication* app_;
    std::filesystem::path home = testsupport::scratchPath("nd_map_thread");
    timing::ManualClock clock;
    simlink::MemoryLink link;
    ndclient::NdClient client{clock, link, false};
    std::unique_ptr<ndclient::NdWorkers> workers =
        std::make_unique<ndclient::NdWorkers>(client, home);
};

QCoreApplication* NdMapThreadTest::app_ = nullptr;

TEST_F(NdMapThreadTest, EachRunStartsFromTheClientsValues)
{
    ndclient::NdClientState& s = client.state;
    s.PlanPti = 2;
    s.SecPlanPti = 1;
    s.EfisOption = 1;
    s.ShowSecondary = true;
    s.NdOptionFlags = {true, true, true, false, true, true, true, true};
    nd::MapWorkerFields seen;
    // The replacement still takes the real snapshot, so the run goes on as usual, and copies the
    // fields before a later step can change them. The copy is written on the worker thread and
    // read here only after launchAndRun has seen the run end.
    replaceStep(workers->map, "snapshot", [&](nd::MapRun& run) {
        takeMapSnapshot(s, run);
        seen = run.fields;
    });
    ASSERT_TRUE(launchAndRun());
    EXPECT_EQ(seen.Range, 40);
    EXPECT_EQ(seen.Gs, 250);
    EXPECT_EQ(seen.Vs, 1500);
    EXPECT_EQ(seen.Lat, 49.0L);
    EXPECT_EQ(seen.Lon, 2.5L);
    EXPECT_EQ(seen.Hdg, 10);
    EXPECT_EQ(seen.Variation, -1);
    EXPECT_EQ(seen.ActiveLeg, 1);
    EXPECT_EQ(seen.NdMode, 3);
    EXPECT_EQ(seen.RunCounter, 1);
    EXPECT_EQ(seen.PlanCentre, 2);
    EXPECT_EQ(seen.Filter, 1);
    EXPECT_EQ(seen.SecPlanCentre, 1);
    // Appending an empty path adds the closing separator: "x/nd" becomes "x/nd/". The worker is
    // expected to receive the folder in that form.
    EXPECT_EQ(seen.AppFolder, (home / "").string());
    EXPECT_TRUE(seen.EditingSec);
    // What the client does not receive.
    EXPECT_EQ(seen.AltToTarget, 0);
    EXPECT_EQ(seen.CruiseFl, 0);
    EXPECT_EQ(seen.DestLat, 0);
    EXPECT_EQ(seen.DestLon, 0);
    EXPECT_FALSE(seen.RadialInterceptable);
    EXPECT_TRUE(seen.TaOnly && seen.TcasStandby && seen.BandThreat && seen.BandAll &&
                seen.BandAbove && seen.BandBelow && seen.TrafficShown);
}

TEST_F(NdMapThreadTest, DrawsTheReceivedPlanAndKeepsItsValues)
{
    const std::vector<plan::TFPLN> before = client.state.ActiveFpln;
    // The flag is given a text and shown beforehand, so that a run that wrote to it or hid it
    // would be caught by the last two checks.
    scene::Text& flag = *client.scene.scene.find<scene::Text>("TCASflagND");
    flag.text = "TA";
    flag.visible = true;
    ASSERT_TRUE(launchAndRun());

    const nd::NdPublishObjects& o = workers->map.objects;
    // One label for each of the four plan elements. This has to be an ASSERT, as the next line
    // indexes the list.
    ASSERT_EQ(o.WaypointLabels.size(), 4u);
    EXPECT_EQ(o.WaypointLabels[2]->text, "CCC");
    const auto& plan = client.state.ActiveFpln;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].LegCourse, before[i].LegCourse) << i;
        EXPECT_EQ(plan[i].LegDistance, before[i].LegDistance) << i;
    }
    EXPECT_EQ(plan[0].computed.levelOff.lat, 49.2L);
    // The level-off symbol at the received point.
    EXPECT_TRUE(o.tocLine->visible);
    // The expected place is worked out with the run's own projection, from the same state and the
    // values the worker holds after the run, instead of from fixed numbers. The heading is filled
    // in separately before projecting.
    nd::MapWorkerFields fields = ndclient::mapThreadFields(client.state, 1, (home / "").string());
    fields.Hdg = client.state.MagneticHeading;
    const nd::NdXY toc = nd::projectOnRun(fields, workers->map.MapWorker, {49.2L, 2.5L});
    // The projected x goes into the object's y and the projected y into its z, since the scene is
    // viewed along its x axis.
    EXPECT_FLOAT_EQ(o.tocLine->position.y, static_cast<float>(toc.x));
    EXPECT_FLOAT_EQ(o.tocLine->position.z, static_cast<float>(toc.y));
    EXPECT_TRUE(o.todLine->visible);
    EXPECT_EQ(flag.text, "TA");
    EXPECT_TRUE(flag.visible);
}

TEST_F(NdMapThreadTest, ReadsTheClientsOwnNavigationFiles)
{
    client.state.EfisOption = 1; // WPT
    // The files are indexed off the window thread: the runs before that see none.
    QElapsedTimer t;
    t.start();
    // Each pass puts the counter back to 14, so the run it launches is number 15 again. Passes
    // repeat until both the airport and the navaids have arrived; after 10 seconds the loop ends
    // anyway and the checks below fail.
    do {
        client.state.MapRunCounter = 14;
        ASSERT_TRUE(launchAndRun());
        EXPECT_EQ(client.state.MapRunCounter, 15);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while ((client.state.NearestAirport.ident.empty() ||
              workers->map.MapWorker.NearbyNavaids.empty()) &&
             t.elapsed() < 10000);
    // The aircraft is at latitude 49.0: LFPG lies about 0.01 degrees north of it and LFPO about
    // 0.28 degrees south.
    EXPECT_EQ(client.state.NearestAirport.ident, "LFPG");
    // NEARF is 0.1 degrees of latitude away, about 6 NM. FARFX is 9 degrees away, about 540 NM,
    // far outside the range of 40, and must not be listed.
    ASSERT_EQ(workers->map.MapWorker.NearbyNavaids.size(), 1u);
    EXPECT_EQ(workers->map.MapWorker.NearbyNavaids[0].ident, "NEARF");
}

TEST_F(NdMapThreadTest, ClosingStopsARunUnderWay)
{
    // Atomic because the worker thread sets it while the test's thread polls it.
    std::atomic<bool> started{false};
    // This step keeps the run open until a stop is requested. If destroying the workers did not
    // request one, the run would never end by itself.
    replaceStep(workers->map, "placeFlightPlanPoints", [&](nd::MapRun& run) {
        started = true;
        while (!run.worker->stopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    clock.advance(std::chrono::milliseconds(3 * ndclient::kDisplayCycleMs));
    ASSERT_TRUE(testsupport::waitFor([&] { return bool(started); }, 10000));
    // The destructor has to end the run before it returns, since the step refers to a local of
    // this test. Afterwards the state must say that no run is under way and the launch hook must
    // be empty, or the next display cycle would call into workers that no longer exist.
    workers.reset();
    EXPECT_TRUE(client.state.MapThreadDone);
    EXPECT_FALSE(client.StartMapThread);
}

} // namespace
