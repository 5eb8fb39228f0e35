/*
 * Builds the stock of scene nodes that the ND reuses while drawing, so that later code shows,
 * hides and fills nodes instead of creating them. Templates and parent groups are looked up in the
 * two scene trees first, then nodes are added beneath them with the templates' look, and pointers
 * to them are gathered in an NdPools. Traffic symbols and hold lines start hidden. Range marks,
 * ticks and heading labels get their final geometry here, mostly by placing a shape at a fixed
 * radius and turning it or its frame.
 */
#include "common/nd/nd_pools.h"

#include "common/nd/nd_colours.h"
#include "common/nd/nd_scene.h"

#include <stdexcept>
#include <string>

namespace nd {

namespace {

using scene::Disk;
using scene::Lines;
using scene::Node;
using scene::Rgba;
using scene::Text;
using scene::Vec3f;

constexpr Vec3f MapPlace{-0.05f, 0, 0};
constexpr Vec3f TowardViewer{1, 0, 0};
constexpr Vec3f InFrame{0, 0, 1};
// Lowered by the same 2 units as the aircraft symbol in ARC mode.
constexpr Vec3f IrsArcPlace{0.00001f, -2, 0};

// Throws with the name of a missing object, so the caller can use the reference without a test. T
// defaults to a plain Node for groups of which only the place in the tree matters.
template <class T = Node> T& declared(const Node& root, const char* name)
{
    T* node = root.find<T>(name);
    if (!node) throw std::logic_error(std::string("ND object missing: ") + name);
    return *node;
}

// A line in the root's frame copying a template's direction and markers.
Lines& templateLine(Node& parent, const Lines& look, Rgba colour)
{
    // The template's points are not copied: hold lines start without any, and lineCopy adds them
    // itself. The colour is a parameter because hold lines do not keep the template's.
    auto& l = parent.addChild<Lines>();
    l.setDirection(look.direction());
    l.nodeMarkers = look.nodeMarkers;
    l.lineColor = colour;
    l.lineWidth = 2;
    l.position = MapPlace;
    return l;
}

// A copy of a line template: its nodes, colour and markers.
Lines& lineCopy(Node& parent, const Lines& sample)
{
    Lines& l = templateLine(parent, sample, sample.lineColor);
    l.nodes = sample.nodes;
    l.visible = false;
    return l;
}

// Path lines follow no template. They start without points, so there is nothing to draw until some
// are filled in.
Lines& pathLine(Node& parent, Rgba colour)
{
    auto& l = parent.addChild<Lines>();
    l.setDirection(InFrame);
    l.nodeMarkers = scene::NodeMarkers::Invisible;
    l.position = MapPlace;
    l.lineWidth = 2;
    l.lineColor = colour;
    return l;
}

// Makes a ring sector: the two radii set its thickness and start and sweep, in degrees, its
// extent. Radii 0.995 and 1.005 give a thin arc at radius 1.
Disk& dash(Node& parent, Vec3f direction, Vec3f position, float start, float sweep, float inner,
           float outer, const scene::Material& material)
{
    auto& d = parent.addChild<Disk>();
    d.setDirection(direction);
    d.position = position;
    d.startAngle = start;
    d.sweepAngle = sweep;
    d.innerRadius = inner;
    d.outerRadius = outer;
    d.material = material;
    return d;
}

// An empty node that only carries a turn. A child placed up the y axis is swung round the centre
// by the roll, which is how ticks and labels reach their heading.
Node& frame(Node& parent, float roll)
{
    auto& f = parent.addChild<Node>();
    f.setDirection(InFrame);
    f.setRollAngle(roll);
    return f;
}

// The ends are distances from the centre along y, so the angle has to come from the parent frame
// or from a roll set afterwards.
Lines& tick(Node& parent, float from, float to)
{
    auto& l = parent.addChild<Lines>();
    l.setDirection(InFrame);
    l.nodeMarkers = scene::NodeMarkers::Invisible;
    l.nodes = {{0, from, 0}, {0, to, 0}};
    l.lineWidth = 2;
    return l;
}

// The value is in tens of degrees, so 9 stands for heading 90; radius is the distance from the
// centre of the turning frame.
Text& headingLabel(Node& parent, int value, float radius)
{
    auto& t = parent.addChild<Text>();
    t.setDirection(InFrame);
    t.position = {0, radius, 0};
    t.text = std::to_string(value);
    t.fontName = "arial";
    t.hAlign = scene::HAlign::Center;
    t.vAlign = scene::VAlign::Center;
    t.scale = {0.3f, 0.3f, 1};
    t.material.emission = White;
    return t;
}

} // namespace

// Gives the start angle of a dash so that the row lies evenly about 0. Ring runs from 1 to 3, as
// it indexes the counts with ring - 1.
float arcRangeMarkStart(int ring, std::size_t index)
{
    const float step = ring == 1 ? 20.0f : ring == 2 ? 10.0f : 5.0f;
    const float half = step / 4; // dashes are half a step wide
    // Dash 0 sits on the centre and half the count follows on the negative side; the remaining
    // indices go to the positive side.
    const std::size_t left = ArcRangeMarkCounts[ring - 1] / 2 + 1;
    const float i = static_cast<float>(index);
    // In ring 1, index 0 starts at -5 and index 1 at -25. With four dashes on the first side,
    // index 4 starts at 80 - 65 = 15, mirroring index 1. The 60 fits only while half the count
    // times the step is 60, so counts and steps must change together.
    return index < left ? -step * i - half : step * i - (60 + half);
}

NdPools buildNdPools(Node& root, Node& arcRoot)
{
    // The lookups come before any node is added, so a missing template or group throws while the
    // scene is still untouched.
    const auto& upSample = declared<Lines>(root, ClimbArrowTemplateName);
    const auto& downSample = declared<Lines>(root, DescentArrowTemplateName);
    const auto& textSample = declared<Text>(root, TrafficTextTemplateName);
    const auto& taSample = declared<scene::Plane>(root, TaTemplateName);
    const auto& raSample = declared<Disk>(root, RaTemplateName);
    const auto& otherSample = declared<Lines>(root, IntruderTemplateName);
    const auto& proxSample = declared<scene::Polygon>(root, ProximateTemplateName);
    Node& rose = declared(root, RoseName);
    const Node& irsRoseLook = declared(root, IrsRoseName);
    Node& irsRose = declared(root, IrsRoseGroupName);
    Node& irsArc = declared(root, IrsArcGroupName);
    Node& arc = declared(arcRoot, ArcName);
    Node& graduations = declared(arcRoot, ArcGraduationsName);

    NdPools p;
    // Hold lines borrow the climb arrow's direction and markers but not its points or colour:
    // green for the active plan, white for the secondary.
    for (std::size_t i = 0; i < HoldLineCount; ++i) {
        p.ActiveHoldLines.push_back(&templateLine(root, upSample, Green));
        p.SecondaryHoldLines.push_back(&templateLine(root, upSample, White));
        p.ActiveHoldLines.back()->visible = false;
        p.SecondaryHoldLines.back()->visible = false;
    }

    // Each kind of traffic symbol has its own loop, so nodes are created kind by kind; merging the
    // loops would change that order.
    for (std::size_t i = 0; i < TrafficSlotCount; ++i)
        p.TcasUpArrows[i] = &lineCopy(root, upSample);
    for (std::size_t i = 0; i < TrafficSlotCount; ++i)
        p.TcasDownArrows[i] = &lineCopy(root, downSample);
    for (std::size_t i = 0; i < TrafficSlotCount; ++i) {
        auto& t = root.addChild<Text>();
        t.fontName = "arial";
        t.hAlign = scene::HAlign::Center;
        t.vAlign = scene::VAlign::Center;
        t.setDirection(textSample.direction());
        t.scale = textSample.scale;
        t.material = textSample.material;
        t.position = MapPlace;
        t.visible = false;
        p.TcasAltTexts[i] = &t;
    }
    for (std::size_t i = 0; i < TrafficSlotCount; ++i) {
        auto& ta = root.addChild<scene::Plane>();
        ta.setDirection(taSample.direction());
        ta.width = taSample.width;
        ta.height = taSample.height;
        ta.material = taSample.material;
        ta.position = MapPlace;
        ta.visible = false;
        p.TcasTaSymbols[i] = &ta;
    }
    for (std::size_t i = 0; i < TrafficSlotCount; ++i) {
        auto& ra = root.addChild<Disk>();
        ra.setDirection(raSample.direction());
        // A zero inner radius makes a filled disc, whatever the template has.
        ra.innerRadius = 0;
        ra.outerRadius = raSample.outerRadius;
        ra.material = raSample.material;
        ra.position = MapPlace;
        ra.visible = false;
        p.TcasRaSymbols[i] = &ra;
    }
    for (std::size_t i = 0; i < TrafficSlotCount; ++i)
        p.TcasOtherSymbols[i] = &lineCopy(root, otherSample);
    for (std::size_t i = 0; i < TrafficSlotCount; ++i) {
        auto& prox = root.addChild<scene::Polygon>();
        prox.setDirection(proxSample.direction());
        prox.nodes = proxSample.nodes;
        prox.material = proxSample.material;
        // Slots start spread out along z, a quarter unit apart: slot 0 at 4.5 and slot 4 at 3.5.
        prox.position = {MapPlace.x, -0.8f, 4.5f - 0.25f * static_cast<float>(i)};
        prox.visible = false;
        p.TcasProxSymbols[i] = &prox;
    }

    for (std::size_t i = 0; i < PathLineCount; ++i) {
        p.ActivePathLines.push_back(&pathLine(root, Green));
        p.SecondaryPathLines.push_back(&pathLine(root, White));
        p.TurnArcLines.push_back(&pathLine(root, Green));
    }

    // One frame every 30 degrees. They must exist before the tick loop below, which hangs the rose
    // labels in them.
    for (std::size_t i = 0; i < RoseHeadingLabelCount; ++i)
        p.RoseLabelFrames.push_back(&frame(rose, -30.0f * static_cast<float>(i)));

    // Dashes of 10 degrees start every 20, leaving equal gaps. The plain marks hang from root and
    // not from the rose, so the rose's heading roll does not turn them.
    for (std::size_t i = 0; i < RoseRangeMarkCount; ++i) {
        const float start = 20.0f * static_cast<float>(i);
        p.RoseRangeMarks.push_back(
            &dash(root, TowardViewer, {}, start, 10, 0.995f, 1.005f, rose.material));
        p.IrsRoseRangeMarks.push_back(&dash(irsRose, TowardViewer, {0.00001f, 0, 0}, start, 10,
                                            0.903f, 0.933f, irsRoseLook.material));
    }

    // Binds to the vectors inside p by reference, so the loop below fills the pools directly.
    struct ArcRing
    {
        std::vector<Disk*>& marks;
        std::vector<Disk*>& irsMarks;
        float radius, irsInner, irsOuter;
    };
    const ArcRing rings[] = {
        {p.ArcRangeMarks1, p.IrsArcRangeMarks1, 1, 0.94f, 0.97f},
        {p.ArcRangeMarks2, p.IrsArcRangeMarks2, 2, 1.88f, 1.91f},
        {p.ArcRangeMarks3, p.IrsArcRangeMarks3, 3, 2.815f, 2.845f},
    };
    // Counted from 1 to suit arcRangeMarkStart, hence the r - 1 for the tables. The arc's ticks
    // begin at radius 4, so the rings at 1, 2 and 3 mark quarters of the range: 10, 20 and 30 for
    // a range of 40.
    for (int r = 1; r <= 3; ++r) {
        const ArcRing& ring = rings[r - 1];
        // Must stay half of the step used in arcRangeMarkStart (20, 10 and 5), or the dashes would
        // no longer be centred.
        const float sweep = r == 1 ? 10.0f : r == 2 ? 5.0f : 2.5f;
        const std::size_t count = ArcRangeMarkCounts[r - 1];
        for (std::size_t i = 0; i < count; ++i)
            ring.marks.push_back(&dash(arc, InFrame, {}, arcRangeMarkStart(r, i), sweep,
                                       ring.radius - 0.005f, ring.radius + 0.005f, rose.material));
        for (std::size_t i = 0; i < count; ++i)
            ring.irsMarks.push_back(&dash(irsArc, TowardViewer, IrsArcPlace,
                                          arcRangeMarkStart(r, i), sweep, ring.irsInner,
                                          ring.irsOuter, irsRoseLook.material));
    }

    for (std::size_t i = 0; i < HeadingTickCount; ++i) {
        // Negative rolls place increasing headings clockwise, so index 9 is turned by -90 for
        // heading 90.
        const float roll = -10.0f * static_cast<float>(i);
        Node& roseTicks = frame(rose, roll);
        p.RoseTickFrames.push_back(&roseTicks);
        Lines& shortTick = tick(roseTicks, 2, 2.05f);
        // The short tick shares the long one's frame and is set 5 degrees off it, midway between
        // two long ticks.
        shortTick.setRollAngle(5);
        p.RoseShortTicks.push_back(&shortTick);
        p.RoseLongTicks.push_back(&tick(roseTicks, 2, 2.1f));

        Node& labelFrame = graduations.addChild<Node>();
        labelFrame.setRollAngle(roll);
        Node& shortFrame = graduations.addChild<Node>();
        // On the arc the 5 degrees go into a separate frame instead, which gives short ticks, long
        // ticks and labels each a frame of their own.
        shortFrame.setRollAngle(roll + 5);
        Node& longFrame = graduations.addChild<Node>();
        longFrame.setRollAngle(roll);
        p.ArcLabelFrames.push_back(&labelFrame);
        p.ArcShortTickFrames.push_back(&shortFrame);
        p.ArcLongTickFrames.push_back(&longFrame);
        p.ArcShortTicks.push_back(&tick(shortFrame, 4, 4.05f));
        p.ArcLongTicks.push_back(&tick(longFrame, 4, 4.1f));
        p.ArcHeadingLabels.push_back(&headingLabel(labelFrame, static_cast<int>(i), 4.3f));
        // There are fewer rose labels than ticks, and the test keeps the index inside the frames
        // made earlier. Label 3 sits in the frame turned by -90 and reads 3 * 3 = 9.
        if (i < RoseHeadingLabelCount)
            p.RoseHeadingLabels.push_back(
                &headingLabel(*p.RoseLabelFrames[i], 3 * static_cast<int>(i), 2.3f));
    }
    // The pools hold pointers to nodes in the scene trees, so they stay valid when p is moved but
    // not once those nodes are destroyed.
    return p;
}

} // namespace nd
