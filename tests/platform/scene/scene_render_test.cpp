/*
 * Draws small scenes into images and checks them pixel by pixel: placement, depth order, textures,
 * transparency, anti-aliasing and odd input. Most tests build an Nd rig, add objects facing its
 * camera and probe the image at positions computed from the rig's pixels per unit. Drawing goes
 * either through a fresh Renderer for each image or, where reuse and partial redrawing are tested,
 * through one Renderer kept across changes whose counters tell which path it took. A QApplication
 * is set up before the first test runs.
 */
#include "platform/scene/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_viewer.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace scene;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kMagenta(255, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

class SceneRender : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv for as long as it lives, so these are
        // static like the application itself.
        static int argc = 1;
        static char name[] = "scene_render_tests";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }

    static QColor at(const QImage& image, double x, double y)
    {
        // Takes the pixel that contains the point: 262.5 falls in pixel 262.
        return image.pixelColor(int(std::floor(x)), int(std::floor(y)));
    }
    // Whether any pixel of `colour` lies in the box [x0, x1) x [y0, y1).
    static bool anyIn(const QImage& image, QColor colour, double x0, double y0, double x1,
                      double y1)
    {
        // The box is cut to the image, so callers may pass one that reaches past its edges.
        for (int y = std::max(0, int(y0)); y < std::min(image.height(), int(y1)); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(image.width(), int(x1)); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    }
    static int count(const QImage& image, QColor colour)
    {
        return anyCount(image, colour, 0, 0, image.width(), image.height());
    }
    // Unlike anyIn, this does not cut the box to the image, so callers must pass one that lies
    // inside it.
    static int anyCount(const QImage& image, QColor colour, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }

    static QImage render(const Node& subtree, const Camera& camera, QSize size, bool aa = false)
    {
        // A new Renderer each time has no earlier picture to reuse, so every call draws from
        // scratch. The background is opaque black, which is why the tests compare empty places
        // with kBlack.
        Renderer renderer;
        const Node* roots[] = {&subtree};
        return renderer.renderImage(roots, camera, size, {aa, {0, 0, 0, 1}});
    }
};

// The ND rig: 90.7 px per unit, centre of the 525 x 525 picture at 262.5,
// screen right = -Z, up = +Y.
struct Nd
{
    // Declared first because root refers to a node inside it.
    Scene scene;
    Node& root = scene.root().addChild<Node>("GLDummyCube2");
    Camera camera;
    double ppu = 0;
    Nd()
    {
        root.position = {-5, 0, 0};
        camera.position = {5, 0, 0};
        camera.target = &root;
        camera.focalLength = 80;
        camera.sceneScale = 1.5f;
        // Read last, since it depends on the target, the distance and both lens values set above.
        // It is not updated if a test changes the camera later.
        ppu = camera.pixelsPerUnit();
    }
    // The inverse of the projection for this rig: one unit right is 262.5 + 90.7, about pixel 353,
    // and one unit up is about row 172.
    double px(double right) const { return 262.5 + right * ppu; }
    double py(double up) const { return 262.5 - up * ppu; }
    // Adds a node under the root, turned to the camera. In its position x is the offset towards
    // the camera, y is up and z is to the left, so one unit right is z = -1.
    template <class T> T& facing(Vec3f at)
    {
        T& n = root.addChild<T>();
        n.setDirection({1, 0, 0});
        n.position = at;
        return n;
    }
};

} // namespace

