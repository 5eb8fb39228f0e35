// A fresh context holds the values the program starts from and the scene
// objects the start-up builds; the FCU window's creation then adds its own.

#include "common/pfd/pfd_attitude.h"
#include "platform/text/errors.h"
#include "server/model/display_numbers.h"
#include "server/model/fmgs.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/pfd_pools.h"
#include "server/model/start_values.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using scene::Vec3d;

// Room for float rounding. Near 13.6, the largest place compared with it, neighbouring floats lie
// about 1e-6 apart, so this allows roughly ten steps.
constexpr float Tol = 1e-5f;

// Where local +x of `node` points in the scene: (0, 0, -1) is the screen's
// right for the PFD and MCDU cameras on +X.
Vec3d screenRightOf(const scene::Node& node)
{
    // The vector is mapped as a direction, and normalising takes out the node's scale, so the
    // result can be compared with a unit vector.
    return scene::normalized(node.worldTransform().mapVector({1, 0, 0}));
}

// A node turned the wrong way round would give z = +1 and read mirrored. Only local +x is checked,
// so a rotation about that axis goes unnoticed.
void expectFacesCamera(const scene::Node& node, const std::string& what)
{
    const Vec3d right = screenRightOf(node);
    EXPECT_NEAR(right.x, 0, 1e-6) << what;
    EXPECT_NEAR(right.y, 0, 1e-6) << what;
    EXPECT_NEAR(right.z, -1, 1e-6) << what;
}

} // namespace

TEST(StartState, ValuesTheProgramStartsFrom)
{
    const model::Fmgs f;
    struct Case
    {
        const char* what;
        // Flags, counters, sizes and modes are all widened to one integer type, so a single table
        // and loop can compare them and name the one that differs.
        std::int64_t actual;
        std::int64_t expected;
    };
    const auto& k = f.core;
    const auto& c = f.cycle;
    const auto& p = f.fpln;
    const auto& n = f.ndmap;
    // The two thread flags start at 1, meaning done, so nothing waits for a worker that was never
    // started. NdMode is 2 only until the FCU window is created.
    const Case cases[] = {
        {"TerrainWarning", k.TerrainWarning, 0},
        {"TerrainCaution", k.TerrainCaution, 0},
        {"TooLowTerrain", k.TooLowTerrain, 0},
        {"ThrottleCfgMissing", k.ThrottleCfgMissing, 0},
        {"AircraftCfgMissing", k.AircraftCfgMissing, 0},
        {"SdPageAuto", c.SdPageAuto, 1},
        {"GpwsAlertState", c.GpwsAlertState, 0},
        {"HoldState", c.HoldState, 0},
        {"MachMode", c.MachMode, 0},
        {"EfisFilter", c.EfisFilter, 1},
        {"TerrainOnNd", c.TerrainOnNd, 0},
        {"FcuAltWindow", c.FcuAltWindow, 5000},
        {"SpdSelected", c.SpdSelected, 0},
        {"AltSelected", c.AltSelected, 0},
        {"HdgSelected", c.HdgSelected, 1},
        {"BaroStd", c.BaroStd, 0},
        {"NdMode", c.NdMode, 2},
        {"LsOn", c.LsOn, 0},
        {"SpeedLimit speed", p.SpeedLimit.SpeedKt, 250},
        {"SpeedLimit flight level", p.SpeedLimit.FlightLevel, 100},
        {"NavEngageInhibit", p.NavEngageInhibit, 0},
        {"ActiveHolds", static_cast<std::int64_t>(p.ActiveHolds.size()), 0},
        {"TerrainThreadDone", n.TerrainThreadDone.load(), 1},
        {"MapThreadDone", n.MapThreadDone.load(), 1},
        {"MapRunCounter", n.MapRunCounter, 0},
        {"MapPassCounter", n.MapPassCounter, 0},
        {"RaActive", n.RaActive, 0},
    };
    for (const Case& v : cases)
        EXPECT_EQ(v.actual, v.expected) << v.what;
    EXPECT_EQ(c.SdPage, "DOOR");

    // Both performance records start at -999 in these five fields, not at 0, so code reading them
    // cannot rely on a zero default.
    for (const model::McduPerf* perf : {&p.ActivePerf, &p.SecondaryPerf})
        for (const std::int32_t v :
             {perf->windDirDeg, perf->windSpeedKt, perf->tempC, perf->mdaFt, perf->dhFt})
            EXPECT_EQ(v, -999);

    // 9 * 3 * 10 * 25 makes 6750 tiles. The loaded flags form a parallel vector of the same
    // length, so one index serves both.
    ASSERT_EQ(n.Terrain.TerrainTiles.size(), 9u * 3u * 10u * 25u);
    ASSERT_EQ(n.Terrain.TerrainTileLoaded.size(), n.Terrain.TerrainTiles.size());
    EXPECT_TRUE(std::all_of(n.Terrain.TerrainTiles.begin(), n.Terrain.TerrainTiles.end(),
                            [](const terrain::TTileData& t) { return t.empty(); }));
    EXPECT_TRUE(std::none_of(n.Terrain.TerrainTileLoaded.begin(), n.Terrain.TerrainTileLoaded.end(),
                             [](bool b) { return b; }));
    // One step of the second argument skips 10 * 25 = 250 tiles, and one of the first 750. The
    // highest arguments thus give 8 * 750 + 2 * 250 + 249 = 6749, the last tile.
    EXPECT_EQ(terrain::terrainTileIndex(8, 2, 9, 24), terrain::TerrainTileCount - 1);
    EXPECT_EQ(terrain::terrainTileIndex(0, 1, 0, 0), 250u);

    const auto* fpv = f.scene.find(pfd::FlightPathVectorName);
    ASSERT_NE(fpv, nullptr);
    EXPECT_FALSE(fpv->visible);
}

