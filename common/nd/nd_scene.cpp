#include "common/nd/nd_scene.h"

#include "common/nd/nd_colours.h"
#include "platform/scene/objects.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace nd {

namespace {

using scene::Disk;
using scene::HAlign;
using scene::Lines;
using scene::Node;
using scene::Rgba;
using scene::Text;
using scene::Vec3f;

constexpr Vec3f TowardViewer{1, 0, 0};
constexpr Vec3f ScreenRight{0, 0, -1}; // in a root's frame

constexpr float MapDepth = -0.05f;
constexpr float MaskDepth = -0.03f;
constexpr float TerrainDepth = -0.1f;
constexpr float FaultDepth = 0.01f;
constexpr float ArcReference = -2;
// Inner end of the track line on the rose (radius 2); the arc's is 2 further
// out (radius 4).
constexpr float TrackLineFrom = 1.8f;

constexpr float TextHeight = 0.17f;
constexpr float SmallTextHeight = 0.15f;

// A point of the screen plane in a root's frame.
Vec3f at(float right, float up, float depth = 0)
{
    return {depth, up, -right};
}

// Line nodes given as (right, up) pairs, in the local axes of a node of one
// of three orientations. Facing: the node's direction points at the viewer
// (local X right, Y up). Clockwise and CounterClockwise: direction and up lie
// in the screen plane so that a positive pitch turns the node that way.
enum class Frame { Facing, Clockwise, CounterClockwise };

std::vector<Vec3f> shape(Frame frame, std::initializer_list<std::pair<float, float>> points)
{
    std::vector<Vec3f> nodes;
    nodes.reserve(points.size());
    for (const auto& [right, up] : points) {
        switch (frame) {
        case Frame::Facing:
            nodes.push_back({right, up, 0});
            break;
        case Frame::Clockwise:
            nodes.push_back({0, up, -right});
            break;
        case Frame::CounterClockwise:
            nodes.push_back({0, up, right});
            break;
        }
    }
    return nodes;
}

// Orients a node of a root-aligned parent for `frame`.
void orient(Node& node, Frame frame)
{
    switch (frame) {
    case Frame::Facing:
        node.setDirection(TowardViewer);
        break;
    case Frame::Clockwise:
        break; // the default direction: its pitch axis points away
    case Frame::CounterClockwise:
        node.setDirection(ScreenRight);
        break;
    }
}

Node& group(Node& parent, const char* name, Vec3f position = {}, bool facing = false)
{
    auto& g = parent.addChild<Node>(name);
    if (facing) g.setDirection(TowardViewer);
    g.position = position;
    return g;
}

Lines& line(Node& parent, const char* name, Frame frame, Vec3f position,
            std::initializer_list<std::pair<float, float>> points, Rgba colour, float width = 2)
{
    auto& l = parent.addChild<Lines>(name);
    orient(l, frame);
    l.position = position;
    l.nodes = shape(frame, points);
    l.lineColor = colour;
    l.lineWidth = width;
    return l;
}

// A line already in a facing frame (a child of a facing node).
Lines& innerLine(Node& parent, const char* name, Vec3f position,
                 std::initializer_list<std::pair<float, float>> points, Rgba colour,
                 float width = 2)
{
    auto& l = parent.addChild<Lines>(name);
    l.position = position;
    l.nodes = shape(Frame::Facing, points);
    l.lineColor = colour;
    l.lineWidth = width;
    return l;
}

Disk& ring(Node& parent, const char* name, Vec3f position, float inner, float outer, Rgba colour,
           bool facing = true)
{
    auto& d = parent.addChild<Disk>(name);
    if (facing) d.setDirection(TowardViewer);
    d.position = position;
    d.innerRadius = inner;
    d.outerRadius = outer;
    d.material.emission = colour;
    return d;
}

scene::Plane& mask(Node& parent, const char* name, Vec3f position, float width, float height)
{
    auto& p = parent.addChild<scene::Plane>(name);
    p.setDirection(TowardViewer);
    p.position = position;
    p.width = width;
    p.height = height;
    p.material.emission = Black;
    return p;
}

// Texts are sized by their height, so a text's children are not scaled.
Text& text(Node& parent, const char* name, Vec3f position, std::string content, Rgba colour,
           HAlign align = HAlign::Left, float height = TextHeight, bool facing = true)
{
    auto& t = parent.addChild<Text>(name);
    if (facing) t.setDirection(TowardViewer);
    t.position = position;
    t.text = std::move(content);
    t.textHeight = height;
    t.material.emission = colour;
    t.hAlign = align;
    t.vAlign = scene::VAlign::Center;
    return t;
}

// Deviation dots at +-1 and +-2 half-scales, in a facing frame, along x or y.
void dots(Node& parent, float halfScale, bool alongUp)
{
    for (float k : {-2.0f, -1.0f, 1.0f, 2.0f}) {
        const float d = k * halfScale;
        ring(parent, "", alongUp ? Vec3f{0, d, 0} : Vec3f{d, 0, 0}, 0.025f, 0.045f, White, false);
    }
}

void buildTemplates(Node& root)
{
    // Map symbols lie in the Y-Z plane of the root: nodes are (0, up, left).
    auto sample = [&root](const char* name, std::vector<Vec3f> nodes, float width) -> Lines& {
        auto& l = root.addChild<Lines>(name);
        l.visible = false;
        l.nodes = std::move(nodes);
        l.lineWidth = width;
        l.lineColor = White;
        return l;
    };
    sample(ClimbArrowTemplateName,
           {{0, -0.07f, 0}, {0, 0.07f, 0}, {0, 0.015f, 0.04f}, {0, 0.07f, 0}, {0, 0.015f, -0.04f}},
           2);
    sample(
        DescentArrowTemplateName,
        {{0, 0.07f, 0}, {0, -0.07f, 0}, {0, -0.015f, 0.04f}, {0, -0.07f, 0}, {0, -0.015f, -0.04f}},
        2);

    Text& traffic = text(root, TrafficTextTemplateName, {}, "", White, HAlign::Center, 0);
    traffic.scale = {0.2f, 0.2f, 1};
    traffic.fontName = "Arial";
    traffic.visible = false;

    auto& ta = root.addChild<scene::Plane>(TaTemplateName);
    ta.setDirection(TowardViewer);
    ta.width = 0.2f;
    ta.height = 0.2f;
    ta.material.emission = Amber;
    ta.visible = false;

    ring(root, RaTemplateName, {}, 0, 0.1f, Red).visible = false;

    sample(IntruderTemplateName,
           {{0, 0.11f, 0}, {0, 0, 0.08f}, {0, -0.11f, 0}, {0, 0, -0.08f}, {0, 0.11f, 0}}, 2);

    auto& proximate = root.addChild<scene::Polygon>(ProximateTemplateName);
    proximate.setDirection(TowardViewer);
    proximate.nodes = {{0, 0.11f, 0}, {0.08f, 0, 0}, {0, -0.11f, 0}, {-0.08f, 0, 0}};
    proximate.material.emission = White;
    proximate.visible = false;

    // The waypoint diamond the map publish copies.
    Lines& diamond =
        sample("NDpointslosange",
               {{0, 0.1f, 0}, {0, 0, 0.07f}, {0, -0.1f, 0}, {0, 0, -0.07f}, {0, 0.1f, 0}}, 2);
    diamond.position = {MapDepth, 0, 0};
}

// Not drawn until the terrain worker hands over its first picture: its own
// material is never seen.
void buildTerrain(Node& root, const SceneVariant& variant)
{
    Node& terrain = group(root, TerrainGroupName, at(0, 0, TerrainDepth));
    auto& plane = terrain.addChild<scene::Plane>(TerrainPlaneName);
    plane.setDirection(TowardViewer);
    plane.width = 4;
    plane.height = 4;
    plane.visible = false;
    if (variant.terrainColour) plane.material.emission = *variant.terrainColour;
}

// The course line turns with the rose; its deviation bar moves along its
// local x, the TO/FROM arrow along its local y.
void buildCourseLine(Node& rose)
{
    Lines& course =
        innerLine(rose, CourseLineName, {},
                  {{0, 0.7f}, {0, 1.95f}, {-0.08f, 1.8f}, {0, 1.95f}, {0.08f, 1.8f}}, Magenta, 3);
    course.visible = false;
    innerLine(course, "GLLines29", {}, {{0, -0.7f}, {0, -1.95f}}, Magenta, 3);
    innerLine(course, CourseDeviationBarName, {}, {{0, -0.6f}, {0, 0.6f}}, Magenta, 3);
    innerLine(course, "TOfromline", {0, 0.8f, 0}, {{-0.1f, -0.06f}, {0, 0.06f}, {0.1f, -0.06f}},
              White)
        .visible = false;
    dots(course, 0.5f, false);
}

// A bearing pointer, rolled round its origin, with its tail as a child.
Lines& pointer(Node& parent, const char* name, const char* tailName, Vec3f position, bool twin,
               float head, float tip, float tailFrom, float tailTo)
{
    Lines& p =
        twin ? line(parent, name, Frame::Facing, position,
                    {{-0.05f, head},
                     {-0.05f, tip - 0.1f},
                     {0, tip},
                     {0.05f, tip - 0.1f},
                     {0.05f, head}},
                    White)
             : line(parent, name, Frame::Facing, position,
                    {{0, head}, {0, tip}, {-0.08f, tip - 0.15f}, {0, tip}, {0.08f, tip - 0.15f}},
                    White);
    p.visible = false;
    if (twin)
        innerLine(p, tailName, {},
                  {{-0.05f, tailFrom}, {-0.05f, tailTo}, {0.05f, tailTo}, {0.05f, tailFrom}},
                  White);
    else
        innerLine(p, tailName, {}, {{0, tailFrom}, {0, tailTo}}, White);
    return p;
}

// The type text of a bearing pointer with its ident, its DME distance and a
// small pointer symbol; hiding the type text hides them all.
void buildPointerLabels(Node& root, int n, float right)
{
    const bool left = right < 0;
    const HAlign align = left ? HAlign::Left : HAlign::Right;
    const bool one = n == 1;
    Text& type = text(root, one ? "NAV1typetxt" : "NAV2typetxt", at(right, -2.3f),
                      one ? "VOR1" : "VOR2", White, align);
    type.visible = false;
    text(type, one ? "NAV1idTxt" : "NAV2idtxt", {0, -0.22f, 0}, "", White, align, TextHeight,
         false);
    text(type, one ? "NAV1DMEtxt" : "NAV2DMEtxt", {0, -0.44f, 0}, "", White, align, TextHeight,
         false);
    const float symbol = left ? -0.15f : 0.15f;
    if (one)
        innerLine(type, "GLLines31", {symbol, -0.22f, 0}, {{0, -0.15f}, {0, 0.15f}}, White);
    else
        innerLine(type, "GLLines32", {symbol, -0.22f, 0},
                  {{-0.04f, -0.15f}, {-0.04f, 0.15f}, {0.04f, 0.15f}, {0.04f, -0.15f}}, White);
}

} // namespace

