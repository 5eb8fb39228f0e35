/*
 * Runs the steps that choose and place the symbols around the aircraft, over small files made from
 * strings, and checks what they leave in the worker state. A fixture sets aircraft, range, mode
 * and files; runNearby clears, loads and projects, and the tests read the list and its x and y
 * places. Qt warnings go to a shared list while a fixture lives, so the reports of bad lines can
 * be counted. The last test changes one input between two runs to see which kept results are taken
 * again.
 */
#include "common/nd/map_run.h"
#include "common/nd/projection.h"
#include "tests/common/nd/nav_lines.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace ndtest;

namespace {

// The Qt message handler is a plain function with no fixture to write to, hence a variable
// outside. The fixture's constructor empties it, so counts start at 0.
std::vector<std::string> warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) warnings.push_back(message.toStdString());
}

// Steps 4 to 6 over small files around an aircraft at 44.9 N 5.9 E.
struct NearbyRun
{
    nd::MapWorkerState state;
    // The run works on the state declared above it, so that member has to come first. A copied
    // fixture would have a run that still writes to the original's state.
    nd::MapRun run{{}, state};
    QtMessageHandler previous = nullptr;

    NearbyRun()
    {
        state.MapAircraftLat = 44.9L;
        state.MapAircraftLon = 5.9L;
        run.fields.Range = 80;
        run.fields.NdMode = 3;
        // Ten minutes of latitude are 10 NM, which puts MTL 10 NM due north. The BROKEN line has
        // the type VOR and a coordinate that is no number, so it matters to a read that looks for
        // VORs.
        run.files.navaids = placedFile(navaidLine("MTL", "VOR", 44.9L + 10 / 60.0L, 5.9L) + "\n" +
                                           navaidLine("AB", "NDB", 45, 6) + "\n" +
                                           "BROKEN                  BAD  VOR  4x.000000\n",
                                       navdata::navaidPosition);
        run.files.airports = placedFile(airportLine("LFLY", 45.72L, 5.08L) + "\n" +
                                            airportLine("LFLS", 45.36L, 5.33L) + "\n",
                                        navdata::airportPosition);
        warnings.clear();
        previous = qInstallMessageHandler(recordWarning);
    }
    // Runs also when an ASSERT leaves the test early, so the handler never outlives its test.
    // Fixtures alive together must end in reverse order, since each puts back the handler it
    // found.
    ~NearbyRun() { qInstallMessageHandler(previous); }

    void runNearby()
    {
        // The list must be loaded before it is projected, because the places are made from it, one
        // per symbol.
        nd::clearNavaidPositions(run);
        nd::loadNearbySymbols(run);
        nd::projectNearbySymbols(run);
    }
};

// The setup stands apart from ::testing::Test so that a test can also create such objects itself,
// several at a time.
struct StepRun : NearbyRun, ::testing::Test
{
};

} // namespace

TEST_F(StepRun, TheFilterChoosesTheListAndEachSymbolIsPlacedInListOrder)
{
    run.fields.Filter = 3;
    runNearby();
    ASSERT_EQ(state.NearbyNavaids.size(), 1u);
    EXPECT_EQ(state.NearbyNavaids[0].ident, "MTL ");
    // In NAV mode a point at full range lies at x 4, so 10 NM at range 80 gives 4 * 10 / 80 = 0.5.
    ASSERT_EQ(state.MapNavaidX.size(), 1u);
    // 10 NM due north, heading north, range 80: a quarter of a half-unit scale.
    EXPECT_NEAR(static_cast<double>(state.MapNavaidX[0]), 0.5, 1e-3);
    EXPECT_NEAR(static_cast<double>(state.MapNavaidY[0]), 0, 1e-9);

    run.fields.Filter = 4;
    runNearby();
    EXPECT_EQ(state.NearbyNavaids.size(), 2u);
    EXPECT_EQ(state.MapNavaidX.size(), 2u);

    // Filter 0 chooses no list; the places of the run before must go with it.
    run.fields.Filter = 0;
    runNearby();
    EXPECT_TRUE(state.NearbyNavaids.empty());
    EXPECT_TRUE(state.MapNavaidX.empty());

    run.fields.Filter = 1;
    runNearby();
    EXPECT_TRUE(state.NearbyNavaids.empty()) << "no fix file";
}