TEST(StartState, FcuWindowCreationTurnsTheNdToNavAtTenMiles)
{
    model::Fmgs f;
    // The context alone leaves NdMode at 2; this separate call moves it to 3. A program that skips
    // it keeps the plain start values.
    model::setFcuWindowStartValues(f.cycle);
    EXPECT_EQ(f.cycle.NdMode, 3);
    EXPECT_EQ(f.cycle.NdRange, 10);
    EXPECT_TRUE(f.cycle.HdgVsMode);
    // Of the three flags the middle one is set when a selector is off, so an all-false value is
    // not the off state.
    const cycle::NavSelectorFlags off{false, true, false};
    EXPECT_EQ(f.cycle.NavSelector1, off);
    EXPECT_EQ(f.cycle.NavSelector2, off);
}

TEST(StartState, DisplayTextsUseACommaAndRejectAPoint)
{
    struct Case
    {
        long double value;
        const char* text;
    };
    for (const Case& c : {Case{12.5L, "12,5"}, Case{0.05L, "0,05"}, Case{-1013.25L, "-1013,25"},
                          Case{5000, "5000"}}) {
        EXPECT_EQ(model::formatDisplayFloat(c.value), c.text);
        // The round trip is compared exactly. 12.5 and -1013.25 have exact binary forms, but 0.05
        // has none, so the parser must round it just as the compiler rounds the literal.
        EXPECT_EQ(model::parseDisplayFloat(c.text), c.value) << c.text;
    }
    // A point must raise an error; stopping at it and returning 12 would silently change the
    // value.
    EXPECT_THROW(model::parseDisplayFloat("12.5"), text::ConversionError);
}