SceneVariant serverSceneVariant()
{
    return {{-5, 0, -100}, "116.900", "12", Rgba{165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}};
}

SceneVariant clientSceneVariant()
{
    return {{-5, 0, 0}, "", "123", std::nullopt};
}

void buildRoseObjects(Node& root, const SceneVariant& variant)
{
    root.position = variant.rootPosition;
    buildTerrain(root, variant);
    buildTemplates(root);

    // Masks the map outside the rose.
    ring(root, "GLDisk19", at(0, 0, MaskDepth), 2, 6, Black);

    Disk& rose = ring(root, RoseName, {}, 1.97f, 2, White);
    buildCourseLine(rose);
    // The selected-heading mark sits on the rim at the selected heading.
    Lines& bug = innerLine(rose, "hdgselrose", {}, {}, Cyan, 2);
    bug.setDirection({1, 0, 0}); // the rose's right: a positive pitch turns it counter-clockwise
    bug.nodes = shape(Frame::CounterClockwise,
                      {{-0.08f, 2.15f}, {0, 2.0f}, {0.08f, 2.15f}, {-0.08f, 2.15f}});

    Node& arrows = group(root, "whitearrows", {}, true);
    for (int q = 0; q < 4; ++q) {
        const float sx = q % 2 == 0 ? 1.0f : -1.0f;
        const float sy = q < 2 ? 1.0f : -1.0f;
        innerLine(arrows, "", {},
                  {{sx * 1.37f, sy * 1.37f},
                   {sx * 1.25f, sy * 1.33f},
                   {sx * 1.33f, sy * 1.25f},
                   {sx * 1.37f, sy * 1.37f}},
                  White);
    }

    line(root, "trackND", Frame::Clockwise, {},
         {{0, 2.0f}, {0.05f, 2.07f}, {0, 2.14f}, {-0.05f, 2.07f}, {0, 2.0f}}, Green);
    // The track line is a short mark inside the scale under the diamond:
    // drawn from the aircraft it crossed the whole map.
    line(root, "LineTK", Frame::Clockwise, {}, {{0, TrackLineFrom}, {0, 1.95f}}, Green);
    line(root, "avionRose", Frame::Facing, {},
         {{0, 0.25f},
          {0, 0},
          {-0.3f, 0},
          {0.3f, 0},
          {0, 0},
          {0, -0.4f},
          {-0.1f, -0.4f},
          {0.1f, -0.4f}},
         Yellow, 3);

    pointer(root, "pointerNAV1", "GLLines30", {}, false, 1.2f, 1.95f, -1.95f, -1.2f);
    pointer(root, "PointerNAV2", "GLLines33", {}, true, 1.2f, 1.95f, -1.95f, -1.2f);
    buildPointerLabels(root, 1, -2.85f);
    buildPointerLabels(root, 2, 2.85f);

    // Glideslope scale at the right edge; its two half diamonds move up and down.
    Lines& glide = line(root, "GlideRoseLine", Frame::Facing, at(2.6f, 0),
                        {{-0.12f, 0}, {0.12f, 0}}, Yellow, 3);
    glide.visible = false;
    dots(glide, 0.75f, true);
    innerLine(glide, "GPNDh", {}, {{-0.07f, 0}, {0, 0.1f}, {0.07f, 0}}, Magenta);
    innerLine(glide, "GPNDb", {}, {{-0.07f, 0}, {0, -0.1f}, {0.07f, 0}}, Magenta);

    // Navigation source, top right: type or TO waypoint, then course or
    // bearing, distance, ident.
    text(root, "NAVtypeTxt", at(1.3f, 2.7f), "", White);
    text(root, "NAVNAVtext", at(1.3f, 2.7f), variant.navStationText, White);
    text(root, "NAVfreqtxt", at(2.85f, 2.7f), variant.navFrequencyText, White, HAlign::Right);
    text(root, "CRStxt", at(1.3f, 2.45f), "", White);
    text(root, "Navcoursetxt", at(2.85f, 2.45f), "", White, HAlign::Right);
    text(root, "NAVidTxt", at(2.85f, 2.2f), "", White, HAlign::Right);

    // Speeds and wind, top left.
    text(root, "GStxt", at(-2.85f, 2.7f), "", Green);
    text(root, "TAStxt", at(-1.95f, 2.7f), "", Green);
    text(root, "WindND", at(-2.85f, 2.45f), "", Green);
    // Drawn for a wind from straight ahead: it points down, turned clockwise
    // by the wind's direction relative to the heading.
    line(root, "windarrowND", Frame::Clockwise, at(-2.7f, 2.05f),
         {{0, 0.15f}, {0, -0.15f}, {-0.06f, -0.07f}, {0, -0.15f}, {0.06f, -0.07f}}, Green);

    text(root, "XTKtext", at(0.5f, -0.7f), "", Green, HAlign::Center).visible = false;
    text(root, ApproachTextName, at(0, 2.7f), "", White, HAlign::Center).visible = false;

    Node& rangeTexts = group(root, "NDroseScaleTexts");
    text(rangeTexts, "rosescale1", at(-1.55f, -1.55f), "", Cyan, HAlign::Center, SmallTextHeight);
    text(rangeTexts, "rosescale2", at(-0.8f, -0.8f), "", Cyan, HAlign::Center, SmallTextHeight);

    // PLAN mode: the aircraft symbol moves in its facing parent's X-Y plane
    // and turns by its pitch.
    Node& plan = group(root, "DummyPlanND", {}, true);
    plan.visible = false;
    Lines& aircraft = innerLine(plan, PlanAircraftName, {}, {}, Yellow, 3);
    aircraft.setDirection({1, 0, 0});
    aircraft.nodes = shape(Frame::CounterClockwise, {{0, 0.2f},
                                                     {0, -0.3f},
                                                     {0, 0},
                                                     {-0.2f, 0},
                                                     {0.2f, 0},
                                                     {0, 0},
                                                     {0, -0.28f},
                                                     {-0.07f, -0.28f},
                                                     {0.07f, -0.28f}});

    // Map items the publish places and fills.
    group(root, "dummyNDpoints");
    Lines& path = root.addChild<Lines>("FPLNLine");
    path.position = at(0, 0, MapDepth);
    path.lineColor = Green;
    path.lineWidth = 2;
    line(root, "TOCline", Frame::Clockwise, at(0, 0, MapDepth),
         {{-0.12f, -0.06f}, {0, 0}, {0.12f, 0}, {0.06f, 0.05f}, {0.12f, 0}, {0.06f, -0.05f}}, Cyan)
        .visible = false;
    line(root, "TODLine", Frame::Clockwise, at(0, 0, MapDepth),
         {{-0.12f, 0}, {0, 0}, {0.12f, -0.06f}, {0.05f, -0.06f}, {0.12f, -0.06f}, {0.09f, 0.01f}},
         White)
        .visible = false;
    ring(root, "DECELpt", at(0, 0, MapDepth), 0.05f, 0.07f, Magenta).visible = false;
    ring(root, "cercledisk", at(0, 0, MapDepth), 0.97f, 1, White).visible = false;
    text(root, "TCASflagND", at(0, -1.1f), "", Red, HAlign::Center).visible = false;

    // The ADIRU-fault picture: red rose and arc graduations over the map.
    Node& fault = group(root, "ADIRUfaultND", at(0, 0, FaultDepth));
    fault.visible = false;
    Node& irsRose = group(fault, IrsRoseGroupName);
    ring(irsRose, IrsRoseName, {}, 1.97f, 2, Red);
    Node& irsRoseTexts = group(irsRose, "IRSscaleRoseText");
    text(irsRoseTexts, "IRSroseScaletext1", at(-1.55f, -1.55f), "", Red, HAlign::Center,
         SmallTextHeight);
    text(irsRoseTexts, "IRSroseScaletext2", at(-0.8f, -0.8f), "", Red, HAlign::Center,
         SmallTextHeight);
    Node& irsArc = group(fault, IrsArcGroupName);
    irsArc.visible = false;
    Node& irsArcTexts = group(irsArc, "IRSscaleArctext");
    const std::pair<const char*, Vec3f> irsArcLabels[] = {
        {"IRSarcScaletext1", at(-2.45f, -0.35f)},
        {"IRSarcScaletext2", at(-1.6f, -0.9f)},
        {"IRSarcScaletext3", at(2.45f, -0.35f)},
        {"IRSarcScaletext4", at(1.6f, -0.9f)},
    };
    for (const auto& [name, position] : irsArcLabels)
        text(irsArcTexts, name, position, "", Red, HAlign::Center, SmallTextHeight);
}

