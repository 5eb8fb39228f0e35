// The ND client's display cycle on a fresh scene and state, and the tick's
// record and launch cadence on the manual clock.

#include "clients/nd/display_cycle.h"
#include "clients/nd/nd_client.h"
#include "common/geo/geodesy.h"
#include "common/nd/nd_colours.h"
#include "common/plan/kinds.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ndclient::NdClientState;
using ndclient::NdDisplayCycle;

namespace {

// Starts aligned so that the ADIRU fault picture stays out of tests that are not about it. tick()
// collects the records and map launches without doing any map work; a test plays a busy worker by
// clearing MapThreadDone. The cycle is bound to the scene, which must therefore be declared before
// it.
struct CycleFixture
{
    CycleFixture() { s.IrsAligned = true; }
    void tick(bool firstOfficer = false)
    {
        cycle.tick(
            s, firstOfficer,
            [this](std::string_view r) {
                sent.emplace_back(r);
                return true;
            },
            [this](std::int32_t run) { launches.push_back(run); });
    }
    // The name must exist in the scene, since the result of find is dereferenced unchecked; the
    // text version also needs a node of that type.
    scene::Text& text(const char* name) { return *scene.scene.find<scene::Text>(name); }
    scene::Node& node(const char* name) { return *scene.scene.find(name); }