// The plan draws its own points: with the WPT filter a fix of the plan (same
// ident, same place) is left out of the list, a namesake elsewhere is not.
TEST_F(StepRun, TheWaypointFilterLeavesOutThePlansOwnPoints)
{
    run.files.fixes =
        placedFile(fixLine("OKTET", 45, 6) + "\n" + fixLine("BODRU", 45.2L, 6.1L) + "\n" +
                       fixLine("PERUS", 44.8L, 5.7L) + "\n" + fixLine("AGEVU", 44.7L, 5.8L) + "\n",
                   navdata::fixPosition);
    const auto point = [](const char* ident, long double lat, long double lon) {
        plan::TFPLN e;
        e.Ident = ident;
        e.Lat = lat;
        e.Lon = lon;
        return e;
    };
    // The plan's BODRU lies 0.3 degrees north of the fix with that ident, so the ident alone must
    // not drop the fix. OKTET and PERUS match in ident and place.
    state.MapActivePlan = {point("OKTET", 45, 6), point("BODRU", 45.5L, 6.1L)};
    state.MapSecondaryPlan = {point("PERUS", 44.8L, 5.7L)};
    run.fields.Filter = 1;
    struct Case
    {
        bool editingSecondary;
        std::vector<std::string> shown;
    } const cases[] = {
        {false, {"BODRU", "PERUS", "AGEVU"}}, // BODRU of the plan lies elsewhere
        {true, {"BODRU", "AGEVU"}},           // the secondary plan is drawn too
    };
    for (const Case& c : cases) {
        // PERUS is in the secondary plan alone: it stays listed until that plan is edited.
        run.fields.EditingSec = c.editingSecondary;
        runNearby();
        std::vector<std::string> shown;
        // The blanks that fill the ident column are cut off before comparing.
        for (const nd::TlistNavaids& n : state.NearbyNavaids)
            shown.push_back(n.ident.substr(0, n.ident.find_last_not_of(' ') + 1));
        EXPECT_EQ(shown, c.shown) << c.editingSecondary;
        EXPECT_EQ(state.MapNavaidX.size(), shown.size());
    }
}

TEST_F(StepRun, ABadLineIsReportedOncePerFileVersionAndTheRunGoesOn)
{
    run.fields.Filter = 3;
    runNearby();
    ASSERT_EQ(warnings.size(), 1u);
    // The message counts lines from 1, and BROKEN is the third line of the file.
    EXPECT_NE(warnings[0].find("wpNavAID.txt line 3"), std::string::npos) << warnings[0];
    runNearby();
    EXPECT_EQ(warnings.size(), 1u) << "the same version";
    run.fields.Filter = 2;
    runNearby();
    EXPECT_EQ(warnings.size(), 1u) << "the bad line is no NDB";

    // The same bad text in a newly made file is reported again, because the report is tied to the
    // file version and not to the content.
    run.files.navaids =
        placedFile("BROKEN                  BAD  VOR  4x.000000\n", navdata::navaidPosition);
    run.fields.Filter = 3;
    runNearby();
    EXPECT_EQ(warnings.size(), 2u) << "a new version";
    EXPECT_TRUE(state.NearbyNavaids.empty());
}

TEST_F(StepRun, TheNearestAirportIsSearchedOnTheSlowRunOnly)
{
    // Run 14 is not the slow run, so the ident keeps its empty start value; run 15 searches.
    run.fields.RunCounter = 14;
    nd::findNearestAirportOnSlowRun(run);
    EXPECT_EQ(state.MapNearestApt.ident, "");
    run.fields.RunCounter = 15;
    nd::findNearestAirportOnSlowRun(run);
    EXPECT_EQ(state.MapNearestApt.ident, "LFLS");
    EXPECT_GT(state.MapNearestApt.distanceNm, 0);

    // The slow run must overwrite the LFLS found before, not leave an old answer standing.
    run.files.airports = nullptr;
    nd::findNearestAirportOnSlowRun(run);
    EXPECT_EQ(state.MapNearestApt.ident, "") << "a missing file: all zero";
    EXPECT_EQ(state.MapNearestApt.distanceNm, 0);
}

namespace {

// A parked aircraft with fixes around it, the WPT filter in NAV mode.
struct KeptRun : NearbyRun
{
    KeptRun()
    {
        run.fields.Filter = 1;
        run.fields.Hdg = 30;
        run.fields.Variation = 2;
        run.files.fixes = fixes();
        // Neither point shares ident and place with a fix, so all three fixes stay listed. Two
        // points are needed for the case that moves the PLAN centre to index 1.
        state.MapActivePlan = {planPoint("PLANA", 44.95L, 5.95L), planPoint("PLANB", 45.1L, 5.7L)};
    }

    // Each call makes a new file version with equal content, which lets a case change the version
    // alone.
    static nd::NavFile fixes()
    {
        return placedFile(fixLine("OKTET", 45, 6) + "\n" + fixLine("BODRU", 45.2L, 6.1L) + "\n" +
                              fixLine("PERUS", 44.8L, 5.7L) + "\n",
                          navdata::fixPosition);
    }

