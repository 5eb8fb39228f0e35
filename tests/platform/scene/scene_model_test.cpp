/*
 * Checks the scene tree by its numbers, without drawing a picture: where positions, scales and
 * angles put a point, how visibility passes down, how names and handles follow nodes through
 * renaming and deletion, and how the camera's distance sets its scale. Placement cases run through
 * a rig that maps a local point to world space, projects it with a View and turns the pixel back
 * into scene units. The later tests cover the changed flag, which takeChanged() reads and clears
 * in one call, so the order of writes and reads matters there.
 */
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"
#include "platform/text/numbers.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace scene;

namespace {

// The ND arrangement: root at (-5, 0, 0), camera at (5, 0, 0) looking at it,
// so the picture lies in the Y-Z plane with +Z to the viewer's left.
struct NdRig
{
    // The scene has to be declared before root, because members are initialised in declaration
    // order and root is a reference to a node made inside the scene.
    Scene scene;
    Node& root = scene.root().addChild<Node>("GLDummyCube2");
    Camera camera;

    NdRig()
    {
        // Camera and root are 10 units apart along X, so X is the line of sight and moving a node
        // along it does not shift it sideways or up in the picture.
        root.position = {-5, 0, 0};
        camera.position = {5, 0, 0};
        camera.target = &root;
        camera.focalLength = 80;
        camera.sceneScale = 1.5f;
    }
    // Where a local point of `node` lands, in scene units right of and above the
    // centre of the picture.
    std::pair<double, double> onScreen(const Node& node, Vec3f local) const
    {
        const View view(camera, 525, 525);
        const ScreenPoint p = view.project(node.worldTransform().map(local));
        // Pixel y grows downward, so the height is the centre minus p.y. Dividing by the pixels
        // per unit takes the camera's scale out again, which lets the table below state plain
        // scene units.
        return {(p.x - 262.5) / view.pixelsPerUnit(), (262.5 - p.y) / view.pixelsPerUnit()};
    }
};

constexpr double kSin30 = 0.5;
// Only const, not constexpr, since the standard library does not promise std::sqrt as a constant
// expression.
const double kCos30 = std::sqrt(3.0) / 2;

} // namespace