    ndclient::NdClientScene scene;
    NdClientState s;
    NdDisplayCycle cycle{scene};
    std::vector<std::string> sent;
    std::vector<std::int32_t> launches;
};

// Fills only the ident and the position; the other fields keep their defaults.
plan::TFPLN element(const char* ident, long double lat, long double lon)
{
    plan::TFPLN e;
    e.Ident = ident;
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

// The angle is the arcsine of lateral speed over ground speed, with ft/s brought to knots first.
// 1000 ft/s is about 592 kt, more than the 100 kt of ground speed, so the ratio lies outside the
// arcsine's range and the answer is 0. The sign follows the lateral speed.
TEST(NdDisplayCycle, DriftAngleIsZeroWithoutGroundSpeedOrWhenTheLateralSpeedExceedsIt)
{
    struct Case
    {
        long double lateral, groundSpeed, drift;
    } cases[] = {{10, 0, 0}, {-10, 0, 0}, {1000, 100, 0}, {0, 250, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ndclient::driftAngle(c.lateral, c.groundSpeed), c.drift)
            << c.lateral << " ft/s at " << c.groundSpeed << " kt";
    // 16.878 ft/s is 10 kt across: asin(0.1) at 100 kt.
    EXPECT_NEAR(ndclient::driftAngle(16.8781L, 100), 5.7392, 1e-3);
    EXPECT_NEAR(ndclient::driftAngle(-16.8781L, 100), -5.7392, 1e-3);
}

// A lateral speed alone must not turn the track marks.
TEST(NdDisplayCycle, TrackMarksPointUpWithoutGroundSpeed)
{
    CycleFixture f;
    f.s.NdMode = nd::NavMode;
    f.s.NdRange = 40;
    f.s.LateralVelocity = 30;
    f.tick();
    EXPECT_EQ(f.s.DriftAngle, 0);
    EXPECT_EQ(f.node("trackND").pitchAngle(), 0);
}

// The third tick launches run 1 and sets the pass count back to 0. While a run is going the count
// passes three without a launch, so the first tick after it finishes launches run 2 at once.
TEST(NdDisplayCycle, MapWorkerLaunchesEveryThirdTickWhileTheLastRunIsDone)
{
    CycleFixture f;
    f.tick();
    f.tick();
    EXPECT_TRUE(f.launches.empty());
    f.tick();
    ASSERT_EQ(f.launches, std::vector<std::int32_t>{1});
    EXPECT_EQ(f.s.MapRunCounter, 1);
    EXPECT_EQ(f.s.MapPassCounter, 0);

    // A run still going holds the next launch; the pass count runs on.
    f.s.MapThreadDone = false;
    for (int i = 0; i < 5; ++i)
        f.tick();
    EXPECT_EQ(f.launches.size(), 1u);
    EXPECT_EQ(f.s.MapPassCounter, 5);
    f.s.MapThreadDone = true;
    f.tick();
    EXPECT_EQ(f.launches.back(), 2);

    // The 16th run is run 0.
    while (f.launches.size() < 16)
        f.tick();
    // Run numbers go from 1 to 15 and then to 0, so index 14 holds 15 and index 15 holds 0.
    EXPECT_EQ(f.launches[14], 15);
    EXPECT_EQ(f.launches[15], 0);
}

// Each side looks at its own power flag. Electrical state 4 covers the captain's display even when
// powered, but leaves the first officer's alone.
TEST(NdDisplayCycle, CoverFollowsTheSidePower)
{
    struct Case
    {
        bool firstOfficer, captainPowered, foPowered;
        std::int32_t electricalState;
        bool covered;
    } cases[] = {
        {false, false, true, 0, true}, {false, true, false, 0, false},
        {false, true, true, 4, true},  {false, true, true, 3, false},
        {true, true, false, 0, true},  {true, false, true, 4, false},
    };
    for (const Case& c : cases) {
        CycleFixture f;
        f.s.CaptainSidePowered = c.captainPowered;
        f.s.FoSidePowered = c.foPowered;
        f.s.ElectricalState = c.electricalState;
        f.tick(c.firstOfficer);
        EXPECT_EQ(f.scene.NOELEC.visible, c.covered)
            << "first officer " << c.firstOfficer << ", captain side " << c.captainPowered
            << ", FO side " << c.foPowered << ", state " << c.electricalState;
    }
}

// Flags go out as "-1" for set and "0" for clear. The second tick sets only the caution, which
// shows that it is the middle field.
TEST(NdDisplayCycle, TerrainRecordGoesOutOnEveryCaptainTickOnly)
{
    CycleFixture f;
    f.tick();
    f.s.TerrainCaution = true;
    f.tick();
    f.s.TerrainWarning = true;
    f.s.TooLowTerrain = true;
    f.tick();
    EXPECT_EQ(f.sent, (std::vector<std::string>{"#EGPWS@0@0@0@fin#", "#EGPWS@0@-1@0@fin#",
                                                "#EGPWS@-1@-1@-1@fin#"}));
    f.sent.clear();
    f.tick(true);
    EXPECT_TRUE(f.sent.empty());
}

// The arc picture belongs to arc mode and the rose picture to plan mode. Alignment hides their
// common parent, so the last check looks at that node alone.
TEST(NdDisplayCycle, AdiruFaultPictureFollowsTheModeUntilAligned)
{
    CycleFixture f;
    f.s.IrsAligned = false;
    f.s.NdMode = nd::ArcMode;
    f.tick();
    EXPECT_TRUE(f.node("ADIRUfaultND").visible);
    EXPECT_TRUE(f.node("IRSNDarc").visible);
    EXPECT_FALSE(f.node("IRSNDrose").visible);
    f.s.NdMode = nd::PlanMode;
    f.tick();
    EXPECT_FALSE(f.node("IRSNDarc").visible);
    EXPECT_TRUE(f.node("IRSNDrose").visible);
    f.s.IrsAligned = true;
    f.tick();
    EXPECT_FALSE(f.node("ADIRUfaultND").visible);
}

// With no ident the label shows the frequency, 375.5 for the ADF. An ident, once known, replaces
// it, as "LB" does at the end. The colour follows the selector: green for ADF and white for VOR.
TEST(NdDisplayCycle, PointerLabelsFallBackToTheFrequency)
{
    CycleFixture f;
    f.s.NdMode = nd::NavMode;
    f.s.NdRange = 40;
    f.s.Selector1Position = nd::SelectorAdf;
    f.s.Adf1Freq = 375.5L;
    f.s.Selector2Position = nd::SelectorVor;
    f.s.Nav2Freq = 112.05L;
    f.s.Vor2DmeAvailable = true;
    f.s.Vor2Dme = 12.37L;
    f.tick();
    EXPECT_EQ(f.text("NAV1typetxt").text, "ADF1");
    EXPECT_EQ(f.text("NAV1idTxt").text, "375.5");
    EXPECT_EQ(f.text("NAV1idTxt").material.emission, nd::Green);
    EXPECT_EQ(f.text("NAV1typetxt").material.emission, nd::Green);
    EXPECT_FALSE(f.text("NAV1DMEtxt").visible);
    EXPECT_EQ(f.text("NAV2typetxt").text, "VOR2");
    EXPECT_EQ(f.text("NAV2idtxt").text, "112.05") << "two decimals: 112.5 is another station";
    // The distance is cut to one decimal, not rounded: 12.37 shows as 12.3.
    EXPECT_EQ(f.text("NAV2DMEtxt").text, "12.3");

    f.s.Adf1Freq = 375;
    f.s.Selector1Position = nd::SelectorVor;
    f.s.Nav1FreqText = "110.90";
    f.tick();
    EXPECT_EQ(f.text("NAV1typetxt").text, "VOR1");
    EXPECT_EQ(f.text("NAV1idTxt").text, "110.90");
    // No distance is available for this receiver, so dashes stand in for the number.
    EXPECT_EQ(f.text("NAV1DMEtxt").text, "---NM");
    EXPECT_EQ(f.text("NAV1idTxt").material.emission, nd::White);

    f.s.Selector1Position = nd::SelectorAdf;
    f.s.Adf1Ident = "LB";
    f.tick();
    EXPECT_EQ(f.text("NAV1idTxt").text, "LB");

    // Selector at OFF: label and pointers hidden in every mode.
    f.s.Selector1Position = nd::SelectorOff;
    // Counting through the modes relies on their constants being consecutive from IlsMode to
    // PlanMode.
    for (std::int32_t mode = nd::IlsMode; mode <= nd::PlanMode; ++mode) {
        f.s.NdMode = mode;
        f.tick();
        EXPECT_FALSE(f.text("NAV1typetxt").visible) << "mode " << mode;
        EXPECT_FALSE(f.node("pointerNAV1").visible) << "mode " << mode;
        EXPECT_FALSE(f.node("ARCpointerNAV1").visible) << "mode " << mode;
    }
}

// The active index 1 selects NORTH, and its bearing from the aircraft is shown after the magnetic
// variation is taken off.
TEST(NdDisplayCycle, ToWaypointBearingIsWrappedIntoTheCircle)
{
    CycleFixture f;
    f.s.NdMode = nd::NavMode;
    f.s.NdRange = 40;
    f.s.AircraftLat = 45;
    f.s.AircraftLon = 5;
    f.s.ActiveFpln = {element("ORIG", 44, 4), element("NORTH", 46, 4.8L)};
    f.s.FplnAct = 1;
    const long double bearing = geo::InitialBearing(45, 5, 46, 4.8L);
    struct Case
    {
        long double corrected;
        const char* shown;
    } cases[] = {{365, "5\xB0"}, {-5, "355\xB0"}, {180, "180\xB0"}};
    for (const Case& c : cases) {
        // Chosen so that bearing minus variation gives exactly the wanted value before wrapping:
        // 365 must show as 5 and -5 as 355.
        f.s.SimMagneticVariation = bearing - c.corrected;
        f.tick();
        EXPECT_EQ(f.text("NAVfreqtxt").text, c.shown) << c.corrected;
    }
    EXPECT_EQ(f.text("NAVNAVtext").text, "NORTH");

    // An active index past the plan reads as an empty plan.
    f.s.FplnAct = 7;
    f.tick();
    EXPECT_EQ(f.text("NAVNAVtext").text, "");
    EXPECT_EQ(f.text("Navcoursetxt").text, "");
}

// The secondary centre ends on index 3, the B behind two discontinuities. The active plan also has
// a discontinuity after its first element, yet PlanPti stays at 0 and X is the waypoint shown.
TEST(NdDisplayCycle, PlanModeSearchesOnlyTheSecondaryCentre)
{
    CycleFixture f;
    f.s.NdMode = nd::PlanMode;
    f.s.NdRange = 40;
    f.s.AircraftLat = 45;
    f.s.AircraftLon = 5;
    const std::string disc(plan::DiscontinuityIdent);
    f.s.SecondaryFpln = {element("A", 45, 5), element(disc.c_str(), 0, 0),
                         element(disc.c_str(), 0, 0), element("B", 45.5L, 5)};
    f.s.SecFplnShown = 0;
    f.s.ActiveFpln = {element("X", 45, 5), element(disc.c_str(), 0, 0), element("Y", 45, 6)};
    f.s.FplnShown = 0;
    f.s.PlanPti = 0;
    f.tick();
    EXPECT_EQ(f.s.SecPlanPti, 3);
    EXPECT_EQ(f.s.PlanPti, 0) << "the server's centre stands";
    EXPECT_EQ(f.text("NAVNAVtext").text, "X");

    // An empty secondary plan keeps its centre.
    f.s.SecondaryFpln.clear();
    // An index that fits no element of the empty plan, so finding 9 afterwards shows that the
    // search wrote nothing.
    f.s.SecPlanPti = 9;
    f.tick();
    EXPECT_EQ(f.s.SecPlanPti, 9);

    // An empty active plan empties the distance and keeps the bearing.
    f.text("NAVfreqtxt").text = "123\xB0";
    // The bearing text was preset just above so that any rewrite by the next tick would be
    // noticed.
    f.s.ActiveFpln.clear();
    f.tick();
    EXPECT_EQ(f.text("Navcoursetxt").text, "");
    EXPECT_EQ(f.text("NAVfreqtxt").text, "123\xB0");
}

// Runs the whole client on the manual clock, so the timing is exact and needs no waiting. Nothing
// is sent at 499 ms. The link opens at 500 ms, and the 150 ms after it bring three ticks, each
// with a terrain record, the third also launching map run 1.
TEST(NdDisplayCycle, TheClientTicksOnceTheSimulatorLinkIsOpen)
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    ndclient::NdClient nd(clock, link, false);
    std::vector<std::string> sent;
    nd.sendToServer = [&](std::string_view r) {
        sent.emplace_back(r);
        return true;
    };
    std::vector<std::int32_t> launches;
    // Only notes the run number, so no worker thread is started.
    nd.StartMapThread = [&](std::int32_t run) { launches.push_back(run); };
    clock.advance(499ms);
    EXPECT_TRUE(sent.empty());
    clock.advance(1ms + 150ms);
    EXPECT_EQ(sent, std::vector<std::string>(3, "#EGPWS@0@0@0@fin#"));
    EXPECT_EQ(launches, std::vector<std::int32_t>{1});
}

} // namespace
