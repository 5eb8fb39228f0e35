// The ND branch both programs build: its symbol pools, how its turned
// objects read on screen, the two programs' differences and the camera.

#include "common/nd/nd_pools.h"
#include "common/nd/nd_scene.h"
#include "platform/scene/scene.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using scene::Kind;
using scene::Node;
using scene::Rgba;

// The colours are written out here rather than taken from the program's own constants, so a colour
// changed there fails the pool table below.
constexpr Rgba White{1, 1, 1, 1};
constexpr Rgba Green{0.196078f, 0.8f, 0.196078f, 1};
constexpr Rgba Red{1, 0, 0, 1};
constexpr Rgba Amber{1, 0.498f, 0, 1};

// Builds both halves of the ND for one program's variant, the server's unless told otherwise. The
// declared objects come first because the pools copy templates and hang under parents found among
// them. The scene member precedes rose and arc, which refer to nodes inside it.
struct Branch
{
    explicit Branch(const nd::SceneVariant& variant = nd::serverSceneVariant())
    {
        nd::buildRoseObjects(rose, variant);
        nd::buildArcObjects(arc, variant);
        pools = nd::buildNdPools(rose, arc);
    }
    scene::Scene scene;
    Node& rose = scene.root().addChild(nd::RoseRootName);
    Node& arc = scene.root().addChild(nd::ArcRootName);
    nd::NdPools pools;
};

// Turns a pool of any node type into plain node pointers in the same order, so lines, texts and
// disks fit one table. The nodes are not copied, and their addresses still identify them.
template <class Pool> std::vector<const Node*> members(const Pool& pool)
{
    return {pool.begin(), pool.end()};
}

// Where a point of a node lands on screen, in units from the root's origin:
// x to the viewer's right, y up.
struct ScreenXY
{
    double right, up;
};
ScreenXY onScreen(const Node& node, scene::Vec3f local, const Node& root)
{
    // The root's own place is taken off, so the result does not depend on where a variant puts its
    // root. World -z is to the viewer's right: a point at (0, 2, -1) from the root reads right 1,
    // up 2. The depth along x is dropped.
    const scene::Vec3d w = node.worldTransform().map(local) - root.absolutePosition();
    return {-w.z, w.y};
}

// Lines carry their colour in lineColor; other kinds are judged by the emission of their material.
Rgba colourOf(const Node& n)
{
    if (const auto* l = n.as<scene::Lines>()) return l->lineColor;
    return n.material.emission;
}