TEST(SceneTransform, PlacesPointsOnScreenAsTheDisplaysExpect)
{
    struct Case
    {
        const char* what;
        std::function<Node&(Node& root)> build; // returns the node the point is in
        Vec3f point;
        // Expected place in scene units; a negative right means left of the centre and a negative
        // up means below it.
        double right, up;
    };
    const Case cases[] = {
        {"default root: +Y up", [](Node& r) -> Node& { return r; }, {0, 1, 0}, 0, 1},
        {"default root: +Z to the left", [](Node& r) -> Node& { return r; }, {0, 0, 1}, -1, 0},
        {"rotate clockwise once",
         [](Node& r) -> Node& {
             r.setPitchAngle(r.pitchAngle() + 90);
             return r;
         },
         {0, 1, 0},
         1,
         0},
        {"rotate clockwise twice",
         [](Node& r) -> Node& {
             // Each step reads the angle back before adding to it, so this also needs the getter
             // to return what was set: 0, 90, 180, which puts the +Y point straight down.
             r.setPitchAngle(r.pitchAngle() + 90);
             r.setPitchAngle(r.pitchAngle() + 90);
             return r;
         },
         {0, 1, 0},
         0,
         -1},
        {"four clockwise quarter turns come back",
         [](Node& r) -> Node& {
             for (int i = 0; i < 4; ++i)
                 r.setPitchAngle(r.pitchAngle() + 90);
             return r;
         },
         {0, 1, 0},
         0,
         1},
        {"rotate counter-clockwise",
         [](Node& r) -> Node& {
             r.setPitchAngle(r.pitchAngle() - 90);
             return r;
         },
         {0, 1, 0},
         -1,
         0},
        {"setting the same pitch again turns nothing more",
         [](Node& r) -> Node& {
             // The setter takes an absolute angle. If it turned the node by its argument instead,
             // the second call would bring the point to (0, -1) and not leave it at (1, 0).
             r.setPitchAngle(90);
             r.setPitchAngle(90);
             return r;
         },
         {0, 1, 0},
         1,
         0},
        {"roll +90 on a camera-facing object turns it counter-clockwise",
         [](Node& r) -> Node& {
             Node& n = r.addChild<Node>();
             // +X points from the root to the camera, so this direction makes the node face the
             // viewer.
             n.setDirection({1, 0, 0});
             n.setRollAngle(90);
             return n;
         },
         {0, 1, 0},
         -1,
         0},
        {"roll +30 on a camera-facing object",
         [](Node& r) -> Node& {
             Node& n = r.addChild<Node>();
             n.setDirection({1, 0, 0});
             // A positive roll leans the node's up to the left: the point one unit up lands at
             // (-sin 30, cos 30), about (-0.5, 0.866).
             n.setRollAngle(30);
             return n;
         },
         {0, 1, 0},
         -kSin30,
         kCos30},
        {"a camera-facing object reads left to right",
         [](Node& r) -> Node& {
             Node& n = r.addChild<Node>();
             n.setDirection({1, 0, 0});
             return n;
         },
         {1, 0, 0},
         1,
         0},
        {"rose tick frame rolled -30 inside a camera-facing rose",
         [](Node& r) -> Node& {
             Node& rose = r.addChild<Disk>("rose");
             rose.setDirection({1, 0, 0});
             Node& frame = rose.addChild<Node>();
             // The direction is given in the rose's own axes, where +Z is the way the rose faces,
             // so the frame stays in the plane of the rose. The roll of -30 then leans it
             // clockwise, and a point 2 up lands at (1, 1.732).
             frame.setDirection({0, 0, 1});
             frame.setRollAngle(-30);
             return frame;
         },
         {0, 2, 0},
         2 * kSin30,
         2 * kCos30},
        {"rose rolled by the heading carries its frames",
         [](Node& r) -> Node& {
             Node& rose = r.addChild<Disk>("rose");
             rose.setDirection({1, 0, 0});
             rose.setRollAngle(30); // heading 030: the 030 tick comes to the top
             Node& frame = rose.addChild<Node>();
             frame.setDirection({0, 0, 1});
             // The rose's +30 and the frame's -30 cancel, so the point 2 units up the frame ends
             // exactly above the centre.
             frame.setRollAngle(-30);
             return frame;
         },
         {0, 2, 0},
         0,
         2},
        {"child placed in a rotated parent",
         [](Node& r) -> Node& {
             r.setPitchAngle(90);
             Node& c = r.addChild<Node>();
             // The parent's quarter turn applies to the child's position too: one unit up in the
             // parent becomes one unit right on screen. The point tested is the child's own
             // origin.
             c.position = {0, 1, 0};
             return c;
         },
         {0, 0, 0},
         1,
         0},
        {"a parent's scale carries to its children",
         [](Node& r) -> Node& {
             // The scale multiplies the child's offset axis by axis: y 1 becomes 2, and z 0.5
             // becomes 1, which is one unit to the left.
             r.scale = {1, 2, 2};
             Node& c = r.addChild<Node>();
             c.position = {0, 1, 0.5f};
             return c;
         },
         {0, 0, 0},
         -1,
         2},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, because the builders turn, scale and add to the root and
        // would otherwise affect the next case.
        NdRig rig;
        const Node& node = c.build(rig.root);
        const auto [right, up] = rig.onScreen(node, c.point);
        EXPECT_NEAR(right, c.right, 1e-5) << c.what;
        EXPECT_NEAR(up, c.up, 1e-5) << c.what;
    }
}

TEST(SceneTransform, AnglesReadBackAsSetAndBadValuesLeaveTheOrientation)
{
    Scene scene;
    Node& n = scene.root().addChild<Node>();
    // Multiples of 90 up to 360 are exact in a float, so the sum can be compared for equality.
    for (int i = 0; i < 4; ++i)
        n.setPitchAngle(n.pitchAngle() + 90);
    EXPECT_EQ(n.pitchAngle(), 360.0f); // the saved rotation is not folded
    n.setRollAngle(-45);
    EXPECT_EQ(n.rollAngle(), -45.0f);

    // Copies taken before the bad writes, to compare with afterwards.
    const Vec3f dir = n.direction();
    const Vec3f up = n.up();
    // Neither NaN nor infinity is an angle and a zero vector points nowhere, so each of these
    // calls must leave direction, up and both angles as they were. A stored NaN would fail the
    // comparisons as well, since it equals nothing.
    n.setPitchAngle(std::numeric_limits<float>::quiet_NaN());
    n.setRollAngle(std::numeric_limits<float>::infinity());
    n.setDirection({0, 0, 0});
    n.setUp(dir); // along the direction: no up can be made of it
    EXPECT_EQ(n.direction(), dir);
    EXPECT_EQ(n.up(), up);
    EXPECT_EQ(n.pitchAngle(), 360.0f);
    EXPECT_EQ(n.rollAngle(), -45.0f);
}