TEST_F(SceneRender, NdCameraPutsLineSectorPolygonAndTextWhereTheRuleSays)
{
    Nd nd;
    // Stops the test here on failure, because the probes below are all computed from this scale.
    ASSERT_NEAR(nd.ppu, 90.71, 0.01);

    // A green line one unit up, from one unit left to one unit right.
    Lines& line = nd.root.addChild<Lines>();
    // +Z is to the left, so the line runs from left to right.
    line.nodes = {{0, 1, 1}, {0, 1, -1}};
    line.lineColor = {0, 1, 0, 1};
    line.lineWidth = 3;

    // A magenta quarter disk: radius 0.5, from straight up clockwise to the right,
    // centred one unit left and one down.
    Disk& sector = nd.facing<Disk>({0, -1, 1});
    sector.outerRadius = 0.5f;
    sector.startAngle = 0;
    sector.sweepAngle = 90;
    sector.material.emission = {1, 0, 1, 1};

    // A cyan triangle pointing up, one unit right and one down.
    Polygon& tri = nd.facing<Polygon>({0, -1, -1});
    // The polygon faces the camera, so its own x runs to the right and y up, unlike the line
    // above, whose points are in the root's axes.
    tri.nodes = {{0, 0.4f, 0}, {0.4f, -0.3f, 0}, {-0.4f, -0.3f, 0}};
    tri.material.emission = {0, 1, 1, 1};

    // A white "H", em 0.8, centred both ways one unit right and one up.
    Text& h = nd.facing<Text>({0, 1.5f, -1});
    h.text = "H";
    h.textHeight = 0.8f;
    h.hAlign = HAlign::Center;
    h.vAlign = VAlign::Center;
    h.material.emission = {1, 1, 1, 1};

    const QImage img = render(nd.scene.root(), nd.camera, {525, 525});

    EXPECT_EQ(at(img, nd.px(0), nd.py(1)), kGreen);
    EXPECT_EQ(at(img, nd.px(-0.9), nd.py(1)), kGreen);
    EXPECT_EQ(at(img, nd.px(0), nd.py(1) + 4), kBlack);
    EXPECT_EQ(at(img, nd.px(1.1), nd.py(1)), kBlack); // the line ends at one unit

    // The radius of 0.5 is about 45 px. Probes 20 px across and 20 px up or down lie about 28 px
    // from the centre, so there the sweep alone decides; the probe at 0.6 units, 54 px out, tests
    // the radius.
    const double sx = nd.px(-1), sy = nd.py(-1);
    EXPECT_EQ(at(img, sx + 20, sy - 20), kMagenta);        // up-right quadrant
    EXPECT_EQ(at(img, sx - 20, sy - 20), kBlack);          // up-left: outside the sweep
    EXPECT_EQ(at(img, sx + 20, sy + 20), kBlack);          // down-right: outside the sweep
    EXPECT_EQ(at(img, sx + 0.6 * nd.ppu, sy - 2), kBlack); // beyond the radius

    const double tx = nd.px(1), ty = nd.py(-1);
    EXPECT_EQ(at(img, tx, ty), kCyan);
    EXPECT_EQ(at(img, tx, ty - 0.35 * nd.ppu), kCyan); // near the apex
    // As high as 0.3 the triangle is only about 0.06 units wide to each side, so a point 0.3 to
    // the left is well outside.
    EXPECT_EQ(at(img, tx - 0.3 * nd.ppu, ty - 0.3 * nd.ppu), kBlack);

    // The glyph stays within its em box around (1, 1.5) and covers its middle bar.
    const double hx = nd.px(1), hy = nd.py(1.5);
    EXPECT_TRUE(anyIn(img, kWhite, hx - 0.3 * nd.ppu, hy - 3, hx + 0.3 * nd.ppu, hy + 3));
    // Equal counts for the whole image and for the box mean that no white pixel lies outside it.
    // This works because the other three objects have other colours.
    EXPECT_EQ(count(img, kWhite),
              anyCount(img, kWhite, int(hx - 0.4 * nd.ppu), int(hy - 0.4 * nd.ppu),
                       int(hx + 0.4 * nd.ppu), int(hy + 0.4 * nd.ppu)));
}