TEST(NdPools, EachPoolHasItsCountKindParentColourAndStartVisibility)
{
    Branch b;
    const nd::NdPools& p = b.pools;
    // One row states what must hold for every member of a pool. A null parent leaves that check to
    // the index loop further down, and the rows without a colour are the frames, whose kind is
    // Group.
    struct Row
    {
        const char* pool;
        std::vector<const Node*> nodes;
        std::size_t count;
        Kind kind;
        const char* parent; // null: each in a frame of its own
        bool visible;
        std::optional<Rgba> colour;
    };
    const Row rows[] = {
        {"ActiveHoldLines", members(p.ActiveHoldLines), 11, Kind::Lines, "GLDummyCube2", false,
         Green},
        {"SecondaryHoldLines", members(p.SecondaryHoldLines), 11, Kind::Lines, "GLDummyCube2",
         false, White},
        {"TcasUpArrows", members(p.TcasUpArrows), 96, Kind::Lines, "GLDummyCube2", false, White},
        {"TcasDownArrows", members(p.TcasDownArrows), 96, Kind::Lines, "GLDummyCube2", false,
         White},
        {"TcasAltTexts", members(p.TcasAltTexts), 96, Kind::Text, "GLDummyCube2", false, White},
        {"TcasTaSymbols", members(p.TcasTaSymbols), 96, Kind::Plane, "GLDummyCube2", false, Amber},
        {"TcasRaSymbols", members(p.TcasRaSymbols), 96, Kind::Disk, "GLDummyCube2", false, Red},
        {"TcasOtherSymbols", members(p.TcasOtherSymbols), 96, Kind::Lines, "GLDummyCube2", false,
         White},
        {"TcasProxSymbols", members(p.TcasProxSymbols), 96, Kind::Polygon, "GLDummyCube2", false,
         White},
        {"ActivePathLines", members(p.ActivePathLines), 256, Kind::Lines, "GLDummyCube2", true,
         Green},
        {"SecondaryPathLines", members(p.SecondaryPathLines), 256, Kind::Lines, "GLDummyCube2",
         true, White},
        {"TurnArcLines", members(p.TurnArcLines), 256, Kind::Lines, "GLDummyCube2", true, Green},
        {"RoseLabelFrames", members(p.RoseLabelFrames), 12, Kind::Group, "rose", true, {}},
        {"RoseRangeMarks", members(p.RoseRangeMarks), 18, Kind::Disk, "GLDummyCube2", true, White},
        {"IrsRoseRangeMarks", members(p.IrsRoseRangeMarks), 18, Kind::Disk, "IRSNDrose", true, Red},
        {"ArcRangeMarks1", members(p.ArcRangeMarks1), 7, Kind::Disk, "ARCarc", true, White},
        {"IrsArcRangeMarks1", members(p.IrsArcRangeMarks1), 7, Kind::Disk, "IRSNDarc", true, Red},
        {"ArcRangeMarks2", members(p.ArcRangeMarks2), 13, Kind::Disk, "ARCarc", true, White},
        {"IrsArcRangeMarks2", members(p.IrsArcRangeMarks2), 13, Kind::Disk, "IRSNDarc", true, Red},
        {"ArcRangeMarks3", members(p.ArcRangeMarks3), 25, Kind::Disk, "ARCarc", true, White},
        {"IrsArcRangeMarks3", members(p.IrsArcRangeMarks3), 25, Kind::Disk, "IRSNDarc", true, Red},
        {"RoseTickFrames", members(p.RoseTickFrames), 36, Kind::Group, "rose", true, {}},
        {"RoseShortTicks", members(p.RoseShortTicks), 36, Kind::Lines, nullptr, true, White},
        {"RoseLongTicks", members(p.RoseLongTicks), 36, Kind::Lines, nullptr, true, White},
        {"ArcLabelFrames", members(p.ArcLabelFrames), 36, Kind::Group, "dummyarcc", true, {}},
        {"ArcShortTickFrames",
         members(p.ArcShortTickFrames),
         36,
         Kind::Group,
         "dummyarcc",
         true,
         {}},
        {"ArcLongTickFrames", members(p.ArcLongTickFrames), 36, Kind::Group, "dummyarcc", true, {}},
        {"ArcShortTicks", members(p.ArcShortTicks), 36, Kind::Lines, nullptr, true, White},
        {"ArcLongTicks", members(p.ArcLongTicks), 36, Kind::Lines, nullptr, true, White},
        {"ArcHeadingLabels", members(p.ArcHeadingLabels), 36, Kind::Text, nullptr, true, White},
        {"RoseHeadingLabels", members(p.RoseHeadingLabels), 12, Kind::Text, nullptr, true, White},
    };
    // Filled across all rows, so a failed insert catches a node listed in two pools as well as one
    // listed twice in the same pool.
    std::set<const Node*> all;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pool);
        ASSERT_EQ(row.nodes.size(), row.count);
        for (const Node* n : row.nodes) {
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(all.insert(n).second) << "one object in two pools";
            EXPECT_EQ(n->kind(), row.kind);
            EXPECT_EQ(n->visible, row.visible);
            if (row.parent) {
                EXPECT_EQ(n->parent()->name(), row.parent);
            }
            if (row.colour) {
                EXPECT_EQ(colourOf(*n), *row.colour);
            }
            if (const auto* l = n->as<scene::Lines>()) {
                EXPECT_EQ(l->lineWidth, 2);
            }
        }
    }
    // Ticks and labels hang in the frame with their own index, which gives them their angle. On
    // the rose a short and a long tick share one frame; on the arc short ticks, long ticks and
    // labels have separate ones. The rose has 12 label frames, hence the inner test.
    for (std::size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(p.RoseShortTicks[i]->parent(), p.RoseTickFrames[i]);
        EXPECT_EQ(p.RoseLongTicks[i]->parent(), p.RoseTickFrames[i]);
        EXPECT_EQ(p.ArcShortTicks[i]->parent(), p.ArcShortTickFrames[i]);
        EXPECT_EQ(p.ArcLongTicks[i]->parent(), p.ArcLongTickFrames[i]);
        EXPECT_EQ(p.ArcHeadingLabels[i]->parent(), p.ArcLabelFrames[i]);
        if (i < 12) {
            EXPECT_EQ(p.RoseHeadingLabels[i]->parent(), p.RoseLabelFrames[i]);
        }
    }
    // Traffic copies keep their template's shape; path lines start empty.
    EXPECT_EQ(p.TcasUpArrows[5]->nodes, b.rose.find<scene::Lines>("TCASvsUPsample")->nodes);
    EXPECT_EQ(p.TcasDownArrows[5]->nodes, b.rose.find<scene::Lines>("TCASvsDWNsample")->nodes);
    EXPECT_EQ(p.TcasOtherSymbols[5]->nodes, b.rose.find<scene::Lines>("intrudersample")->nodes);
    EXPECT_EQ(p.TcasProxSymbols[5]->nodes, b.rose.find<scene::Polygon>("proximatesample")->nodes);
    EXPECT_EQ(p.TcasRaSymbols[5]->outerRadius, 0.1f);
    EXPECT_EQ(p.TcasTaSymbols[5]->width, 0.2f);
    EXPECT_EQ(p.TcasAltTexts[5]->scale, (scene::Vec3f{0.2f, 0.2f, 1}));
    EXPECT_TRUE(p.ActivePathLines[200]->nodes.empty());
    EXPECT_EQ(p.TurnArcLines[0]->position, (scene::Vec3f{-0.05f, 0, 0}));
}