TEST(SceneTransform, DirectionTurnedOntoTheOldUpKeepsAnUpright)
{
    Scene scene;
    Node& n = scene.root().addChild<Node>();
    // The length of 3 also shows that the direction is normalised. The old up is now parallel to
    // it and cannot stay, so the node has to find another.
    n.setDirection({0, 3, 0}); // along the default up (0, 1, 0)
    const Vec3d d(n.direction());
    const Vec3d u(n.up());
    // Only the properties of a valid frame are checked, unit lengths and a right angle; which
    // perpendicular becomes the new up is left open.
    EXPECT_NEAR(length(d), 1, 1e-6);
    EXPECT_NEAR(length(u), 1, 1e-6);
    EXPECT_NEAR(dot(d, u), 0, 1e-6);
    EXPECT_NEAR(d.y, 1, 1e-6);
}

TEST(SceneNode, VisibilityIsInheritedWithoutChangingTheChildsOwnFlag)
{
    Scene scene;
    Node& parent = scene.root().addChild<Node>("DummyMCDU");
    Text& label = parent.addChild<Text>("DATA6R");
    // visible is the node's own flag, while shown() also takes its ancestors into account. Hiding
    // the parent therefore changes what the label's shown() returns but not its visible.
    parent.visible = false;
    EXPECT_TRUE(label.visible);
    EXPECT_FALSE(label.shown());
    parent.visible = true;
    EXPECT_TRUE(label.shown());
    label.visible = false;
    EXPECT_FALSE(label.shown());
    EXPECT_TRUE(parent.shown());
}

TEST(SceneNode, PositionsAndColoursAreThe32BitValuesTheFrameReadsBack)
{
    Scene scene;
    Plane& symbol = scene.root().addChild<Plane>("TA");
    symbol.position.y = 0.1f;
    symbol.material.emission = {1, 0.498f, 0, 1};
    // Widened exactly as stored, not re-rounded to the decimal that was meant.
    EXPECT_EQ(text::formatFloat(static_cast<long double>(symbol.position.y)), "0.100000001490116");
    // The literal needs its f: 0.498 as a double is a different number from the float that was
    // stored.
    EXPECT_EQ(symbol.material.emission->g, 0.498f);

    Plane& copy = scene.root().addChild<Plane>();
    copy.material = symbol.material; // the colour the reference has at that moment
    // The material was copied by value, so a later write to the source must not reach the copy.
    symbol.material.emission = {1, 0, 0, 1};
    EXPECT_EQ(copy.material.emission, (Rgba{1, 0.498f, 0, 1}));
}

TEST(SceneIndex, FindsByNameAndKindAndForgetsDeletedNodes)
{
    Scene scene;
    Node& nd = scene.root().addChild<Node>("GLDummyCube2");
    Node& points = nd.addChild<Node>("dummyNDpoints");
    Text& first = points.addChild<Text>("label");
    points.addChild<Text>("label");
    points.addChild<Lines>(); // unnamed: never found
    Node& mcdu = scene.root().addChild<Node>("DummyMCDU");
    Text& mcduLabel = mcdu.addChild<Text>("mcduLabel");

    EXPECT_EQ(scene.find("label"), &first); // the earliest of a repeated name
    EXPECT_EQ(scene.find<Text>("label"), &first);
    EXPECT_EQ(scene.find<Lines>("label"), nullptr); // wrong kind
    EXPECT_EQ(scene.find(""), nullptr);
    EXPECT_EQ(scene.named("label").size(), 2u);
    EXPECT_EQ(nd.find<Text>("mcduLabel"), nullptr); // only within the subtree
    EXPECT_EQ(mcdu.find<Text>("mcduLabel"), &mcduLabel);

    // Renaming has to update the lookup at once: the old name stops finding the node and the new
    // one finds it, with the node itself staying in place.
    mcduLabel.setName("DATA1L");
    EXPECT_EQ(scene.find("mcduLabel"), nullptr);
    EXPECT_EQ(scene.find<Text>("DATA1L"), &mcduLabel);

    // This destroys both labels and the unnamed lines, so the reference first must not be used
    // from here on. The points node itself survives until deleteChild below.
    points.deleteChildren();
    EXPECT_EQ(points.childCount(), 0u);
    EXPECT_EQ(scene.find("label"), nullptr);
    EXPECT_TRUE(scene.named("label").empty());
    EXPECT_TRUE(nd.deleteChild(points));
    EXPECT_EQ(scene.find("dummyNDpoints"), nullptr);
    EXPECT_EQ(nd.childCount(), 0u);
}