TEST(StartPools, McduBoxesCopyTheTemplateAtTheirPlaces)
{
    const model::Fmgs f;
    const auto* tmpl = f.scene.find<scene::Lines>(model::McduBoxTemplateName);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->visible);
    EXPECT_EQ(tmpl->lineColor, model::McduBoxAmber);
    // Four corners plus the first one repeated, since a polyline closes only if its last point
    // equals its first.
    ASSERT_EQ(tmpl->nodes.size(), 5u);
    EXPECT_EQ(tmpl->nodes.front(), tmpl->nodes.back()) << "closed outline";
    // Nodes 0 and 2 are opposite corners, so their difference gives the width 0.24 and the height
    // 0.34 in one step.
    EXPECT_NEAR(tmpl->nodes[2].x - tmpl->nodes[0].x, 0.24f, Tol);
    EXPECT_NEAR(tmpl->nodes[2].y - tmpl->nodes[0].y, 0.34f, Tol);

    const auto& boxes = f.cycle.McduBoxes;
    ASSERT_EQ(boxes.size(), 39u);
    const scene::Node* mcdu = f.scene.find(model::McduRootName);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const scene::Lines& b = *boxes[i];
        EXPECT_EQ(b.parent(), mcdu) << i;
        EXPECT_FALSE(b.visible) << i;
        // Each box holds the template's outline in its own node list and differs from the others
        // by its position alone.
        EXPECT_EQ(b.nodes, tmpl->nodes) << i;
        EXPECT_EQ(b.lineColor, model::McduBoxAmber) << i;
        EXPECT_EQ(b.lineWidth, 2) << i;
        EXPECT_EQ(b.position.x, 0) << i;
        expectFacesCamera(b, "box " + std::to_string(i));
    }

    struct Place
    {
        std::size_t box;
        float y, z;
    };
    // A sample of places. Screen right is -z, so box 0 at z = 5.8 lies on the left and box 16 at
    // -6.05 on the right. The spacing is uneven: boxes 12, 13 and 14 step by 0.25 and then by 0.5.
    for (const Place& p :
         {Place{0, 3.17f, 5.8f}, Place{3, 1.9f, 5.8f}, Place{11, -2.1f, 5.3f},
          Place{12, 3.17f, -4.8f}, Place{13, 3.17f, -5.05f}, Place{14, 3.17f, -5.55f},
          Place{16, 1.9f, -6.05f}, Place{17, 1.9f, -5.3f}, Place{21, 3.17f, -4.05f},
          Place{25, 3.17f, -5.35f}, Place{33, 0.57f, 4.05f}, Place{38, -0.8f, 4.8f}}) {
        EXPECT_NEAR(boxes[p.box]->position.y, p.y, Tol) << "box " << p.box;
        EXPECT_NEAR(boxes[p.box]->position.z, p.z, Tol) << "box " << p.box;
    }
}

TEST(StartPools, PfdPoolsHangWhereTheCycleLooksForThemInCreationOrder)
{
    const model::Fmgs f;
    const auto& c = f.cycle;
    const scene::Node* pfd = f.scene.find(model::PfdRootName);
    const scene::Node* sky = f.scene.find(pfd::PfdSkyPlaneName);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->parent()->name(), pfd::PfdAttitudeGroupName);

    struct Pool
    {
        const char* name;
        std::vector<const scene::Node*> nodes;
        std::size_t count;
        const scene::Node* parent;
    };
    // The pools hold pointers to different node types; copying them to base pointers lets one
    // table carry them all.
    const auto nodes = [](const auto& pool) {
        return std::vector<const scene::Node*>(pool.begin(), pool.end());
    };
    // In the start-up's order, per parent.
    const std::vector<Pool> pools{
        {"AltitudeDrumLabels", nodes(c.AltitudeDrumLabels), 24, pfd},
        {"AltitudeScaleTicks", nodes(c.AltitudeScaleTicks), 32, pfd},
        {"AltitudeScaleLabels", nodes(c.AltitudeScaleLabels), 5, pfd},
        {"HorizonHeadingTicks", nodes(c.HorizonHeadingTicks), 32, sky},
        {"HeadingScaleTicks", nodes(c.HeadingScaleTicks), 216, pfd},
        {"HeadingScaleLabels", nodes(c.HeadingScaleLabels), 108, pfd},
        {"SpeedScaleLabels", nodes(c.SpeedScaleLabels), 21, pfd},
        {"SpeedScaleTicks", nodes(c.SpeedScaleTicks), 42, pfd},
        {"PitchLadder", nodes(c.PitchLadder), 90, sky},
    };
    // Linear search for a node's place among its siblings. It returns childCount(), one past the
    // last valid index, if the parent does not list the node.
    const auto childIndex = [](const scene::Node* n) {
        for (std::size_t i = 0; i < n->parent()->childCount(); ++i)
            if (&n->parent()->child(i) == n) return i;
        return n->parent()->childCount();
    };
    // Order is tracked separately for each parent, because child indices of the PFD root and of
    // the sky plane cannot be compared.
    std::size_t lastOnPfd = 0, lastOnSky = 0;
    for (const Pool& p : pools) {
        ASSERT_EQ(p.nodes.size(), p.count) << p.name;
        std::size_t previous = 0;
        for (const scene::Node* n : p.nodes) {
            ASSERT_EQ(n->parent(), p.parent) << p.name;
            const std::size_t at = childIndex(n);
            EXPECT_GE(at, previous) << p.name << " keeps creation order";
            previous = at;
        }
        // Pools follow one another, but for the interleaved altitude tape.
        std::size_t& last = p.parent == sky ? lastOnSky : lastOnPfd;
        // The comparison is strict and last starts at 0, so even the first pool on a parent must
        // come after some other child.
        if (std::string(p.name) != "AltitudeScaleLabels") {
            EXPECT_GT(childIndex(p.nodes.front()), last) << p.name;
        }
        last = childIndex(p.nodes.back());
    }
    // The tape starts and ends with a tick, and its labels are created in between, which is why
    // the labels are left out of the check above.
    EXPECT_LT(childIndex(c.AltitudeScaleTicks.front()), childIndex(c.AltitudeScaleLabels.front()));
    EXPECT_GT(childIndex(c.AltitudeScaleTicks.back()), childIndex(c.AltitudeScaleLabels.back()));

    const auto lines = std::count_if(c.PitchLadder.begin(), c.PitchLadder.end(),
                                     [](const scene::Node* n) { return n->as<scene::Lines>(); });
    // The 90 nodes form 18 groups, nine up and nine down, of four lines and one text: 18 * 4 = 72
    // lines. as() gives null for the texts, so they are not counted.
    EXPECT_EQ(lines, 72);

    expectFacesCamera(*c.AltitudeDrumLabels[0], "drum label");
    expectFacesCamera(*c.SpeedScaleTicks[0], "speed tick");
    expectFacesCamera(*c.HeadingScaleLabels[0], "heading label");
    expectFacesCamera(*c.HorizonHeadingTicks[0], "horizon tick");
    expectFacesCamera(*c.PitchLadder[0], "pitch line");
}