TEST_F(SceneRender, McduCameraAt37point8PixelsPerUnitFramesTheScreenBox)
{
    // Server MCDU: the screen faces a camera on +X, Y up, Z decreasing to the right.
    Scene scene;
    Node& mcdu = scene.root().addChild<Node>("DummyMCDU");
    Camera camera;
    camera.position = {10, 0, 0};
    camera.target = &mcdu;
    // Focal length and scale are left at their defaults. At distance 10 these must give 37.8
    // pixels per unit.
    ASSERT_NEAR(camera.pixelsPerUnit(), 37.8, 0.01);

    // An amber box with its left edge at Z 5.8 and top at Y 3.17.
    Lines& box = mcdu.addChild<Lines>();
    // The last point repeats the first, which closes the outline.
    box.nodes = {
        {0, 3.17f, 5.8f}, {0, 3.17f, 4.8f}, {0, 2.67f, 4.8f}, {0, 2.67f, 5.8f}, {0, 3.17f, 5.8f}};
    box.lineColor = {1, 0.5f, 0, 1};
    box.lineWidth = 2;

    // A left-aligned baseline text starting at the screen centre.
    Text& text = mcdu.addChild<Text>();
    text.setDirection({1, 0, 0});
    text.text = "ABC";
    text.scale = {0.5f, 0.5f, 0.5f};
    text.material.emission = {1, 1, 1, 1};

    const QImage img = render(scene.root(), camera, {483, 362});
    const double ppu = camera.pixelsPerUnit();
    // The emission's 0.5 is 127.5 of 255 and comes out as 128.
    const QColor amber(255, 128, 0);
    // The picture's centre is (241.5, 181), half of 483 x 362. The left edge is 5.8 * 37.8, about
    // 219 px, to the left of it, which gives 22.3.
    const double left = 241.5 - 5.8 * ppu, top = 181 - 3.17 * ppu;
    EXPECT_NEAR(left, 22.3, 0.1);
    EXPECT_EQ(at(img, left, top + 10), amber);
    EXPECT_EQ(at(img, left + ppu, top + 10), amber);
    EXPECT_EQ(at(img, left + 10, top), amber);
    // The box is a line and not a filled shape, so its inside stays black.
    EXPECT_EQ(at(img, left + 10, top + 10), kBlack);

    // Glyphs lie right of the origin and above the baseline (descender-free text).
    EXPECT_GT(count(img, kWhite), 0);
    // The text starts at column 241.5 and its baseline is at row 181. The empty areas begin a
    // little beyond these, at column 239 and to its left and at row 182 and below.
    EXPECT_EQ(anyCount(img, kWhite, 0, 0, 240, 362), 0);
    EXPECT_EQ(anyCount(img, kWhite, 0, 182, 483, 362), 0);
    EXPECT_TRUE(anyIn(img, kWhite, 241, 181 - 0.4 * ppu, 241 + 0.3 * ppu, 181));
}

TEST_F(SceneRender, NearerObjectsCoverFartherOnesAndTiesKeepTreeOrder)
{
    Nd nd;
    auto square = [&](float x, Rgba colour, float size) -> Plane& {
        Plane& p = nd.facing<Plane>({x, 0, 0});
        p.width = p.height = size;
        p.material.emission = colour;
        return p;
    };
    // Made near first: depth, not creation order, decides.
    square(0.5f, {1, 0, 0, 1}, 0.5f);
    square(0, {0, 1, 0, 1}, 1);
    // At equal depth the later one is drawn over the earlier.
    Plane& left = square(0.2f, {0, 0, 1, 1}, 0.2f);
    left.position.z = 1;
    Plane& over = square(0.2f, {1, 1, 1, 1}, 0.1f);
    over.position.z = 1;
    // Depth is measured on the line of sight of the camera, whatever the parent.
    Node& group = nd.root.addChild<Node>();
    // The depth comes from the group, as the nested plane's own x is 0. Were the parent's 0.3 left
    // out, the plane would only tie with the green square at 0 and not lie clearly in front.
    group.position = {0.3f, 0, 0};
    Plane& nested = group.addChild<Plane>();
    nested.setDirection({1, 0, 0});
    nested.position = {0, -0.5f, 0};
    nested.width = nested.height = 0.2f;
    nested.material.emission = {0, 1, 1, 1};

    const QImage img = render(nd.scene.root(), nd.camera, {525, 525});
    EXPECT_EQ(at(img, 262.5, 262.5), kRed);
    // 0.4 is beyond the red square's half width of 0.25 but within the green one's 0.5.
    EXPECT_EQ(at(img, nd.px(0.4), 262.5), kGreen);
    EXPECT_EQ(at(img, nd.px(-1), 262.5), kWhite);
    // 0.08 from the centre lies between the white square's half width of 0.05 and the blue one's
    // 0.1.
    EXPECT_EQ(at(img, nd.px(-1.08), 262.5), QColor(0, 0, 255));
    EXPECT_EQ(at(img, 262.5, nd.py(-0.5)), kCyan);
}