TEST(SceneIndex, HandlesReadNullOnceTheirNodeIsDeleted)
{
    Scene scene;
    Node& points = scene.root().addChild<Node>("dummyNDpoints");
    Lines& symbol = points.addChild<Lines>();
    Text& label = symbol.addChild<Text>(); // deleted with its parent
    Node& kept = scene.root().addChild<Node>();
    Handle<Lines> hSymbol(symbol);
    // A handle may be to a base class and to const; it follows the same node either way.
    Handle<const Node> hLabel(label);
    Handle<Node> hKept(kept);
    Handle<Node> hNone;

    EXPECT_EQ(hSymbol.get(), &symbol);
    EXPECT_FALSE(kept.deleteChild(symbol)); // not its child: nothing happens
    EXPECT_TRUE(hSymbol);

    // After this, symbol and label refer to destroyed nodes, so the handles are compared with
    // nullptr and not with their addresses. Deleting points' children takes the label too, one
    // level further down.
    points.deleteChildren();
    EXPECT_EQ(hSymbol.get(), nullptr);
    EXPECT_EQ(hLabel.get(), nullptr);
    EXPECT_EQ(hKept.get(), &kept);
    EXPECT_FALSE(hNone);
}

TEST(SceneCamera, PixelsPerUnitFollowTheFocalLengthRule)
{
    struct Case
    {
        const char* what;
        Vec3f position;
        float focalLength, sceneScale;
        double pixelsPerUnit;
    };
    // The expected values grow with focalLength * sceneScale / distance: 80 * 1.5 / 10 = 12 gives
    // 90.71, 20 * 5 / 10 = 10 gives 75.59 and 50 * 1 / 10 = 5 gives 37.80.
    const Case cases[] = {
        {"ND: at (5,0,0) on a root at (-5,0,0)", {5, 0, 0}, 80, 1.5f, 90.71},
        {"PFD: distance 10", {10, 0, 0}, 20, 5, 75.59},
        {"MCDU and preview: 50 at 10", {0, 0, 10}, 50, 1, 37.80},
        {"camera on its target", {0, 0, 0}, 50, 1, 0},
    };
    for (const Case& c : cases) {
        Scene scene;
        Node& root = scene.root().addChild<Node>();
        // The x of 5 picks out the ND case, whose root has to move away to make the distance 10.
        // In the other cases the root stays at the origin.
        if (c.position.x == 5) root.position = {-5, 0, 0};
        Camera cam;
        cam.position = c.position;
        cam.target = &root;
        cam.focalLength = c.focalLength;
        cam.sceneScale = c.sceneScale;
        EXPECT_NEAR(cam.pixelsPerUnit(), c.pixelsPerUnit, 0.01) << c.what;
        // With the camera on its target the distance is 0. The scale then reads 0 instead of
        // coming from a division by zero, and the View reports itself as not valid.
        EXPECT_EQ(View(cam, 100, 100).valid(), c.pixelsPerUnit > 0) << c.what;
    }
}

TEST(SceneCamera, AimsAtTheOriginOnceItsTargetIsDeleted)
{
    Scene scene;
    Node& root = scene.root().addChild<Node>();
    root.position = {-5, 0, 0};
    Camera cam;
    cam.position = {5, 0, 0};
    cam.target = &root;
    EXPECT_NEAR(cam.distance(), 10, 1e-9);
    // The target is deleted while the camera still has it. The distance is then measured to the
    // origin, so it drops from 10 to 5.
    scene.root().deleteChildren();
    EXPECT_NEAR(cam.distance(), 5, 1e-9);
}