TEST(StartPools, PfdPoolsStartWithTheirTextsAndPlaces)
{
    const model::Fmgs f;
    const auto& c = f.cycle;
    const auto at = [](const scene::Node* n, float x, float y, float z, const char* what) {
        EXPECT_NEAR(n->position.x, x, Tol) << what;
        EXPECT_NEAR(n->position.y, y, Tol) << what;
        EXPECT_NEAR(n->position.z, z, Tol) << what;
    };

    // The drum: "00" .. "90" "00" "10" upwards, "00" "90" .. "10" "00" "10" downwards.
    std::vector<std::string> drum;
    for (const scene::Text* t : c.AltitudeDrumLabels)
        drum.push_back(t->text);
    EXPECT_EQ(drum, (std::vector<std::string>{"00", "10", "20", "30", "40", "50", "60", "70",
                                              "80", "90", "00", "10", "00", "90", "80", "70",
                                              "60", "50", "40", "30", "20", "10", "00", "10"}));
    // Labels 11 and 23 end the two runs of twelve and mirror each other about y = 0.
    at(c.AltitudeDrumLabels[11], 3.11f, 1.65f, -2.78f, "drum 11");
    at(c.AltitudeDrumLabels[23], 3.11f, -1.65f, -2.78f, "drum 23");
    EXPECT_EQ(c.AltitudeDrumLabels[0]->material.emission, pfd::PfdGreen);
    EXPECT_FLOAT_EQ(c.AltitudeDrumLabels[0]->scale.y, 0.18f);

    // The tape: no tick on a label's place, 0.3 apart inside a run.
    std::vector<std::string> labels;
    for (const scene::Text* t : c.AltitudeScaleLabels)
        labels.push_back(t->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"005", "005", "005", "015", "015"}));
    at(c.AltitudeScaleLabels[0], 3.1f, -3.3f, -2.3f, "altitude label 0");
    at(c.AltitudeScaleLabels[4], 3.1f, 2.7f, -2.3f, "altitude label 4");
    // From -6.0 to 5.4 a step of 0.3 makes 39 places, so 32 ticks leave seven of them free, the
    // labels' places among these.
    at(c.AltitudeScaleTicks[0], 3.1f, -6.0f, 0, "altitude tick 0");
    at(c.AltitudeScaleTicks[31], 3.1f, 5.4f, 0, "altitude tick 31");
    EXPECT_NEAR(c.AltitudeScaleTicks[5]->position.y - c.AltitudeScaleTicks[4]->position.y, 0.3f,
                Tol);
    // Each tick is compared with each label. The limit of 0.1 is a third of a tick step, far above
    // rounding, so a tick on a label's place is caught.
    for (const scene::Lines* tick : c.AltitudeScaleTicks)
        for (const scene::Text* label : c.AltitudeScaleLabels)
            EXPECT_GT(std::abs(tick->position.y - label->position.y), 0.1f);

    // Heading: set 0 reads 0 .. 35 from the centre to the right, set 2 35 .. 0 to the left.
    EXPECT_EQ(c.HeadingScaleLabels[1]->text, "1");
    // The 108 labels are three sets of 36, so indices 36 and 72 begin sets 1 and 2. Label 72 reads
    // 35 because it stands 10 degrees left of heading 0.
    EXPECT_EQ(c.HeadingScaleLabels[36]->text, "0");
    EXPECT_EQ(c.HeadingScaleLabels[72]->text, "35");
    EXPECT_EQ(c.HeadingScaleLabels[107]->text, "0");
    at(c.HeadingScaleLabels[1], 1.2f, -3.95f, -0.85f, "heading label 10");
    at(c.HeadingScaleLabels[72], 1.2f, -3.95f, 0.85f, "heading label -10");
    // Ten degrees take 0.85. Tick 1 stands at 10 degrees, while tick 108, the first of the pool's
    // second half, stands at 5 degrees, or 0.425.
    EXPECT_NEAR(c.HeadingScaleTicks[1]->nodes[0].x, 0.85f, Tol);
    EXPECT_NEAR(c.HeadingScaleTicks[108]->nodes[0].x, 0.425f, Tol);
    EXPECT_NEAR(c.HeadingScaleTicks[108]->nodes[0].y, -3.7f, Tol);

    // Speed: labels every 20 kt from 40, ticks 0.09 and 0.44 above each.
    EXPECT_EQ(c.SpeedScaleLabels.front()->text, "40");
    // Index 20 gives 40 + 20 * 20 = 440, the last of 21 labels.
    EXPECT_EQ(c.SpeedScaleLabels.back()->text, "440");
    EXPECT_EQ(c.SpeedScaleLabels[0]->hAlign, scene::HAlign::Left);
    at(c.SpeedScaleLabels[1], 3.1f, 0.63f, 2.75f, "speed label 60");
    EXPECT_NEAR(c.SpeedScaleTicks[1]->position.y, 0.72f, Tol);
    // The 42 ticks are two runs of 21, so tick 22 belongs to label 1 like tick 1 does: 0.63 + 0.09
    // = 0.72 and 0.63 + 0.44 = 1.07.
    EXPECT_NEAR(c.SpeedScaleTicks[22]->position.y, 1.07f, Tol);

    // Horizon ticks: 0 at the centre, 15 right of it, 16 left.
    EXPECT_NEAR(c.HorizonHeadingTicks[15]->nodes[0].x, 12.75f, Tol);
    EXPECT_NEAR(c.HorizonHeadingTicks[31]->nodes[0].x, -13.6f, Tol);
    EXPECT_NEAR(c.HorizonHeadingTicks[0]->nodes[1].y, -0.15f, Tol);

    // Pitch ladder: 2.5, 5, 7.5, then the 10 degree line and its text.
    const auto* first = c.PitchLadder[3]->as<scene::Lines>();
    ASSERT_NE(first, nullptr);
    // The ladder rises 0.1 per degree, so 10 degrees lie at y = 1 and the lowest text, 90 degrees
    // down, at y = -9.
    at(first, 0, 1, 1.1f, "10 degrees up");
    EXPECT_NEAR(first->nodes[1].x - first->nodes[0].x, 1.4f, Tol);
    EXPECT_EQ(first->lineWidth, 2);
    EXPECT_EQ(c.PitchLadder[1]->as<scene::Lines>()->lineWidth, 1);
    const auto* text = c.PitchLadder[4]->as<scene::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "10"); // left of the line's end, its twin right of it
    at(text, -0.78f, 1, 1.1f, "10 degrees up text");
    // The right-hand number is a child of the left one, so moving or hiding the left text takes
    // its twin along, and the pool counts the pair as one node.
    ASSERT_EQ(text->childCount(), 1u);
    EXPECT_EQ(text->child(0).as<scene::Text>()->text, "10");
    // Index 89 is the last node of the pool. Its text is 90 without a sign; only the negative y
    // tells it from the 90 degrees up.
    const auto* lowest = c.PitchLadder[89]->as<scene::Text>();
    ASSERT_NE(lowest, nullptr);
    EXPECT_EQ(lowest->text, "90");
    EXPECT_NEAR(lowest->position.y, -9, Tol);
}