TEST_F(SceneRender, TexturesAndAlphaAreDrawnAsTheMaterialSays)
{
    Nd nd;
    // Four different colours, so that a picture drawn mirrored or upside down would show. Row 0 is
    // the top row.
    auto image = std::make_shared<Image>(2, 2);
    image->setPixel(0, 0, Image::opaque(255, 0, 0)); // top left
    image->setPixel(1, 0, Image::opaque(0, 255, 0)); // top right
    image->setPixel(0, 1, Image::opaque(0, 0, 255)); // bottom left
    image->setPixel(1, 1, Image::opaque(255, 255, 255));
    Plane& terrain = nd.facing<Plane>({0, 0, 0});
    // At 2 units wide each image pixel fills one unit square, and the probes at 0.5 are in the
    // middle of these squares, far from the borders between them.
    terrain.width = terrain.height = 2;
    terrain.material.emission = {165 / 255.f, 42 / 255.f, 42 / 255.f, 1};
    terrain.material.texture = image;

    // A fully transparent black text over it shows nothing.
    Text& hidden = nd.facing<Text>({0.1f, 0, 0});
    hidden.text = "XXXX";
    hidden.material.emission = {0, 0, 0, 0};

    QImage img = render(nd.scene.root(), nd.camera, {525, 525});
    EXPECT_EQ(at(img, 262.5, 262.5), QColor(165, 42, 42)); // texture not yet enabled

    // With the texture enabled its colours come out unmixed; the brown emission must not tint
    // them.
    terrain.material.textureEnabled = true;
    img = render(nd.scene.root(), nd.camera, {525, 525});
    EXPECT_EQ(at(img, nd.px(-0.5), nd.py(0.5)), kRed);
    EXPECT_EQ(at(img, nd.px(0.5), nd.py(0.5)), kGreen);
    EXPECT_EQ(at(img, nd.px(-0.5), nd.py(-0.5)), QColor(0, 0, 255));
    EXPECT_EQ(at(img, nd.px(0.5), nd.py(-0.5)), kWhite);
}

TEST_F(SceneRender, HiddenBranchesAndBadValuesDrawNothingAndDoNotFail)
{
    Nd nd;
    Node& branch = nd.root.addChild<Node>();
    // The plane's own flag stays visible; it is the hidden branch that keeps it out of the
    // picture.
    Plane& p = branch.addChild<Plane>();
    p.setDirection({1, 0, 0});
    p.material.emission = {1, 1, 1, 1};
    branch.visible = false;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Lines& far = nd.root.addChild<Lines>();
    // Far beyond what an integer pixel coordinate can hold, so the drawing has to cope with an end
    // point that cannot be reached.
    far.nodes = {{0, 0, 0}, {0, 1e30f, -1e30f}};
    far.lineColor = {nan, 2, -1, 1};
    Lines& broken = nd.root.addChild<Lines>();
    broken.nodes = {{0, 0, 0}, {0, nan, 0}};
    Disk& disk = nd.facing<Disk>({0, 0, 0});
    disk.outerRadius = inf;
    Text& text = nd.facing<Text>({0, 0, 0});
    // These two bytes are not valid UTF-8: the first can only continue a character and the second
    // never occurs.
    text.text = "\xB0\xFF";
    text.textHeight = nan;
    Plane& edgeOn = nd.root.addChild<Plane>(); // default direction: seen edge-on
    edgeOn.material.emission = {1, 1, 1, 1};
    Node& lost = nd.root.addChild<Node>();
    // The NaN reaches the plane through its parent's transform, while the plane's own values are
    // good.
    lost.position = {nan, 0, 0};
    lost.addChild<Plane>().material.emission = {1, 1, 1, 1};

    const QImage img = render(nd.scene.root(), nd.camera, {525, 525}, true);
    // The plane in the hidden branch, the edge-on plane and the one under the NaN position are
    // white, so any of them being drawn would show here.
    EXPECT_EQ(count(img, kWhite), 0);

    // The copy of the camera sits exactly on its target, so the distance is 0 and there is no
    // usable scale. The picture must then be plain background, even with the branch shown again.
    Camera onTarget = nd.camera;
    onTarget.position = {-5, 0, 0};
    branch.visible = true;
    EXPECT_EQ(count(render(nd.scene.root(), onTarget, {64, 64}), kBlack), 64 * 64);
}

