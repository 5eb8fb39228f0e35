// The map run's publish on the ND scene model, with the worker's results set
// by hand: what is drawn, in which colours and texts, what reaches the TCAS
// values, and what goes back into the live plans and holds.

#include "common/nd/descent_profile.h"
#include "common/nd/nd_colours.h"
#include "common/nd/nd_publish.h"
#include "common/nd/nd_scene.h"
#include "common/nd/projection.h"
#include "common/plan/kinds.h"
#include "platform/scene/scene.h"

#include <QtGlobal>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nd;

namespace {

// The defaults put a point at 45 N, 5 E, which is also the aircraft position that publish() hands
// over. Tests give other coordinates where distance or direction counts. The drawn place comes
// from MapFplnX and MapFplnY, which plan() fills on its own.
plan::TFPLN element(std::string ident, long double lat = 45, long double lon = 5)
{
    plan::TFPLN e;
    e.Ident = std::move(ident);
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

plan::THold hold(const char* fix, std::int32_t inbound)
{
    plan::THold h;
    h.FixIdent = fix;
    h.InboundCourse = inbound;
    h.Turn = "R";
    return h;
}

// googletest makes a fresh fixture for each test, so objects, pools and advisories do not carry
// over between tests. Within a test they do, and several tests publish twice to see what the
// second run makes of the first one's objects. The scene is declared before rose and arc because
// those references are bound to nodes inside it.
struct Publish : testing::Test
{
    Publish()
    {
        buildRoseObjects(rose, serverSceneVariant());
        buildArcObjects(arc, serverSceneVariant());
        // The pools are made from objects declared in both branches, so rose and arc must be built
        // first; buildNdPools throws when the arc's objects are missing.
        pools = buildNdPools(rose, arc);
        objects = bindPublishObjects(rose);
        // The baseline is mode 3 at 40 NM with traffic shown, where a TA raises no flag about
        // range or mode. At 40 NM one unit on the display stands for 10 NM.
        fields.NdMode = 3;
        fields.Range = 40;
        fields.TrafficShown = true;
    }

    // A plan copy of n points and its live twin, the points at (i, -i) on the ND.
    void plan(std::vector<plan::TFPLN> elements)
    {
        // The copy is taken before the move; the other way round the worker's plan would be empty
        // and would no longer match the live one.
        state.MapActivePlan = elements;
        active = std::move(elements);
        state.MapFplnX.clear();
        state.MapFplnY.clear();
        for (std::size_t i = 0; i < active.size(); ++i) {
            // Point i lands at y = i/2 and z = -i/4, so point 3 is at (1.5, -0.75). Halves and
            // quarters are exact in binary, which lets the tests compare positions for equality.
            state.MapFplnX.push_back(static_cast<long double>(i) / 2);
            state.MapFplnY.push_back(-static_cast<long double>(i) / 4);
        }
    }

    void publish()
    {
        // The bundle is made anew on each call, so a changed activeLeg, tcasStandby or altitude
        // counts from the next publish. The plans and holds go in as the fixture's own vectors,
        // since the tests read the written-back values from them. 45 and 5 are the aircraft's
        // latitude and longitude.
        PublishLive live{active,    secondary, activeHolds, secondaryHolds,
                         activeLeg, 0,         trafficUsed, altitudeHundreds,
                         45,        5,         tcasStandby};
        publishMapScene(objects, pools, fields, state, live, tcas);
    }

    std::vector<std::string> texts(const std::vector<scene::Text*>& list) const
    {
        std::vector<std::string> r;
        for (const scene::Text* t : list)
            r.push_back(t->text);
        return r;
    }

    scene::Scene scene;
    scene::Node& rose = scene.root().addChild(RoseRootName);
    scene::Node& arc = scene.root().addChild(ArcRootName);
    NdPools pools;
    NdPublishObjects objects;

    MapWorkerFields fields;
    MapWorkerState state;
    std::vector<plan::TFPLN> active, secondary;
    std::vector<plan::THold> activeHolds, secondaryHolds;
    std::int32_t activeLeg = 1;
    TrafficSlots<bool> trafficUsed{};
    std::int32_t altitudeHundreds = 100;
    bool tcasStandby = false;
    TcasAdvisories tcas;
};

TEST_F(Publish, PathLabelsAndDiamondsOfTheActivePlan)
{
    // Seven elements give six labels and diamonds, because the discontinuity gets neither. Past it
    // the list index runs one behind the plan index: IN-BND is element 6 but label 5. MANUAL and
    // IN-BND both read INTCPT instead of their idents.
    plan({element("FROM"), element("ACTIVE"), element("OUT-BND"), element("MANUAL"),
          element("HOLD R"), element(std::string(plan::DiscontinuityIdent)), element("IN-BND")});
    publish();

    EXPECT_EQ(texts(objects.WaypointLabels),
              (std::vector<std::string>{"FROM", "ACTIVE", "", "INTCPT", "", "INTCPT"}));
    const std::vector<scene::Rgba> colours{Green, White, Green, Green, Green, Green};
    // HOLD R is the one whose diamond is hidden. The object still exists, so labels and diamonds
    // keep a common index.
    const std::vector<bool> shown{true, true, true, true, false, true};
    ASSERT_EQ(objects.WaypointDiamonds.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(objects.WaypointLabels[i]->material.emission, colours[i]) << i;
        EXPECT_EQ(objects.WaypointDiamonds[i]->lineColor, colours[i]) << i;
        EXPECT_EQ(objects.WaypointDiamonds[i]->visible, shown[i]) << i;
        EXPECT_EQ(objects.WaypointDiamonds[i]->nodes, objects.diamondTemplate->nodes);
    }
    // Element 1's diamond and labels around its point (0.5, -0.25).
    EXPECT_EQ(objects.WaypointDiamonds[1]->position, (scene::Vec3f{-0.05f, 0.5f, -0.25f}));
    // The name label sits 0.05 above and 0.05 to the right of the point, the constraint label 0.1
    // below it with the same sideways offset. Right is the negative z direction, hence -0.25
    // becomes -0.3.
    EXPECT_EQ(objects.WaypointLabels[1]->position, (scene::Vec3f{-0.05f, 0.55f, -0.3f}));
    EXPECT_EQ(objects.ConstraintLabels[1]->position, (scene::Vec3f{-0.05f, 0.4f, -0.3f}));
    EXPECT_EQ(objects.ConstraintLabels[1]->material.emission, Magenta);

    // One line up to the discontinuity, the next after it.
    const auto& l0 = pools.ActivePathLines[0]->nodes;
    // Elements 0 to 4 make the first line. The discontinuity at index 5 adds no node and ends it,
    // and element 6 opens the second line at (3, -1.5). No points are left for the third.
    ASSERT_EQ(l0.size(), 5u);
    EXPECT_EQ(l0[3], (scene::Vec3f{0, 1.5f, -0.75f}));
    ASSERT_EQ(pools.ActivePathLines[1]->nodes.size(), 1u);
    EXPECT_EQ(pools.ActivePathLines[1]->nodes[0], (scene::Vec3f{0, 3, -1.5f}));
    EXPECT_TRUE(pools.ActivePathLines[2]->nodes.empty());
}

TEST_F(Publish, TheManualInterceptReachesTheDiscontinuityAfterTheActiveLeg)
{
    fields.RadialInterceptable = true;
    state.MapAircraftLat = 45;
    state.MapAircraftLon = 5;
    activeLeg = 1;
    plan({element("FROM", 45), element("MANUAL", 45 + 1 / 60.0L),
          element(std::string(plan::DiscontinuityIdent), 45 + 10 / 60.0L), element("NEXT", 46)});
    publish();
    const auto& l0 = pools.ActivePathLines[0]->nodes;
    ASSERT_EQ(l0.size(), 3u);
    // The extra node is worked out from the discontinuity's latitude: ten minutes north is 10 NM,
    // so y = 1. plan() had put that element at (1, -0.5), so z = 0 shows that the node does not
    // come from the worker's coordinates.
    EXPECT_NEAR(l0[2].y, 1, 1e-4); // 10 NM ahead at 40 NM
    EXPECT_NEAR(l0[2].z, 0, 1e-4);

    // The extension belongs to the leg into MANUAL. With leg 2 active the same line shrinks to
    // FROM and MANUAL, so the node added by the first publish must not linger.
    activeLeg = 2; // not the leg into the MANUAL point
    publish();
    EXPECT_EQ(pools.ActivePathLines[0]->nodes.size(), 2u);
}

TEST_F(Publish, ConstraintTexts)
{
    // A zero speed or altitude drops its part of the text along with the slash. The change from
    // feet to flight levels comes above 5,000 ft and no later than 10,000 ft. Halves round to the
    // even level: 35,050 ft is 350.5 and gives FL350, 35,150 ft is 351.5 and gives FL352.
    struct Case
    {
        std::int32_t speed, altitude;
        const char* text;
    } cases[] = {{250, 10000, "250KT/FL100"},
                 {250, 3000, "250KT/3000FT"},
                 {0, 35050, "FL350"},
                 {0, 35150, "FL352"},
                 {250, 0, "250KT"},
                 {0, 5000, "5000FT"},
                 {0, 0, ""},
                 {250, -10, ""}};
    for (const Case& k : cases)
        EXPECT_EQ(constraintLabel(k.speed, k.altitude), k.text) << k.speed << "/" << k.altitude;
}

TEST_F(Publish, APlanEditedSinceTheSnapshotIsNeitherDrawnNorWrittenBack)
{
    plan({element("A"), element("B", 46), element("C", 47)});
    state.MapActivePlan[0].LegCourse = 123;
    state.MapActiveLegComputed = {true, true, false};
    state.MapLevelOffDistanceComputed = true;
    state.MapActivePlan[0].computed.levelOff.distanceNm = 12;
    state.MapFplnX.push_back(0); // the copy is one longer than the live plan
    state.MapFplnY.push_back(0);
    state.MapActivePlan.push_back(element("D", 48));
    publish();
    EXPECT_TRUE(objects.WaypointLabels.empty());
    EXPECT_TRUE(pools.ActivePathLines[0]->nodes.empty());
    EXPECT_EQ(active[0].LegCourse, 0);
    EXPECT_EQ(active[0].computed.levelOff.distanceNm, 0);
    EXPECT_FALSE(objects.tocLine->visible);

    // The flags and values set above are still in the state, as a rejected publish leaves them
    // there. Once the lengths agree they land without being set again.
    state.MapActivePlan.pop_back(); // the next run's copy
    state.MapFplnX.pop_back();
    state.MapFplnY.pop_back();
    publish();
    EXPECT_EQ(objects.WaypointLabels.size(), 3u);
    EXPECT_EQ(active[0].LegCourse, 123);
    EXPECT_TRUE(objects.tocLine->visible);
}

TEST_F(Publish, EditsMadeDuringTheRunSurviveWhileTheLegValuesLand)
{
    plan({element("A"), element("B", 46), element("C", 47), element("D", 48)});
    // Leg values wait for the flag of their own leg: legs 0 to 2 are offered to the live plan, leg
    // 3 is not.
    state.MapActiveLegComputed = {true, true, true, false};
    for (std::size_t i = 0; i < 3; ++i) {
        state.MapActivePlan[i].LegCourse = 10 + static_cast<long double>(i);
        state.MapActivePlan[i].LegDistance = 20 + static_cast<long double>(i);
    }
    state.MapActivePlan[3].LegCourse = 99; // not computed: stays
    activeHolds = {hold("B", 90), hold("C", 180)};
    state.MapActiveHolds = activeHolds;
    state.MapActiveHoldsComputed = true;
    for (plan::THold& h : state.MapActiveHolds)
        h.PatternPoints[2] = {1, 2};

    // Meanwhile on the MCDU: a constraint at B, hold C's inbound course, and
    // D replaced by another point (so C's leg no longer stands).
    active[1].AltCstr = 5000;
    active[1].AltCstrKind = "MAX";
    activeHolds[1].InboundCourse = 200;
    active[3] = element("E", 49);
    publish();

    // A leg stored at a point runs to the next point, so both ends must still be the same. A to B
    // and B to C stand and land, whatever constraint B was given. C gets nothing because D became
    // E. B's constraint survives since the publish writes the leg values into the live element
    // instead of replacing it.
    EXPECT_EQ(active[0].LegCourse, 10);
    EXPECT_EQ(active[1].LegCourse, 11);
    EXPECT_EQ(active[1].LegDistance, 21);
    EXPECT_EQ(active[1].AltCstr, 5000);
    EXPECT_EQ(active[1].AltCstrKind, "MAX");
    EXPECT_EQ(active[2].LegCourse, 0);
    EXPECT_EQ(active[3].LegCourse, 0);
    // A changed inbound course blocks the pattern. B's is still 90 and gets its points; C's went
    // from 180 to 200 and keeps its zeros, since the computed pattern belongs to the old course.
    EXPECT_EQ(activeHolds[0].PatternPoints[2].lat, 1);
    EXPECT_EQ(activeHolds[1].InboundCourse, 200);
    EXPECT_EQ(activeHolds[1].PatternPoints[2].lat, 0);
}

TEST_F(Publish, TheSecondaryPlanGetsItsLegsWhenItMatchesAndIsDrawnWhileEdited)
{
    plan({element("A"), element("B", 46), element("C", 47)});
    secondary = {element("S1"), element("S2", 44), element("S3", 43)};
    state.MapSecondaryPlan = secondary;
    state.MapSecondaryPlan[0].LegCourse = 180;
    state.MapSecLegComputed = {true, true, false};
    state.MapSecFplnX = {0, -1, -2};
    state.MapSecFplnY = {0, 0, 0};
    // Edited after the copy was made, so just the live plan has the 250. The label 250KT further
    // down thus shows that the texts come from the live plan, and the leg course landing shows
    // that a constraint edit leaves the two plans matching.
    secondary[2].SpeedCstr = 250;
    publish();
    EXPECT_EQ(secondary[0].LegCourse, 180);
    EXPECT_TRUE(objects.SecWaypointLabels.empty());
    EXPECT_EQ(secondary[2].SpeedCstr, 250);

    fields.EditingSec = true;
    publish();
    EXPECT_EQ(texts(objects.SecWaypointLabels), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(objects.SecConstraintLabels[2]->text, "250KT");
    EXPECT_EQ(objects.SecConstraintLabels[2]->material.emission, White);
    EXPECT_EQ(pools.SecondaryPathLines[0]->nodes.size(), 3u);
}

TEST_F(Publish, NavaidsOfTheFirstEntrysFamilyInsideTheDisplay)
{
    // VORD, VORT and VOR form one family, so the first entry lets the other three in. They differ
    // in shape: 12 nodes for VORD and VORT, 5 for the plain VOR.
    state.NearbyNavaids = {
        {"AAA", "VORD", 0, 0}, {"BBB", "VOR ", 0, 0}, {"CCC", "VORT", 0, 0}, {"DDD", "VOR ", 0, 0}};
    // The limit lies between 2.9 and 3.2 units and holds for x and y separately: (2.9, 2.9) is
    // about 4.1 from the centre and still shown. CCC is out by x alone, DDD by y alone and on the
    // negative side. Those outside still get their objects, hidden, so index i stays with navaid
    // i.
    state.MapNavaidX = {1, 2.9L, 3.2L, 0};
    state.MapNavaidY = {1, 2.9L, 0, -3.2L};
    publish();
    ASSERT_EQ(objects.VorSymbols.size(), 4u);
    ASSERT_EQ(objects.NavaidLabels.size(), 4u);
    const std::vector<std::size_t> nodeCounts{12, 5, 12, 5};
    const std::vector<bool> shown{true, true, false, false};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(objects.VorSymbols[i]->nodes.size(), nodeCounts[i]) << i;
        EXPECT_EQ(objects.VorSymbols[i]->visible, shown[i]) << i;
        EXPECT_EQ(objects.NavaidLabels[i]->visible, shown[i]) << i;
        EXPECT_EQ(objects.VorSymbols[i]->lineColor, Magenta);
        EXPECT_EQ(objects.NavaidLabels[i]->material.emission, Magenta);
    }
    EXPECT_EQ(objects.NavaidLabels[1]->text, "BBB");
    EXPECT_EQ(objects.NavaidLabels[1]->position, (scene::Vec3f{-0.05f, 2.7f, 2.9f}));

    // Expected list sizes for one navaid at the centre. Modes 1 and 2 draw none even for a VOR,
    // and WPT belongs to no drawn family. The cases share one fixture, so a list filled by one
    // case must be empty again in the next that does not use it.
    struct Case
    {
        const char* type;
        std::int32_t mode;
        std::size_t vor, ndb, fix, airport;
    } cases[] = {{"NDB ", 3, 0, 1, 0, 0}, {"FIX  ", 4, 0, 0, 1, 0}, {"APT", 5, 0, 0, 0, 1},
                 {"WPT", 3, 0, 0, 0, 0},  {"VOR ", 1, 0, 0, 0, 0},  {"VOR ", 2, 0, 0, 0, 0}};
    for (const Case& k : cases) {
        state.NearbyNavaids = {{"X", k.type, 0, 0}};
        state.MapNavaidX = {0};
        state.MapNavaidY = {0};
        fields.NdMode = k.mode;
        publish();
        EXPECT_EQ(objects.VorSymbols.size(), k.vor) << k.type << k.mode;
        EXPECT_EQ(objects.NdbSymbols.size(), k.ndb) << k.type << k.mode;
        EXPECT_EQ(objects.FixSymbols.size(), k.fix) << k.type << k.mode;
        EXPECT_EQ(objects.AirportSymbols.size(), k.airport) << k.type << k.mode;
        EXPECT_EQ(objects.NavaidLabels.size(), k.vor + k.ndb + k.fix + k.airport);
    }
}

TEST_F(Publish, ObjectsOfAnEarlierPublishAreReusedAndTheSurplusHidden)
{
    plan({element("A"), element("B", 46), element("C", 47), element("D", 48)});
    publish();
    const std::size_t made = objects.points->childCount();
    EXPECT_EQ(made, 12u); // two labels and a diamond per point
    plan({element("A"), element("B", 46)});
    publish();
    // The shorter plan needs 6 of the 12 objects, so nothing is added and the other 6 are hidden
    // rather than removed.
    EXPECT_EQ(objects.points->childCount(), made);
    std::size_t shown = 0;
    for (std::size_t i = 0; i < made; ++i)
        shown += objects.points->child(i).visible ? 1 : 0;
    EXPECT_EQ(shown, 6u);
    EXPECT_EQ(pools.ActivePathLines[0]->nodes.size(), 2u);
}

// A publish that draws what the last one drew leaves the scene unchanged, so
// the display is not painted again; a moved point is a change.
TEST_F(Publish, APublishOfTheSameMapChangesNothing)
{
    // The setup brings in a hidden diamond, a turn arc, a hold, a navaid inside and one outside,
    // two classes of traffic and the TCAS flag. An identical publish must leave each of these as
    // it was, the hidden ones included.
    plan({element("A"), element("B", 46), element("HOLD R"), element("C", 47)});
    state.MapTurnArcShown = {false, true, false, false};
    state.MapTurnArcX.resize(4);
    state.MapTurnArcY.resize(4);
    state.MapTurnArcX[1].fill(0.5L);
    activeHolds = {hold("B", 90)};
    state.MapActiveHolds = activeHolds;
    state.MapHoldX.push_back({});
    state.MapHoldY.push_back({});
    state.NearbyNavaids = {{"AAA", "VORD", 0, 0}, {"DDD", "VOR ", 0, 0}};
    state.MapNavaidX = {1, 0};
    state.MapNavaidY = {1, -3.2L}; // outside: hidden
    state.MapTaPresent = true;
    state.MapTrafficClass.fill("HIDE");
    trafficUsed[1] = trafficUsed[2] = true;
    state.MapTrafficClass[1] = "TA";
    state.MapTrafficClass[2] = "PROX";
    fields.Range = 80; // with the TA, "TCAS:REDUCE RANGE"
    publish();
    // takeChanged reports a change and resets it, so this call also absorbs what building the
    // scene had marked. The next answer is about the second publish alone.
    EXPECT_TRUE(scene.takeChanged());
    ASSERT_TRUE(objects.tcasFlag->visible);

    publish();
    EXPECT_FALSE(scene.takeChanged());

    state.MapFplnX[3] += 0.25L;
    publish();
    EXPECT_TRUE(scene.takeChanged());
    publish();
    EXPECT_FALSE(scene.takeChanged());
}

TEST_F(Publish, TrafficSymbolsTextsAndAdvisories)
{
    state.MapTaPresent = true;
    state.MapRaPresent = true;
    state.MapRaTargetVs = -700;
    state.MapRaIntruderAbove = true;
    state.MapTrafficClass.fill("HIDE");
    trafficUsed[1] = trafficUsed[2] = trafficUsed[3] = trafficUsed[4] = true;
    state.MapTrafficClass[1] = "TA";
    state.MapTrafficClass[2] = "RA";
    state.MapTrafficClass[3] = "OTHER";
    state.MapTrafficClass[4] = "PROX";
    state.MapTrafficClass[5] = "TA"; // not in use
    state.MapTrafficX[1] = 1;
    state.MapTrafficY[1] = 0.5L;
    // The texts give hundreds of feet relative to the fixture's own altitude of 100, which is
    // 10,000 ft. 8,750 ft is -12.5 and reads -12, 10,049 ft is 0.49 and reads +0, 13,000 ft reads
    // +30. Zero takes the plus sign.
    state.MapTrafficAlt[1] = 10000; // own altitude
    state.MapTrafficAlt[2] = 8750;  // 1,250 ft below
    state.MapTrafficAlt[3] = 10049;
    state.MapTrafficAlt[4] = 13000;
    // A vertical speed of 600 either way brings an arrow and 500 brings none, so the threshold
    // lies above 500.
    state.MapTrafficVs[1] = 600;
    state.MapTrafficVs[2] = -600;
    state.MapTrafficVs[3] = 500;
    fields.Range = 80;
    publish();

    EXPECT_TRUE(objects.tcasFlag->visible);
    EXPECT_EQ(objects.tcasFlag->text, "TCAS:REDUCE RANGE");
    // A TA and an RA are both present, and the RA decides the colour.
    EXPECT_EQ(objects.tcasFlag->material.emission, Red);
    EXPECT_TRUE(tcas.TaActive);
    EXPECT_TRUE(tcas.RaActive);
    EXPECT_EQ(tcas.RaTarget, -700);
    EXPECT_TRUE(tcas.RaUp);

    EXPECT_TRUE(pools.TcasTaSymbols[1]->visible);
    EXPECT_FALSE(pools.TcasRaSymbols[1]->visible);
    EXPECT_EQ(pools.TcasTaSymbols[1]->position, (scene::Vec3f{-0.05f, 1, 0.5f}));
    EXPECT_TRUE(pools.TcasRaSymbols[2]->visible);
    EXPECT_TRUE(pools.TcasOtherSymbols[3]->visible);
    EXPECT_TRUE(pools.TcasProxSymbols[4]->visible);
    EXPECT_FALSE(pools.TcasTaSymbols[5]->visible);
    EXPECT_FALSE(pools.TcasAltTexts[5]->visible);

    // The text goes 0.2 above the symbol for traffic level with or above the aircraft, and 0.2
    // below it for lower traffic.
    struct Text
    {
        std::size_t slot;
        const char* text;
        float above; // of the symbol
    } alts[] = {{1, "+0", 0.2f}, {2, "-12", -0.2f}, {3, "+0", 0.2f}, {4, "+30", 0.2f}};
    for (const Text& k : alts) {
        const scene::Text& t = *pools.TcasAltTexts[k.slot];
        EXPECT_EQ(t.text, k.text) << k.slot;
        EXPECT_TRUE(t.visible);
        // The pools hold different node types, and pointers to sibling classes have no common type
        // in a conditional, hence the casts to Node.
        const scene::Node* symbol = k.slot == 1 ? static_cast<scene::Node*>(pools.TcasTaSymbols[1])
                                    : k.slot == 2 ? pools.TcasRaSymbols[2]
                                    : k.slot == 3
                                        ? static_cast<scene::Node*>(pools.TcasOtherSymbols[3])
                                        : pools.TcasProxSymbols[4];
        EXPECT_FLOAT_EQ(t.position.y, symbol->position.y + k.above) << k.slot;
        EXPECT_EQ(t.position.z, symbol->position.z) << k.slot;
    }
    EXPECT_EQ(pools.TcasAltTexts[1]->material.emission, Amber);
    EXPECT_EQ(pools.TcasAltTexts[3]->material.emission, pools.TcasOtherSymbols[3]->lineColor);

    EXPECT_TRUE(pools.TcasUpArrows[1]->visible);
    EXPECT_FALSE(pools.TcasDownArrows[1]->visible);
    // The arrow stands 0.15 to the right of the symbol: 0.5 - 0.15 = 0.35.
    EXPECT_EQ(pools.TcasUpArrows[1]->position, (scene::Vec3f{-0.05f, 1, 0.35f}));
    EXPECT_EQ(pools.TcasUpArrows[1]->lineColor, Amber);
    EXPECT_TRUE(pools.TcasDownArrows[2]->visible);
    EXPECT_EQ(pools.TcasDownArrows[2]->lineColor, Red);
    EXPECT_FALSE(pools.TcasUpArrows[3]->visible);
    EXPECT_FALSE(pools.TcasDownArrows[3]->visible);
}

TEST_F(Publish, TheTcasFlagByModeRangeAndPanel)
{
    // Standby or traffic switched off keeps the flag away but leaves the symbol's own visibility
    // alone. PLAN asks for another mode at 10 NM as at 40 NM and hides the symbol. In NAV it is
    // the range of 80 NM that raises the flag.
    struct Case
    {
        const char* name;
        std::int32_t mode;
        long double range;
        bool ra, standby, shown;
        const char* flag; // empty: hidden
        bool taSymbol;
    } cases[] = {
        {"NAV at 40 NM", 3, 40, false, false, true, "", true},
        {"NAV at 80 NM", 3, 80, false, false, true, "TCAS:REDUCE RANGE", true},
        {"standby", 3, 80, false, true, true, "", true},
        {"traffic not shown", 4, 80, false, false, false, "", true},
        {"PLAN", 5, 40, false, false, true, "TCAS:CHANGE MODE", false},
        {"PLAN with an RA", 5, 10, true, false, true, "TCAS:CHANGE MODE", false},
    };
    for (const Case& k : cases) {
        state.MapTaPresent = true;
        state.MapRaPresent = k.ra;
        state.MapTrafficClass.fill("HIDE");
        state.MapTrafficClass[0] = "TA";
        trafficUsed[0] = true;
        fields.NdMode = k.mode;
        fields.Range = k.range;
        fields.TrafficShown = k.shown;
        tcasStandby = k.standby;
        // Reset so that the advisories read below come from this row's publish and not from the
        // row before.
        tcas = {};
        publish();
        EXPECT_EQ(objects.tcasFlag->visible, *k.flag != 0) << k.name;
        if (*k.flag) {
            EXPECT_EQ(objects.tcasFlag->text, k.flag) << k.name;
            EXPECT_EQ(objects.tcasFlag->material.emission, k.ra ? Red : Amber) << k.name;
        }
        EXPECT_EQ(pools.TcasTaSymbols[0]->visible, k.taSymbol) << k.name;
        // The expected value is true in all six rows: the TA stays active whether it shows as a
        // flag, a symbol or both.
        EXPECT_EQ(tcas.TaActive, *k.flag != 0 || k.taSymbol) << k.name;
        EXPECT_EQ(tcas.RaActive, k.ra) << k.name;
    }
}

TEST_F(Publish, PlanModePlacesTheAircraftFromTheCentrePoint)
{
    fields.NdMode = 5;
    fields.PlanCentre = 1;
    fields.Hdg = 80;
    fields.Variation = 10;
    // A degree of longitude shrinks with the cosine of the latitude, so 10 NM at 45 degrees is
    // 10/60/0.707, about 0.236 degrees. That puts the centre near longitude 4.764, west of the
    // aircraft.
    plan({element("A", 44), element("CENTRE", 45, 5 - 10 / 60.0L / std::cos(45 * geo::Pi / 180))});
    publish();
    // The aircraft (45, 5) lies 10 NM east of the centre: at 40 NM, 1 unit
    // to the right in the PLAN group's frame.
    const scene::Vec3f p = objects.planAircraft->position;
    EXPECT_NEAR(p.x, 1, 0.01);
    EXPECT_NEAR(p.y, 0, 0.01);
    // The turn is minus the sum of heading and variation: -(80 + 10) = -90.
    EXPECT_EQ(objects.planAircraft->pitchAngle(), -90);
    // The terrain picture goes with it (right is -Z in its parent's frame).
    const scene::Plane& terrain = *rose.find<scene::Plane>(TerrainPlaneName);
    EXPECT_NEAR(terrain.position.z, -1, 0.01);
    EXPECT_NEAR(terrain.position.y, 0, 0.01);

    // A range of 0 counts as 1 NM, as in the projector: 10 NM east is 40
    // units, never an infinite place.
    fields.Range = 0;
    publish();
    EXPECT_NEAR(objects.planAircraft->position.x, 40, 0.3);
    EXPECT_NEAR(objects.planAircraft->position.y, 0, 0.3);
    // The same geometry through the projector as a cross-check. Its x runs up the display and its
    // y to the left, so x in the PLAN frame is -y of the result and y is its x.
    const NdXY projected =
        NdProjector(5, 0, {45, 5}, 0, 0, geo::TLatLon{active[1].Lat, active[1].Lon})({45, 5});
    EXPECT_NEAR(objects.planAircraft->position.x, -projected.y, 1e-3);
    EXPECT_NEAR(objects.planAircraft->position.y, projected.x, 1e-3);

    // The plan has two elements, so 7 is out of range. Aircraft and terrain go back to the origin
    // instead of staying 40 units out.
    fields.PlanCentre = 7; // no longer inside the plan: no centre
    publish();
    EXPECT_EQ(objects.planAircraft->position, (scene::Vec3f{0, 0, 0}));
    EXPECT_EQ(terrain.position.z, 0);
}

// The slow run's profile, then the publish: the live plan's top of descent
// and its symbol go with the last computed plan, also when it has none.
TEST_F(Publish, APlanThatLosesItsTopOfDescentShowsNone)
{
    // A route due north with legs of 40, 20 and 40 NM. The last two points are approach points,
    // and the last has an exact 3,000 ft constraint.
    std::vector<plan::TFPLN> route{element("A", 45), element("X", 45 + 40 / 60.0L),
                                   element("B", 46), element("C", 45 + 100 / 60.0L)};
    route[2].ApprPoint = route[3].ApprPoint = true;
    route[3].AltCstrKind = "EXACT";
    route[3].AltCstr = 3000;
    plan(route);
    fields.RunCounter = 15;
    fields.DestLat = route[3].Lat;
    fields.DestLon = 5;
    const auto slowRun = [&](std::int32_t cruiseFl) {
        fields.CruiseFl = cruiseFl;
        // The second run therefore starts from a plan that already has the first run's top of
        // descent, and must clear it.
        state.MapActivePlan = active; // as the snapshot takes it
        MapRun r{fields, state};
        placeDescentProfile(r);
        // An ASSERT in a lambda leaves the lambda and not the test, so the checks after the call
        // still run when this one fails.
        ASSERT_TRUE(state.MapProfileComputed);
        publish();
    };
    slowRun(250);
    const plan::ProfilePoint& tod = active[0].computed.topOfDescent;
    EXPECT_EQ(tod.index, 2);
    EXPECT_GT(tod.distanceNm, 0);
    EXPECT_TRUE(objects.todLine->visible);

    slowRun(600); // above anything the walk reaches
    EXPECT_EQ(tod.index, plan::Unset);
    EXPECT_EQ(tod.distanceNm, 0);
    EXPECT_EQ(tod.lat, 0);
    EXPECT_EQ(tod.lon, 0);
    EXPECT_FALSE(objects.todLine->visible);
}

// Warnings of the ND's category, counted while a test runs.
int ndWarnings = 0;
void countNdWarnings(QtMsgType type, const QMessageLogContext& context, const QString&)
{
    // The category is tested for null first, since a std::string cannot be made from a null
    // pointer.
    if (type == QtWarningMsg && context.category && std::string(context.category) == "a320.nd")
        ++ndWarnings;
}

TEST_F(Publish, NothingIsDrawnPastThePoolsAndEachOverrunIsLoggedOnce)
{
    std::vector<plan::TFPLN> elements;
    // A discontinuity after each point puts that point on a line of its own, so 300 lines are
    // wanted from a pool of 256. The 12 holds likewise exceed the 11 hold lines.
    for (int i = 0; i < 300; ++i) {
        elements.push_back(element("P" + std::to_string(i)));
        elements.push_back(element(std::string(plan::DiscontinuityIdent)));
    }
    plan(elements);
    for (int i = 0; i < 12; ++i) {
        activeHolds.push_back(hold("P1", i));
        state.MapHoldX.push_back({});
        state.MapHoldY.push_back({});
    }
    state.MapActiveHolds = activeHolds;

    ndWarnings = 0;
    const QtMessageHandler before = qInstallMessageHandler(countNdWarnings);
    publish();
    publish();
    qInstallMessageHandler(before);
    EXPECT_EQ(ndWarnings, 2); // path lines and holds, once each
    // The last line of the pool keeps its single point and does not collect those of the 44 lines
    // that found no place. Labels are not limited by a pool, so all 300 points have one.
    EXPECT_EQ(pools.ActivePathLines.back()->nodes.size(), 1u);
    EXPECT_EQ(objects.WaypointLabels.size(), 300u);
    for (const scene::Lines* l : pools.ActiveHoldLines)
        EXPECT_EQ(l->nodes.size(), 23u);
}

} // namespace