TEST(NdPools, AreMadeInTheirTableOrder)
{
    Branch b;
    const nd::NdPools& p = b.pools;
    std::vector<const Node*> expected;
    // Holds alternate active and secondary, index by index. Traffic follows pool by pool, 96 at a
    // time, and then the path lines go in threes: active, secondary, turn arc. With the 18 range
    // marks this makes 22 + 672 + 768 + 18 = 1,480 nodes.
    for (std::size_t i = 0; i < 11; ++i) {
        expected.push_back(p.ActiveHoldLines[i]);
        expected.push_back(p.SecondaryHoldLines[i]);
    }
    for (const std::vector<const Node*>& pool :
         {members(p.TcasUpArrows), members(p.TcasDownArrows), members(p.TcasAltTexts),
          members(p.TcasTaSymbols), members(p.TcasRaSymbols), members(p.TcasOtherSymbols),
          members(p.TcasProxSymbols)})
        expected.insert(expected.end(), pool.begin(), pool.end());
    for (std::size_t i = 0; i < 256; ++i) {
        expected.push_back(p.ActivePathLines[i]);
        expected.push_back(p.SecondaryPathLines[i]);
        expected.push_back(p.TurnArcLines[i]);
    }
    expected.insert(expected.end(), p.RoseRangeMarks.begin(), p.RoseRangeMarks.end());

    // The pools follow the declared objects and end the root.
    const std::size_t first = b.rose.childCount() - expected.size();
    // The place is counted back from the end of the root, so objects declared before the pools can
    // grow in number without upsetting this. A node added after the pools shifts the comparison
    // and fails it.
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(&b.rose.child(first + k), expected[k]) << "child " << first + k;

    const Node& rose = *b.rose.find(nd::RoseName);
    // The 12 label frames and 36 tick frames are the last 48 children of the rose, labels first.
    const std::size_t frames = rose.childCount() - 48;
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(&rose.child(frames + i), p.RoseLabelFrames[i]);
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(&rose.child(frames + 12 + i), p.RoseTickFrames[i]);
    const Node& graduations = *b.arc.find(nd::ArcGraduationsName);
    // The arc goes angle by angle instead: label, short tick, long tick. Index 35 has children
    // 105, 106 and 107. The count starts at the first child, so nothing may stand in the
    // graduations ahead of these frames.
    for (std::size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(&graduations.child(3 * i), p.ArcLabelFrames[i]);
        EXPECT_EQ(&graduations.child(3 * i + 1), p.ArcShortTickFrames[i]);
        EXPECT_EQ(&graduations.child(3 * i + 2), p.ArcLongTickFrames[i]);
    }
}