TEST_F(SceneRender, ViewerAntiAliasesFromLevelOneAndForgetsDeletedSubtrees)
{
    Nd nd;
    Lines& diagonal = nd.root.addChild<Lines>();
    diagonal.nodes = {{0, -2, 2}, {0, 2, -1.3f}};
    diagonal.lineWidth = 2;

    SceneViewer viewer;
    // The viewer is given a handle and not a pointer, so it can notice that the root has been
    // deleted.
    viewer.setSubtrees({Handle<const Node>(nd.root)});
    viewer.setCamera(nd.camera);
    auto shades = [&](int level) {
        viewer.setAntiAliasing(level);
        const QImage img = viewer.renderToImage({525, 525});
        int partial = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Counts the pixels that are neither background nor full line colour, which are
                // the blended edges. Without anti-aliasing there must be none.
                partial += c != kBlack && c != kWhite;
            }
        return std::pair(count(img, kWhite), partial);
    };
    const auto [solid0, partial0] = shades(0);
    EXPECT_GT(solid0, 0);
    EXPECT_EQ(partial0, 0);
    for (int level : {1, 4}) {
        const auto [solid, partial] = shades(level);
        EXPECT_GT(partial, 0) << level;
    }
    // A level above the highest is cut to 4.
    viewer.setAntiAliasing(9);
    EXPECT_EQ(viewer.antiAliasing(), 4);

    // This deletes the rig's root, so neither nd.root nor the line may be used afterwards. The
    // viewer, still set to that subtree, must draw only background.
    nd.scene.root().deleteChildren();
    const QImage img = viewer.renderToImage({100, 100});
    EXPECT_EQ(count(img, kBlack), 100 * 100);
}

TEST_F(SceneRender, AnUnchangedPictureIsReusedAndEveryDrawnValueRedrawsIt)
{
    Nd nd;
    Plane& plane = nd.facing<Plane>({0, 0, 0});
    plane.width = plane.height = 1;
    plane.material.emission = {0, 0, 1, 1};
    Text& text = nd.facing<Text>({0.1f, 1, 0});
    text.text = "88";
    text.textHeight = 0.3f;
    text.material.emission = {1, 1, 1, 1};
    Lines& line = nd.root.addChild<Lines>();
    line.nodes = {{0, -1, 1}, {0, -1, -1}};

    // One Renderer is kept for the whole test, since the last picture and the counters belong to
    // it.
    Renderer renderer;
    const Node* roots[] = {&nd.scene.root()};
    auto draw = [&] { return renderer.renderImage(roots, nd.camera, {525, 525}, {}); };
    QImage before = draw();
    // Nothing changed between the two calls, so the second must give the same image and count as a
    // reuse.
    EXPECT_EQ(draw(), before);
    EXPECT_EQ(renderer.picturesReused(), 1u);

    // Each entry must change at least one pixel as well as cause a redraw. The sub-pixel move
    // shifts the text by only half a pixel, 0.5 / 90.7 units, so comparing rounded positions would
    // miss it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"text", [&] { text.text = "89"; }},
        {"text colour",
         [&] {
             text.material.emission = {1, 1, 0, 1};
         }},
        {"sub-pixel move", [&] { text.position.y += 0.5f / float(nd.ppu); }},
        {"plane colour",
         [&] {
             plane.material.emission = {0, 0, 0.5f, 1};
         }},
        {"line node", [&] { line.nodes.edit([](auto& p) { p[1].y = -0.5f; }); }},
        {"line width", [&] { line.lineWidth = 3; }},
        {"hidden", [&] { plane.visible = false; }},
        {"camera", [&] { nd.camera.sceneScale = 1.4f; }},
    };
    for (const auto& [what, change] : changes) {
        change();
        const QImage after = draw();
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(renderer.picturesReused(), 1u) << what;
        // The changes add up, so each picture is compared with the one just before it and not with
        // the first.
        before = after;
    }
    // The two draws before the loop count here, including the reused one, and each of the eight
    // changes adds one: 10 in all.
    EXPECT_EQ(renderer.picturesDrawn(), 2u + changes.size());
}