// The changed flag a display repaints on: each drawn value of a shown node
// raises it once, a write of the same value does not, and a hidden subtree's
// contents count only when it shows again.
TEST(SceneChanged, EachDrawnChangeRaisesTheFlagOnce)
{
    Scene scene;
    Node& group = scene.root().addChild<Node>();
    Text& label = group.addChild<Text>();
    Lines& line = group.addChild<Lines>();
    Disk& arc = group.addChild<Disk>();
    Plane& picture = group.addChild<Plane>();
    EXPECT_TRUE(scene.takeChanged()); // a new scene is painted once
    EXPECT_FALSE(scene.takeChanged());

    // The entries run in order on the same nodes and build on each other: clearing the text needs
    // the character appended before it, editing p[0] needs the point pushed earlier, and the arc
    // must not be used after the last entry deletes it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"place",
         [&] {
             label.position = {0, 1, 0};
         }},
        {"angle", [&] { group.setPitchAngle(90); }},
        {"visibility (a blink)", [&] { label.visible = false; }},
        {"and back", [&] { label.visible = true; }},
        {"text appended", [&] { label.text += "1"; }},
        {"text cleared", [&] { label.text.clear(); }},
        {"text", [&] { label.text = "ALT"; }},
        {"colour",
         [&] {
             label.material.emission = {0, 1, 0, 1};
         }},
        {"line colour",
         [&] {
             line.lineColor = {1, 0, 1, 1};
         }},
        {"line points",
         [&] {
             line.nodes.push_back({1, 2, 3});
         }},
        {"one coordinate in place", [&] { label.position.x += 0.5f; }},
        {"one point of a line", [&] { line.nodes.edit([](auto& p) { p[0].y = 4; }); }},
        {"text height", [&] { label.textHeight = 2; }},
        {"plane size", [&] { picture.width = 3; }},
        {"whole material copied",
         [&] {
             scene::Material m = label.material;
             m.emission = {1, 1, 1, 1};
             label.material = m;
         }},
        {"sweep", [&] { arc.sweepAngle = 90; }},
        {"texture",
         [&] {
             // Two writes before the flag is read count as one change, since it is a flag and not
             // a counter.
             picture.material.texture = std::make_shared<const Image>(4, 4);
             picture.material.textureEnabled = true;
         }},
        {"a new node", [&] { group.addChild<Text>(); }},
        {"a deleted node", [&] { group.deleteChild(arc); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(scene.takeChanged()) << what;
        EXPECT_FALSE(scene.takeChanged()) << what;
    }

    // These repeat the values left by the table: the text last became "ALT" and the group was
    // turned to 90.
    label.text = "ALT"; // the same value again
    group.setPitchAngle(90);
    EXPECT_FALSE(scene.takeChanged());

    // Hiding the group changes the picture, so it raises the flag once. The text written while
    // hidden raises nothing by itself, but it is covered by the change that shows the group again.
    group.visible = false;
    EXPECT_TRUE(scene.takeChanged());
    label.text = "NAV"; // not drawn while hidden
    EXPECT_FALSE(scene.takeChanged());
    group.visible = true;
    EXPECT_TRUE(scene.takeChanged());

    scene.markChanged();
    EXPECT_TRUE(scene.takeChanged());
    EXPECT_FALSE(scene.takeChanged());
}

// A text that differs in any one byte, at any length, is a change however
// it is written (a string, a view, a literal); the same text is not.
TEST(SceneChanged, ATextChangedInAnyByteRaisesTheFlag)
{
    Scene scene;
    Text& label = scene.root().addChild<Text>();
    // Covers lengths 0 to 20, the whole string. At length 0 the inner loop does not run and only
    // the repeated writes of an empty text are checked.
    for (std::size_t n = 0; n <= 20; ++n) {
        const std::string text = std::string("ALT CSTR 1013 HPA FL").substr(0, n);
        label.text = text;
        // Clears the flag whether or not the write above raised it, so that the three rewrites are
        // judged alone.
        scene.takeChanged();
        label.text = std::string(text);
        label.text = std::string_view(text);
        label.text = text.c_str();
        EXPECT_FALSE(scene.takeChanged()) << '"' << text << '"';
        for (std::size_t i = 0; i < n; ++i) {
            std::string other = text;
            // No '*' occurs in the string, so the replacement differs at whichever position it is
            // made.
            other[i] = '*';
            label.text = std::string_view(other);
            EXPECT_TRUE(scene.takeChanged()) << '"' << other << '"';
            label.text = text;
            EXPECT_TRUE(scene.takeChanged()) << '"' << text << '"';
        }
    }
}

#ifndef NDEBUG
// The debug cross-check: a drawn value changed behind the flag's back stops
// the program, naming the node, instead of leaving a stale picture.
TEST(SceneChangedDeathTest, AChangeThatRaisedNoFlagAborts)
{
    Scene scene;
    Node& group = scene.root().addChild<Node>("PFD");
    Text& label = group.addChild<Text>("QNH");
    // Takes the flag first, so that the picture counts as up to date before the hidden change.
    scene.takeChanged();
    // Writes through the const reference and so goes round the assignment that would raise the
    // flag.
    const_cast<std::string&>(label.text.get()) = "1013";
    // The call runs in a separate process, so its abort does not end the test run. The pattern is
    // matched against the error output and expects the node's path, built from the names below the
    // root.
    EXPECT_DEATH(scene.takeChanged(), "node /PFD/QNH .*without raising");
}
#endif