TEST(NdPools, IndexedPlacesAndAngles)
{
    Branch b;
    const nd::NdPools& p = b.pools;
    // The copies start out in a row, 0.25 apart from z = 4.5 down; copy 95 is at 4.5 - 23.75 =
    // -19.25.
    for (std::size_t i : {0u, 1u, 95u})
        EXPECT_EQ(p.TcasProxSymbols[i]->position,
                  (scene::Vec3f{-0.05f, -0.8f, 4.5f - 0.25f * static_cast<float>(i)}));
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(p.RoseLabelFrames[i]->rollAngle(), -30.0f * static_cast<float>(i));
    // Short ticks stand halfway between the long ones, but by different means. On the rose the
    // tick itself is rolled 5 degrees inside the shared frame; on the arc the extra 5 is in the
    // short tick's own frame.
    for (std::size_t i = 0; i < 36; ++i) {
        const float roll = -10.0f * static_cast<float>(i);
        EXPECT_EQ(p.RoseTickFrames[i]->rollAngle(), roll);
        EXPECT_EQ(p.RoseShortTicks[i]->rollAngle(), 5);
        EXPECT_EQ(p.ArcLabelFrames[i]->rollAngle(), roll);
        EXPECT_EQ(p.ArcShortTickFrames[i]->rollAngle(), roll + 5);
        EXPECT_EQ(p.ArcLongTickFrames[i]->rollAngle(), roll);
    }
    // Eighteen dashes 20 degrees apart close the full circle.
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(p.RoseRangeMarks[i]->startAngle, 20.0f * static_cast<float>(i));
        EXPECT_EQ(p.IrsRoseRangeMarks[i]->position, (scene::Vec3f{0.00001f, 0, 0}));
    }

    std::vector<float> starts1;
    for (const auto* d : p.ArcRangeMarks1)
        starts1.push_back(d->startAngle);
    // The order is the pool's and not that of the angles: down from -5 to -65, then up from 15 to
    // 55. Sorted, the seven starts are 20 degrees apart.
    EXPECT_EQ(starts1, (std::vector<float>{-5, -25, -45, -65, 15, 35, 55}));
    // Dashes centred every 10 (then 5) degrees from -60 to 60, each once.
    struct Ring
    {
        const std::vector<scene::Disk*>& marks;
        const std::vector<scene::Disk*>& irs;
        float step, sweep, inner, irsInner;
    };
    // A dash is centred at its start plus half its sweep, so a start of 57.5 with a sweep of 5
    // gives 60. From -60 to 60 there are 13 centres at steps of 10 and 25 at steps of 5, which are
    // the pool sizes, so equal sets leave no room for a double. The values are multiples of 1.25
    // and exact in float, which the set comparison relies on.
    for (const Ring& r : {Ring{p.ArcRangeMarks2, p.IrsArcRangeMarks2, 10, 5, 1.995f, 1.88f},
                          Ring{p.ArcRangeMarks3, p.IrsArcRangeMarks3, 5, 2.5f, 2.995f, 2.815f}}) {
        std::set<float> centres;
        for (std::size_t i = 0; i < r.marks.size(); ++i) {
            EXPECT_EQ(r.marks[i]->sweepAngle, r.sweep);
            EXPECT_EQ(r.marks[i]->innerRadius, r.inner);
            EXPECT_EQ(r.irs[i]->startAngle, r.marks[i]->startAngle);
            EXPECT_EQ(r.irs[i]->innerRadius, r.irsInner);
            EXPECT_EQ(r.irs[i]->position, (scene::Vec3f{0.00001f, -2, 0}));
            centres.insert(r.marks[i]->startAngle + r.sweep / 2);
        }
        std::set<float> every;
        for (float a = -60; a <= 60; a += r.step)
            every.insert(a);
        EXPECT_EQ(centres, every);
    }
    EXPECT_EQ(p.ArcRangeMarks2[12]->startAngle + 2.5f, 60) << "the 13th dash sits at +60";
    // Dashes are not stored from left to right: index 0 is centred at 0 degrees, and index 13 of
    // the outer ring at 3.75 + 1.25 = 5.
    EXPECT_EQ(p.ArcRangeMarks2[0]->startAngle, -2.5f);
    EXPECT_EQ(p.ArcRangeMarks3[13]->startAngle, 3.75f);
}