// A few changed objects are drawn again in their rectangle only, to the very
// pixels a whole new picture has there: under, over and across other objects.
TEST_F(SceneRender, AFewChangedObjectsAreDrawnAgainAsAWholePictureHasThem)
{
    Nd nd;
    Plane& back = nd.facing<Plane>({0, 0, 0});
    back.width = back.height = 2.5f;
    // Half transparent, and so is the disk in front: drawing a rectangle again over its old pixels
    // without clearing them first would blend these colours twice and differ from a whole picture.
    back.material.emission = {0, 0.5f, 1, 0.5f};
    Text& label = nd.facing<Text>({0.1f, 0.2f, 0});
    label.text = "QNH";
    label.textHeight = 0.3f;
    label.material.emission = {1, 1, 1, 1};
    Disk& disk = nd.facing<Disk>({0.2f, 0.3f, 0.2f});
    disk.outerRadius = 0.2f;
    disk.material.emission = {1, 0, 0, 0.6f};
    Lines& line = nd.root.addChild<Lines>();
    line.nodes = {{0, -1, 1}, {0, 1, -1}};
    line.lineWidth = 2;

    Renderer renderer;
    const Node* roots[] = {&nd.scene.root()};
    auto draw = [&] { return renderer.renderImage(roots, nd.camera, {525, 525}, {}); };
    // The reference picture: a new Renderer has nothing to patch or reuse.
    auto whole = [&] { return Renderer().renderImage(roots, nd.camera, {525, 525}, {}); };
    // Gives the kept Renderer a first picture, which the changes below can then patch.
    draw();

    struct Change
    {
        const char* what;
        std::function<void()> change;
        // Whether the Renderer should redraw only a part; otherwise it is expected to draw the
        // whole picture again.
        bool patched;
    };
    const Change changes[] = {
        {"label colour",
         [&] {
             label.material.emission = {1, 1, 0, 1};
         },
         true},
        {"label blinked off",
         [&] {
             // Blinking through a transparent colour keeps the label among the drawn objects, so
             // the picture can be patched. Hiding it with visible, further down, takes it out and
             // needs a whole picture, as a camera change does.
             label.material.emission = {0, 0, 0, 0};
         },
         true},
        {"longer text",
         [&] {
             // The new text is wider than the old, so the redrawn rectangle has to cover the new
             // extent as well.
             label.text = "QNH 1013";
             label.material.emission = {1, 1, 1, 1};
         },
         true},
        {"label moved", [&] { label.position.y += 0.3f; }, true},
        {"disk over the label",
         [&] {
             disk.material.emission = {0, 1, 0, 0.6f};
         },
         true},
        {"line across", [&] { line.nodes.edit([](auto& p) { p[1].z = -0.5f; }); }, true},
        {"plane under all",
         [&] {
             back.material.emission = {0.5f, 0.5f, 0, 0.5f};
         },
         true},
        {"label hidden", [&] { label.visible = false; }, false},
        {"camera", [&] { nd.camera.sceneScale = 1.4f; }, false},
    };
    for (const Change& c : changes) {
        const std::uint64_t before = renderer.picturesPatched();
        c.change();
        EXPECT_EQ(draw(), whole()) << c.what;
        // The counter runs on over the whole loop, so its growth in this step is what tells the
        // path taken.
        EXPECT_EQ(renderer.picturesPatched() - before, c.patched ? 1u : 0u) << c.what;
    }
}