void buildArcObjects(Node& root, const SceneVariant& variant)
{
    root.position = variant.rootPosition;
    const Vec3f reference = at(0, ArcReference);

    // Masks the map beyond the arc, and behind the bearing labels.
    ring(root, "GLDisk20", at(0, ArcReference, MaskDepth), 4, 9, Black).visible = false;
    mask(root, "GLPlane1", at(-2.2f, -2.55f, MaskDepth), 1.6f, 0.7f).visible = false;
    mask(root, "GLPlane4", at(2.2f, -2.55f, MaskDepth), 1.6f, 0.7f).visible = false;

    Disk& arc = ring(root, ArcName, reference, 3.97f, 4, White);
    arc.startAngle = -45;
    arc.sweepAngle = 90;
    arc.visible = false;
    group(root, ArcGraduationsName, reference, true).visible = false;

    line(root, "HDGselARC", Frame::CounterClockwise, reference,
         {{-0.08f, 4.15f}, {0, 4.0f}, {0.08f, 4.15f}, {-0.08f, 4.15f}}, Cyan)
        .visible = false;
    line(root, "TrackNDarc", Frame::Clockwise, reference,
         {{0, 4.0f}, {0.05f, 4.07f}, {0, 4.14f}, {-0.05f, 4.07f}, {0, 4.0f}}, Green)
        .visible = false;
    line(root, "lineTKarc", Frame::Clockwise, reference, {{0, TrackLineFrom + 2}, {0, 3.95f}},
         Green)
        .visible = false;

    pointer(root, "ARCpointerNAV1", "GLLines35", reference, false, 3.0f, 3.95f, -0.9f, -0.4f);
    pointer(root, "ARCpointerNAV2", "GLLines50", reference, true, 3.0f, 3.95f, -0.9f, -0.4f);

    Node& rangeTexts = group(root, "NDArcScaleTexts");
    rangeTexts.visible = false;
    const std::pair<const char*, Vec3f> labels[] = {
        {"ArcScale1", at(-2.45f, -0.35f)},
        {"ArcScale2", at(-1.6f, -0.9f)},
        {"ArcScale3", at(2.45f, -0.35f)},
        {"ArcScale4", at(1.6f, -0.9f)},
    };
    for (const auto& [name, position] : labels)
        text(rangeTexts, name, position, "", Cyan, HAlign::Center, SmallTextHeight);

    text(root, "XTKtxt2", at(0.5f, -2.7f), "", Green, HAlign::Center).visible = false;
}

scene::Camera ndCamera(const Node& roseRoot)
{
    scene::Camera camera;
    const scene::Vec3d target = roseRoot.absolutePosition();
    camera.position = (target + scene::Vec3d{10, 0, 0}).toFloat();
    camera.target = &roseRoot;
    camera.up = {0, 1, 0};
    camera.focalLength = 80;
    camera.sceneScale = 1.5f;
    return camera;
}

} // namespace nd