TEST(NdPools, HeadingLabelsReadTheTensOfDegrees)
{
    Branch b;
    for (std::size_t i = 0; i < 36; ++i) {
        // The labels share one place and size in their frames, 4.3 out along y; the roll of the
        // frames spreads them round the arc. The text is the angle in tens of degrees, so 9 stands
        // for 90.
        const scene::Text& t = *b.pools.ArcHeadingLabels[i];
        EXPECT_EQ(t.text, std::to_string(i));
        EXPECT_EQ(t.position, (scene::Vec3f{0, 4.3f, 0}));
        EXPECT_EQ(t.scale, (scene::Vec3f{0.3f, 0.3f, 1}));
        EXPECT_EQ(t.fontName, "arial");
    }
    std::vector<std::string> rose;
    for (const auto* t : b.pools.RoseHeadingLabels) {
        rose.push_back(t->text);
        EXPECT_EQ(t->position, (scene::Vec3f{0, 2.3f, 0}));
    }
    // The rose has a label every 30 degrees, hence the steps of three.
    EXPECT_EQ(rose, (std::vector<std::string>{"0", "3", "6", "9", "12", "15", "18", "21", "24",
                                              "27", "30", "33"}));
}

TEST(NdPools, MissingDeclaredObjectIsNamed)
{
    scene::Scene scene;
    Node& rose = scene.root().addChild(nd::RoseRootName);
    Node& arc = scene.root().addChild(nd::ArcRootName);
    // The arc root exists but is left without its objects. The exception has to name ARCarc, the
    // parent of the arc range marks, so that the message leads to the object that is absent.
    nd::buildRoseObjects(rose, nd::serverSceneVariant());
    try {
        nd::buildNdPools(rose, arc);
        FAIL() << "built without the arc";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("ARCarc"), std::string::npos) << e.what();
    }
}