TEST_F(SceneRender, UprightTextLooksAlikeInAnyColourAndPlace)
{
    // The same string twice, a whole number of pixels apart, in two colours:
    // each copy shows the same glyph pixels in its own colour.
    Nd nd;
    // 40 px in scene units, about 0.44. A whole number of pixels keeps both copies at the same
    // place within a pixel, without which their smoothed edges would differ.
    const float step = float(40 / nd.ppu);
    Text& white = nd.facing<Text>({0, 0, 0});
    white.text = "A8";
    white.textHeight = 0.4f;
    white.material.emission = {1, 1, 1, 1};
    Text& green = nd.facing<Text>({0, step, -step});
    green.text = "A8";
    green.textHeight = 0.4f;
    green.material.emission = {0, 1, 0, 1};

    const QImage img = render(nd.scene.root(), nd.camera, {525, 525}, true);
    // The window starts at the text's origin column and 50 rows above its baseline, so its 60 rows
    // hold the glyphs and a little space below.
    const int x0 = 262, y0 = 262 - 50;
    int both = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor w = img.pixelColor(x0 + x, y0 + y);
            const QColor g = img.pixelColor(x0 + 40 + x, y0 - 40 + y);
            // White's red and green's green both show how much of the pixel the glyph covers, so
            // equal values mean the same shape.
            EXPECT_EQ(w.red(), g.green()) << x << "," << y;
            EXPECT_EQ(g.red(), 0);
            both += w.red() == 255;
        }
    // Makes sure the loop compared real glyphs and not two empty areas.
    EXPECT_GT(both, 50);
}

TEST_F(SceneRender, LinesKeepTheirShapeAtFarEndsAndSharpTurns)
{
    Nd nd;
    // From the centre far off to the top right: a thin diagonal, however far.
    Lines& far = nd.root.addChild<Lines>();
    // Equal steps up and to the right give exactly 45 degrees, so the probe 100 px across and 100
    // px up lies on the line and the one 10 px higher lies off it.
    far.nodes = {{0, 0, 0}, {0, 1e30f, -1e30f}};
    far.lineColor = {0, 1, 0, 1};
    // Out and straight back: the mitre at the turn is cut at twice the width.
    Lines& back = nd.root.addChild<Lines>();
    // The second stretch runs back over the first and ends half a unit left of the start. At such
    // a full turn an uncut mitre would have no end.
    back.nodes = {{0, -1, 0}, {0, -1, -1}, {0, -1, 0.5f}};
    back.lineColor = {1, 1, 1, 1};
    back.lineWidth = 3;

    const QImage img = render(nd.scene.root(), nd.camera, {525, 525}, true);
    int green = 0;
    for (int y = 0; y < 525; ++y)
        for (int x = 0; x < 525; ++x)
            green += img.pixelColor(x, y).green() > 0 && img.pixelColor(x, y).red() == 0;
    // The line crosses about 262 columns to the right edge. The lower limit asks for at least
    // about one green pixel in each, and the upper one allows no more than three, so the line is
    // neither cut short nor thickened.
    EXPECT_GT(green, 262);
    EXPECT_LT(green, 3 * 263);
    EXPECT_GT(at(img, 262.5 + 100, 262.5 - 100).green(), 0);
    EXPECT_EQ(at(img, 262.5 + 100, 262.5 - 110), kBlack);

    const double y = nd.py(-1);
    // Twice the width of 3 is 6 px, so 4 px past the turn is still white and 8 px past it is
    // black. The plain end on the left gets no such tip and is already black 4 px out.
    EXPECT_EQ(at(img, nd.px(1) + 4, y), kWhite);
    EXPECT_EQ(at(img, nd.px(1) + 8, y), kBlack);
    EXPECT_EQ(at(img, nd.px(-0.5) - 4, y), kBlack);
}