    static plan::TFPLN planPoint(const char* ident, long double lat, long double lon)
    {
        plan::TFPLN e;
        e.Ident = ident;
        e.Lat = lat;
        e.Lon = lon;
        return e;
    }

    // The same steps on a state that has kept nothing.
    nd::MapWorkerState fresh() const
    {
        // Its kept lists start empty, so the steps have to read and project anew; only the inputs
        // are taken over.
        nd::MapWorkerState s;
        s.MapAircraftLat = state.MapAircraftLat;
        s.MapAircraftLon = state.MapAircraftLon;
        s.MapActivePlan = state.MapActivePlan;
        nd::MapRun r{run.fields, s};
        r.files = run.files;
        nd::clearNavaidPositions(r);
        nd::loadNearbySymbols(r);
        nd::projectNearbySymbols(r);
        return s;
    }
};

} // namespace

// A parked aircraft reads and places the same symbols run after run: the last
// list and its places are taken again, but only while the file version, the
// aircraft and the projection they came from are the same. A mark written
// into what was kept shows whether it was taken again; unmarked, every run
// gives what a run that kept nothing gives.
TEST(KeptNearbySymbols, ServeOnlyWhileNothingTheyCameFromChanged)
{
    struct Case
    {
        const char* what;
        void (*change)(KeptRun&);
        // Whether the symbols read from the file are taken again. The plan's own points are
        // removed after that, so a changed plan leaves this true.
        bool listKept;
        // Whether the projected places are taken again. A new file version with the same symbols
        // leaves this true, although the file is read again.
        bool placesKept;
    } const cases[] = {
        {"nothing changed", [](KeptRun&) {}, true, true},
        {"a new version of the same file", [](KeptRun& t) { t.run.files.fixes = KeptRun::fixes(); },
         false, true},
        {"the aircraft moved", [](KeptRun& t) { t.state.MapAircraftLat += 0.001L; }, false, false},
        {"a new range", [](KeptRun& t) { t.run.fields.Range = 40; }, true, false},
        {"a new mode", [](KeptRun& t) { t.run.fields.NdMode = 4; }, true, false},
        {"a new heading", [](KeptRun& t) { t.run.fields.Hdg = 31; }, true, false},
        {"a new variation", [](KeptRun& t) { t.run.fields.Variation = 3; }, true, false},
        {"another filter", [](KeptRun& t) { t.run.fields.Filter = 4; }, false, false},
        {"PLAN about a new centre",
         [](KeptRun& t) {
             // A run in PLAN first, so that the kept places already belong to PLAN about centre 0.
             // Otherwise the new mode alone would explain why they are dropped.
             t.run.fields.NdMode = 5;
             t.runNearby();
             t.run.fields.PlanCentre = 1;
         },
         true, false},
        {"the plan now holds a listed fix",
         [](KeptRun& t) { t.state.MapActivePlan[0] = KeptRun::planPoint("OKTET", 45, 6); }, true,
         false},
    };
    const auto prepared = [](const Case& c) {
        // Held by pointer because the run inside is bound to the state of this very object, which
        // must not be copied.
        auto t = std::make_unique<KeptRun>();
        t->runNearby();
        EXPECT_EQ(t->state.NearbyNavaids.size(), 3u) << "the plan's points are no fixes";
        c.change(*t);
        return t;
    };
    for (const Case& c : cases) {
        auto same = prepared(c);
        same->runNearby();
        const nd::MapWorkerState reference = same->fresh();
        EXPECT_EQ(same->state.NearbyNavaids, reference.NearbyNavaids) << c.what;
        EXPECT_EQ(same->state.MapNavaidX, reference.MapNavaidX) << c.what;
        EXPECT_EQ(same->state.MapNavaidY, reference.MapNavaidY) << c.what;

        auto list = prepared(c);
        // The mark shares OKTET's place but not its ident, so the plan filter never removes it. If
        // the kept list is used, the result is one longer than the reference: 4 against 3 when
        // nothing changed.
        list->state.Nearby.read.push_back({"MARK ", "FIX", 45, 6});
        list->runNearby();
        EXPECT_EQ(list->state.NearbyNavaids.size() == reference.NearbyNavaids.size() + 1,
                  c.listKept)
            << c.what;

        auto places = prepared(c);
        // None of these symbols projects anywhere near 99, so finding it afterwards proves that
        // the old places were used.
        for (long double& x : places->state.Nearby.x)
            x = 99;
        places->runNearby();
        ASSERT_FALSE(places->state.MapNavaidX.empty()) << c.what;
        EXPECT_EQ(places->state.MapNavaidX[0] == 99, c.placesKept) << c.what;
    }
}