// The ND block's turns, with the angles it would give for a target, a
// station, a course or a wind 90 degrees to the right: each lands on the
// right of the screen.
TEST(NdScene, TurnsReadRightOnScreen)
{
    Branch b;
    // Measures a node relative to the object's own origin, so the object's place on the display
    // drops out and its direction is left.
    auto tip = [&b](const char* name, std::size_t node, const Node& root) {
        const auto& l = *root.find<scene::Lines>(name);
        const ScreenXY centre = onScreen(l, {0, 0, 0}, root);
        const ScreenXY at = onScreen(l, l.nodes[node], root);
        return ScreenXY{at.right - centre.right, at.up - centre.up};
    };
    struct Case
    {
        const char* name;
        Node& root;
        std::size_t node; // the node that shows the direction
        bool pitch;
        float angle;
    };
    // The sign depends on the quantity: trackND takes minus the drift, so a drift of -90 gives
    // +90, while hdgselrose takes -90 for a heading of 90. Some objects turn by pitch and others
    // by roll, according to their own frame, and both must end on the right.
    const Case cases[] = {
        {"hdgselrose", b.rose, 1, true, -90},   // -selected heading 90
        {"HDGselARC", b.arc, 1, true, -90},     // heading 0 - selected heading 90
        {"trackND", b.rose, 0, true, 90},       // -drift, drift -90
        {"TrackNDarc", b.arc, 0, true, 90},     // the same on the arc
        {"windarrowND", b.rose, 0, true, 90},   // wind from 90, heading 0: the tail
        {"pointerNAV1", b.rose, 1, false, -90}, // heading 0 - bearing 90
        {"PointerNAV2", b.rose, 2, false, -90}, {"ARCpointerNAV1", b.arc, 1, false, -90},
        {"NAV1OBSline", b.rose, 1, false, -90}, // -course 90
        {"AvionPlan", b.rose, 0, true, -90},    // -true heading 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& n = *c.root.find(c.name);
        const ScreenXY before = tip(c.name, c.node, c.root);
        // If the object did not point straight up first, landing on the right would prove nothing
        // about the direction of the turn.
        EXPECT_GT(before.up, 0.1) << "drawn upward";
        EXPECT_NEAR(before.right, 0, 1e-6);
        if (c.pitch)
            n.setPitchAngle(c.angle);
        else
            n.setRollAngle(c.angle);
        const ScreenXY after = tip(c.name, c.node, c.root);
        EXPECT_GT(after.right, 0.1);
        EXPECT_NEAR(after.up, 0, 1e-5);
    }

    // Heading 90: the rose turns so that its "9" label stands at the top.
    b.rose.find(nd::RoseName)->setRollAngle(90);
    // The frame of label 3 is rolled by -90, so the rose's +90 cancels it and leaves the label at
    // its own radius of 2.3, straight up.
    const ScreenXY nine = onScreen(*b.pools.RoseHeadingLabels[3], {}, b.rose);
    EXPECT_NEAR(nine.right, 0, 1e-5);
    EXPECT_NEAR(nine.up, 2.3, 1e-5);
    // Label "3" sits 30 degrees clockwise of "0" on an unturned arc.
    const ScreenXY three = onScreen(*b.pools.ArcHeadingLabels[3], {}, b.arc);
    // The sine of 30 degrees is 0.5, so the label is 4.3 * 0.5 = 2.15 to the right.
    EXPECT_NEAR(three.right, 4.3 * 0.5, 1e-5);
}

TEST(NdScene, ProgramsDifferOnlyWhereTheyShould)
{
    struct Case
    {
        nd::SceneVariant variant;
        scene::Vec3f rootAt;
        const char* frequency;
        const char* station;
        Rgba terrain;
    };
    // The server's roots stand 100 units along z from the client's. The server colours the terrain
    // plane, while the client's keeps the emission of a default material.
    const Case cases[] = {
        {nd::serverSceneVariant(),
         {-5, 0, -100},
         "116.900",
         "12",
         {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
        {nd::clientSceneVariant(), {-5, 0, 0}, "", "123", scene::Material{}.emission},
    };
    for (const Case& c : cases) {
        Branch b(c.variant);
        EXPECT_EQ(b.rose.position, c.rootAt);
        EXPECT_EQ(b.arc.position, c.rootAt);
        EXPECT_EQ(b.rose.find<scene::Text>("NAVfreqtxt")->text, c.frequency);
        EXPECT_EQ(b.rose.find<scene::Text>("NAVNAVtext")->text, c.station);
        const auto& terrain = *b.rose.find<scene::Plane>(nd::TerrainPlaneName);
        EXPECT_EQ(terrain.material.emission, c.terrain);
        EXPECT_FALSE(terrain.visible) << "drawn only once a picture is handed over";
        EXPECT_EQ(terrain.width, 4);
        EXPECT_EQ(terrain.parent()->name(), nd::TerrainGroupName);

        // The camera stands 10 units along x from the root and looks at the root's origin. It
        // moves with the branch, so both programs get the same view at about 90.7 pixels per unit.
        const scene::Camera camera = nd::ndCamera(b.rose);
        EXPECT_NEAR(camera.pixelsPerUnit(), 90.7, 0.05);
        EXPECT_EQ(camera.position, (scene::Vec3f{c.rootAt.x + 10, c.rootAt.y, c.rootAt.z}));
        EXPECT_EQ(camera.targetPoint().toFloat(), c.rootAt);
    }
}

} // namespace
