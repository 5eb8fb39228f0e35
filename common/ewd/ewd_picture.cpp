/*
 * Builds the engine display as a tree of scene objects, finds the same objects again by name in an
 * existing tree, and arranges them for an engine type. The builder turns one spec per gauge into a
 * left and a right dial, then adds the value groups, texts, separators and flap indicator, and
 * ends by applying the design layout. A dial's ring is the parent of its marks, box, texts and
 * needle, so the layout step moves a whole gauge by placing the ring. Builder and finder must
 * agree on names: the dials and the flap and slat lines share tables, while the other names are
 * written out in both.
 */
#include "common/ewd/ewd_picture.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace ewd {

namespace {

using scene::HAlign;
using scene::Rgba;
using scene::VAlign;

constexpr float kBoldPx = 3; // needles, separators, N2 and fuel-flow lines
constexpr float kThinPx = 1; // value boxes
constexpr float kTickPx = 2; // ticks and the marker stems

struct Point
{
    float x, y;
};

scene::Vec3f at(Point p)
{
    return {p.x, p.y, 0};
}

// The point at `radius` on the ray `angle` degrees counter-clockwise from up.
Point polar(long double angle, float radius)
{
    // Up is the y axis and positive angles lean left, hence the minus on x: 90 degrees at radius
    // 1.2 gives (-1.2, 0), and -90 gives (1.2, 0).
    const long double a = angle * std::numbers::pi_v<long double> / 180;
    return {static_cast<float>(-radius * std::sin(a)), static_cast<float>(radius * std::cos(a))};
}

// Filled by position in braces, so the order of the fields matters. A null `name` is for fixed
// texts that nobody looks up; texts whose content changes carry a name for findEwdPicture.
struct TextSpec
{
    const char* name;
    Point at;
    float scale;
    Rgba colour;
    std::string text;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Baseline;
};

// Texts said to be centred are centred both ways; the others sit on their
// baseline at their left end, unless said otherwise.
constexpr HAlign kCentre = HAlign::Center;

scene::Text& addText(scene::Node& parent, const TextSpec& s)
{
    auto& t = parent.addChild<scene::Text>(s.name ? s.name : "");
    t.position = at(s.at);
    t.fontName = "Arial";
    t.textHeight = s.scale;
    t.hAlign = s.h;
    // Horizontal centring overrides `v`. To be centred in height alone, a text passes Left
    // together with VAlign::Center, as MaxThrustText does.
    t.vAlign = s.h == kCentre ? VAlign::Center : s.v;
    t.material.emission = s.colour;
    t.text = s.text;
    return t;
}

scene::Lines& addLine(scene::Node& parent, const char* name, std::vector<scene::Vec3f> nodes,
                      Rgba colour, float widthPx)
{
    auto& l = parent.addChild<scene::Lines>(name ? name : "");
    l.nodes = std::move(nodes);
    l.lineColor = colour;
    l.lineWidth = widthPx;
    return l;
}

// A ring sector from the angle `from` to the angle `to` (counter-clockwise
// from up; the disk's own angles run clockwise).
scene::Disk& addArc(scene::Node& parent, const char* name, long double from, long double to,
                    float inner, float outer, Rgba colour)
{
    auto& d = parent.addChild<scene::Disk>(name ? name : "");
    d.innerRadius = inner;
    d.outerRadius = outer;
    // Both signs flip because the disk counts clockwise. The N1 ring from 135 to -90 starts at
    // -135 and sweeps 225; `from` must be the larger angle for the sweep to be positive.
    d.startAngle = static_cast<float>(-from);
    d.sweepAngle = static_cast<float>(from - to);
    d.material.emission = colour;
    return d;
}

// A radial stroke at `angle` between two radii.
void addRadial(scene::Node& parent, long double angle, float inner, float outer, Rgba colour,
               float widthPx)
{
    addLine(parent, nullptr, {at(polar(angle, inner)), at(polar(angle, outer))}, colour, widthPx);
}

struct DialNames
{
    const char* disk;
    const char* needle;
    const char* value;
};

// Index 0 is the left engine and 1 the right, as in the arrays of EwdPicture. The builder and the
// finder both read these tables, so a name changed here changes for both.
constexpr DialNames kN1Names[] = {{"N1Ldisk", "N1Lline", "N1Ltext"},
                                  {"N1Rdisk", "N1Rline", "N1Rtext"}};
constexpr DialNames kEgtNames[] = {{"EGTLdisk", "EGTLline", "EGTLtext"},
                                   {"EGTRdisk", "EGTRline", "EGTRtext"}};
constexpr DialNames kEprNames[] = {{"EPRLdisk", "EPRLline", "EPRLtext"},
                                   {"EPRRdisk", "EPRRline", "EPRRtext"}};
constexpr const char* kMarkerNames[] = {"LVRposL", "LVRposR"};
constexpr const char* kTransientNames[] = {"N1transientL", "N1transientR"};

// What the two dials of one gauge share. The ring's ends are angles, but ticks, amber and red are
// values that `angle` converts, so a changed scale moves the marks and leaves the ring where it
// is. The specs fill the fields by position, so a new field in the middle shifts the ones after
// it.
struct DialSpec
{
    long double (*angle)(long double);
    long double ringFrom, ringTo; // angles
    std::vector<long double> ticks;
    std::vector<long double> amber;
    std::vector<std::pair<long double, long double>> red; // values
    std::vector<TextSpec> scaleTexts;
    Point boxLow, boxHigh;
    Point valueAt;
    std::vector<TextSpec> titles; // left dial only
};

// Makes the ring first and hangs everything else below it, in coordinates from the dial's centre.
// The needle is left null for addNeedle, which has to run after all other marks are in place.
Dial addDial(scene::Node& face, const DialNames& names, const DialSpec& spec, bool left)
{
    Dial d;
    d.disk = &addArc(face, names.disk, spec.ringFrom, spec.ringTo, 1.2f, 1.25f, kWhite);
    scene::Node& g = *d.disk;
    for (long double v : spec.ticks)
        addRadial(g, spec.angle(v), 1.0f, 1.21f, kWhite, kTickPx);
    for (long double v : spec.amber)
        addRadial(g, spec.angle(v), 1.21f, 1.45f, kAmber, 3);
    // Values rise clockwise, so the lower value has the larger angle and the sweep comes out
    // positive: N1 104 to 125 runs from -52.2 to -90, a sweep of 37.8 degrees.
    for (auto [from, to] : spec.red)
        addArc(g, nullptr, spec.angle(from), spec.angle(to), 1.0f, 1.22f, kRed);
    for (const TextSpec& t : spec.scaleTexts)
        addText(g, t);
    const Point lo = spec.boxLow, hi = spec.boxHigh;
    // Five points for four corners: the first is repeated to close the outline.
    addLine(g, nullptr, {at(lo), at({hi.x, lo.y}), at(hi), at({lo.x, hi.y}), at(lo)}, kWhite,
            kThinPx);
    d.value = &addText(g, {names.value, spec.valueAt, 0.6f, kGreen, "", kCentre});
    // The titles serve both dials of a pair. They stand at x 2 from the left dial, halfway to the
    // right one, which the layout puts 4 units away.
    if (left)
        for (const TextSpec& t : spec.titles)
            addText(g, t);
    return d;
}

// The needle goes last, on top of the dial's marks.
void addNeedle(Dial& d, const char* name)
{
    // Drawn pointing straight up, which is angle 0, so the needle's roll angle can be set directly
    // to what n1Angle, egtAngle or eprAngle returns.
    d.needle = &addLine(*d.disk, name, {{0, 0, 0}, {0, 1.4f, 0}}, kGreen, kBoldPx);
}

// The ring's ends stand for 0 % (135 degrees) and 125 % (-90), where the red arc ends too. The
// labels count in tens: "5" belongs to the tick at 50 %, at 45 degrees, and "10" to the one at 100
// %, at -45.
DialSpec n1Spec()
{
    return {
        [](long double v) { return n1Angle(v); },
        135,
        -90,
        {50, 60, 70, 80, 90, 100},
        {100},
        {{104, 125}},
        {{nullptr, {-0.7f, 0.3f}, 0.5f, kWhite, "5"}, {nullptr, {0.3f, 0.3f}, 0.5f, kWhite, "10"}},
        {-0.5f, -1.0f},
        {0.8f, -0.2f},
        {0.15f, -0.57f},
        {{nullptr, {2, -0.5f}, 0.5f, kWhite, "N1"}, {nullptr, {2, -0.9f}, 0.4f, kCyan, "%"}}};
}

// The scale is a half circle from 0 at 90 degrees to 1265 at about -89.9; the tick at 633 falls
// almost exactly at the top. The unit's string is split after its escape because C is also a hex
// digit and would be read as part of it.
DialSpec egtSpec()
{
    return {[](long double v) { return egtAngle(v); },
            90,
            -90,
            {0, 633, 773, 914},
            {937},
            {{949, 1265}},
            {},
            {-0.5f, -1.0f},
            {0.8f, -0.2f},
            {0.15f, -0.57f},
            {{nullptr, {2, -0.5f}, 0.5f, kWhite, "EGT"},
             {nullptr,
              {2, -0.9f},
              0.4f,
              kCyan,
              "\xB0"
              "C"}}};
}

// The scale turns 30 degrees per 0.1: 1.0 stands at 120 degrees, 1.4 at the top and 1.6 at -60.
// The ring reaches further on both sides, from 0.95 at 135 degrees to 1.7 at -90.
DialSpec eprSpec()
{
    return {[](long double v) { return eprAngle(v); },
            135,
            -90,
            {1.0L, 1.1L, 1.2L, 1.3L, 1.4L, 1.5L, 1.6L},
            {},
            {},
            {{nullptr, {-0.85f, -0.6f}, 0.4f, kWhite, "1"},
             {nullptr, {-0.85f, 0.3f}, 0.4f, kWhite, "1.2"},
             {nullptr, {0, 0.65f}, 0.4f, kWhite, "1.4", kCentre},
             {nullptr, {0.35f, 0.3f}, 0.4f, kWhite, "1.6"}},
            {-0.5f, -1.0f},
            {1.0f, -0.2f},
            {0.2f, -0.57f},
            {{nullptr, {2, -0.5f}, 0.5f, kWhite, "EPR"}}};
}

// The N2 and fuel-flow groups: a title, its unit below, two short lines and
// the two values.
scene::Node& addValueGroup(scene::Node& face, const char* name, const char* title, const char* unit,
                           std::array<const char*, 2> valueNames,
                           std::array<scene::Text*, 2>& values)
{
    auto& g = face.addChild(name);
    addText(g, {nullptr, {0, 0}, 0.5f, kWhite, title, kCentre});
    addText(g, {nullptr, {0, -0.4f}, 0.4f, kCyan, unit, kCentre});
    addLine(g, nullptr, {{-0.5f, 0, 0}, {-1.5f, -0.2f, 0}}, kWhite, kBoldPx);
    addLine(g, nullptr, {{0.5f, 0, 0}, {1.5f, -0.2f, 0}}, kWhite, kBoldPx);
    // The left value is right-aligned and the right one left-aligned, so both keep their inner
    // edge 1.6 from the middle and grow outwards, clear of the title and lines however long the
    // number is.
    values[0] = &addText(g, {valueNames[0], {-1.6f, -0.4f}, 0.6f, kGreen, "", HAlign::Right});
    values[1] = &addText(g, {valueNames[1], {1.6f, -0.4f}, 0.6f, kGreen, ""});
    return g;
}

scene::Plane& addSquare(scene::Node& face, const char* name, float depth)
{
    // At 20 units a side the square reaches 10 from the centre, past the 7.13 that the view shows.
    auto& p = face.addChild<scene::Plane>(name);
    p.position = {0, 0, depth};
    p.width = 20;
    p.height = 20;
    p.material.emission = {0, 0, 0, 1};
    return p;
}

std::vector<scene::Vec3f> polyline(std::initializer_list<Point> points)
{
    std::vector<scene::Vec3f> nodes;
    for (Point q : points)
        nodes.push_back(at(q));
    return nodes;
}

// The wing between the slats (left) and the flaps (right), the dots of their
// positions, one line per position and the configuration text below.
void addFlapIndicator(scene::Node& face, EwdPicture& p)
{
    auto& g = face.addChild("FlapIndicator");
    g.position = at({4.0f, -1.2f});
    p.flapIndicator = &g;
    auto& wing = g.addChild<scene::Polygon>();
    wing.nodes = polyline({{0.3f, 0}, {-0.3f, 0}, {-0.5f, 0.35f}, {0.5f, 0.35f}});
    wing.material.emission = kGreen;
    addText(g, {nullptr, {0, 0.7f}, 0.6f, kWhite, "S      FLAP      F", kCentre});
    // The typed first item gives the list its element type, so the rest can be bare braces. The
    // four dots on the right mark flap positions 1 to 4 and the three on the left slat positions 1
    // to 3; position 0 has none.
    for (Point dot : {Point{1.4f, 0},
                      {2.0f, -0.4f},
                      {2.2f, -1.0f},
                      {2.3f, -1.6f},
                      {-1.5f, 0},
                      {-1.8f, -0.5f},
                      {-1.9f, -1.1f}}) {
        auto& d = g.addChild<scene::Disk>();
        d.position = at(dot);
        d.outerRadius = 0.1f;
        d.material.emission = kWhite;
    }
    const std::array<std::vector<scene::Vec3f>, 5> flaps{
        polyline({{0.3f, 0.02f}, {0.9f, 0.02f}, {0.5f, 0.32f}}),
        polyline({{0.3f, 0.02f}, {1.4f, 0}, {0.8f, 0.3f}, {0.8f, 0}}),
        polyline({{0.3f, 0.02f}, {2.0f, -0.4f}, {1.4f, 0.1f}, {1.35f, -0.2f}}),
        polyline({{0.3f, 0.02f}, {1.5f, -0.3f}, {2.2f, -1.0f}, {2.0f, -0.2f}, {1.7f, -0.5f}}),
        polyline({{0.3f, 0.02f}, {1.5f, -0.3f}, {2.3f, -1.6f}, {2.3f, -0.8f}, {1.9f, -1.0f}})};
    const std::array<std::vector<scene::Vec3f>, 4> slats{
        polyline({{-0.3f, 0.02f}, {-0.9f, 0.02f}, {-0.5f, 0.32f}}),
        polyline({{-0.3f, 0.02f}, {-1.5f, 0.02f}, {-1.0f, 0.32f}, {-1.0f, 0.02f}}),
        polyline(
            {{-0.3f, 0.02f}, {-1.1f, -0.13f}, {-1.8f, -0.48f}, {-1.5f, 0.02f}, {-1.35f, -0.28f}}),
        polyline(
            {{-0.3f, 0.02f}, {-1.1f, -0.13f}, {-1.9f, -1.08f}, {-1.8f, -0.48f}, {-1.55f, -0.68f}})};
    for (std::size_t i = 0; i < flaps.size(); ++i) {
        p.flapLines[i] = &addLine(g, kFlapLineNames[i], flaps[i], kGreen, kTickPx);
        p.flapLines[i]->visible = false;
    }
    for (std::size_t i = 0; i < slats.size(); ++i) {
        p.slatLines[i] = &addLine(g, kSlatLineNames[i], slats[i], kGreen, kTickPx);
        p.slatLines[i]->visible = false;
    }
    p.FlapsText = &addText(g, {"FlapsText", {0, -1.5f}, 0.6f, kGreen, "", kCentre});
}

void place(scene::Node* node, Point p)
{
    node->position = at(p);
}

} // namespace

// The result holds pointers to nodes of the scene and none into itself, so it can be returned and
// copied by value. It is of use only as long as those nodes exist.
EwdPicture buildEwdPicture(scene::Node& parent)
{
    EwdPicture p;
    auto& dummy = parent.addChild("DummyEWD");
    p.DummyEWD = &dummy;
    auto& face = dummy.addChild();
    p.face = &face;
    face.setDirection({1, 0, 0});
    face.setUp({0, 1, 0});

    p.background = &addSquare(face, "EwdBackground", -1);

    // Picked by index below: 0 is N1, 1 EGT and 2 EPR.
    const DialSpec specs[] = {n1Spec(), egtSpec(), eprSpec()};
    const auto& n1Names = kN1Names;
    const auto& egtNames = kEgtNames;
    const auto& eprNames = kEprNames;
    const auto& markerNames = kMarkerNames;
    const auto& transientNames = kTransientNames;
    for (std::size_t side = 0; side < 2; ++side) {
        const bool left = side == 0;
        N1Dial& n1 = p.n1[side];
        // Assigns only the Dial part of the N1Dial, since addDial knows nothing of the marker and
        // the transient arc, which follow here.
        static_cast<Dial&>(n1) = addDial(face, n1Names[side], specs[0], left);
        // Starts with no sweep and hidden. Its inner radius of 1.22 is the outer edge of the red
        // arc, so the two can show at the same angle without covering each other.
        n1.transient = &addArc(*n1.disk, transientNames[side], 0, 0, 1.22f, 1.4f, kCyan);
        n1.transient->visible = false;
        // The marker's node sits at the dial's centre, so rolling it carries stem and circle round
        // the scale. The circle, 0.1 in radius and centred at 1.5, begins where the stem ends at
        // 1.4.
        n1.marker = &n1.disk->addChild(markerNames[side]);
        addLine(*n1.marker, nullptr, {{0, 1.21f, 0}, {0, 1.4f, 0}}, kWhite, kTickPx);
        auto& ring = n1.marker->addChild<scene::Disk>();
        ring.position = {0, 1.5f, 0};
        ring.innerRadius = 0.07f;
        ring.outerRadius = 0.1f;
        ring.material.emission = kWhite;
        n1.marker->visible = false;
        // One text serves both engines. As a child of the left dial it follows that dial when the
        // layout moves it.
        if (left) {
            p.idletext =
                &addText(*n1.disk, {"idletext", {2.1f, 1.2f}, 0.5f, kGreen, "IDLE", kCentre});
            p.idletext->visible = false;
        }
        // Added here and not in addDial because the transient arc and the marker had to come
        // first.
        addNeedle(n1, n1Names[side].needle);

        p.egt[side] = addDial(face, egtNames[side], specs[1], left);
        addNeedle(p.egt[side], egtNames[side].needle);
        p.epr[side] = addDial(face, eprNames[side], specs[2], left);
        addNeedle(p.epr[side], eprNames[side].needle);
    }

    p.N2Line = &addValueGroup(face, "N2Line", "N2", "%", {"N2LeftText", "N2RightText"}, p.n2Values);
    p.FFline =
        &addValueGroup(face, "FFline", "F.F", "KG/H", {"FFleftText", "FFRightText"}, p.ffValues);

    // The group is never placed, so its children's coordinates are those of the face. The layout
    // only shows or hides it.
    p.FF2 = &face.addChild("FF2");
    addText(*p.FF2, {nullptr, {3.0f, 2.2f}, 0.6f, kWhite, "F.F"});
    addText(*p.FF2, {nullptr, {4.2f, 2.2f}, 0.48f, kCyan, "KG/H"});
    p.ff2Values[0] = &addText(*p.FF2, {"FF2Ltext", {3.12f, 1.6f}, 0.6f, kGreen, "", kCentre});
    p.ff2Values[1] = &addText(*p.FF2, {"FF2Rtext", {4.8f, 1.6f}, 0.6f, kGreen, "", kCentre});

    addText(face, {nullptr, {1.7f, 0.5f}, 0.6f, kWhite, "FOB: "});
    p.FOBtext = &addText(face, {"FOBtext", {3.2f, 0.5f}, 0.6f, kGreen, ""});
    addText(face, {nullptr, {5.06f, 0.5f}, 0.6f, kCyan, "KG"});

    // The position given here is provisional; applyEngineLayout at the end of the build sets the
    // real one.
    p.ThrustRatingText = &addText(face, {"ThrustRatingText", {0, 0}, 0.6f, kCyan, "", kCentre});
    // The limit stands beside the rating wherever the layout puts it; its
    // baseline is on the rating's centre line.
    p.MaxThrustText =
        &addText(*p.ThrustRatingText,
                 {"MaxThrustText", {1.2f, 0}, 0.6f, kGreen, "", HAlign::Left, VAlign::Center});

    // The horizontal line is broken between x 1 and 1.5 and the vertical one between y -3 and -4,
    // which leaves a gap where they would cross at (1.25, -3.5).
    for (auto [from, to] : {std::pair<Point, Point>{{-5, -3.5f}, {1, -3.5f}},
                            {{1.5f, -3.5f}, {5, -3.5f}},
                            {{1.25f, -3.0f}, {1.25f, 2.5f}},
                            {{1.25f, -4.0f}, {1.25f, -6.3f}}})
        addLine(face, nullptr, {at(from), at(to)}, kWhite, kBoldPx);

    addFlapIndicator(face, p);

    // Has to come after the dials, groups and rating text exist, because it uses their pointers
    // without checking them.
    applyEngineLayout(p, EngineLayout::Design);
    return p;
}

namespace {

// Turns a failed lookup into an exception that names the object, so a picture returned by
// findEwdPicture has no null handle among those looked up here.
template <class T> T* need(const scene::Node& root, const char* name)
{
    T* found = root.find<T>(name);
    if (!found) throw std::logic_error(std::string("E/WD object missing: ") + name);
    return found;
}

void findDial(const scene::Node& root, Dial& d, const DialNames& names)
{
    d.disk = need<scene::Disk>(root, names.disk);
    d.needle = need<scene::Lines>(root, names.needle);
    d.value = need<scene::Text>(root, names.value);
}

} // namespace

// Expects the `DummyEWD` node itself, not its parent, and stores it unchecked. It only reads the
// tree: positions, visibility and texts stay as they are, and no layout is applied.
EwdPicture findEwdPicture(scene::Node& root)
{
    EwdPicture p;
    p.DummyEWD = &root;
    p.background = need<scene::Plane>(root, "EwdBackground");
    // The face was created without a name, so it is reached as the parent of the background.
    p.face = p.background->parent();
    for (std::size_t side = 0; side < 2; ++side) {
        findDial(root, p.n1[side], kN1Names[side]);
        p.n1[side].marker = need<scene::Node>(root, kMarkerNames[side]);
        p.n1[side].transient = need<scene::Disk>(root, kTransientNames[side]);
        findDial(root, p.egt[side], kEgtNames[side]);
        findDial(root, p.epr[side], kEprNames[side]);
    }
    p.idletext = need<scene::Text>(root, "idletext");
    p.N2Line = need<scene::Node>(root, "N2Line");
    p.FFline = need<scene::Node>(root, "FFline");
    p.FF2 = need<scene::Node>(root, "FF2");
    // These names repeat the literals in buildEwdPicture; a change on one side only makes the
    // lookup throw.
    const char* n2[] = {"N2LeftText", "N2RightText"};
    const char* ff[] = {"FFleftText", "FFRightText"};
    const char* ff2[] = {"FF2Ltext", "FF2Rtext"};
    for (std::size_t side = 0; side < 2; ++side) {
        p.n2Values[side] = need<scene::Text>(root, n2[side]);
        p.ffValues[side] = need<scene::Text>(root, ff[side]);
        p.ff2Values[side] = need<scene::Text>(root, ff2[side]);
    }
    p.FOBtext = need<scene::Text>(root, "FOBtext");
    p.ThrustRatingText = need<scene::Text>(root, "ThrustRatingText");
    p.MaxThrustText = need<scene::Text>(root, "MaxThrustText");
    p.flapIndicator = need<scene::Node>(root, "FlapIndicator");
    for (std::size_t i = 0; i < p.flapLines.size(); ++i)
        p.flapLines[i] = need<scene::Lines>(root, kFlapLineNames[i]);
    for (std::size_t i = 0; i < p.slatLines.size(); ++i)
        p.slatLines[i] = need<scene::Lines>(root, kSlatLineNames[i]);
    p.FlapsText = need<scene::Text>(root, "FlapsText");
    return p;
}

void applyEngineLayout(EwdPicture& p, EngineLayout layout)
{
    // Design counts as not N1, so it shows the EPR dials and FF2 just as Epr does; only the place
    // of the rating tells the two apart.
    const bool n1 = layout == EngineLayout::N1;
    const float dialX[] = {-4.5f, -0.5f};
    for (std::size_t side = 0; side < 2; ++side) {
        place(p.epr[side].disk, {dialX[side], 5.5f});
        p.epr[side].disk->visible = !n1;
        place(p.n1[side].disk, {dialX[side], n1 ? 4.0f : -0.5f});
        place(p.egt[side].disk, {dialX[side], n1 ? 1.0f : 2.5f});
    }
    // x -2.5 is the middle between the dials at -4.5 and -0.5, so the group's title lines up with
    // the gauge titles above it.
    place(p.N2Line, {-2.5f, n1 ? -0.8f : -2.5f});
    place(p.FFline, {-2.5f, -2.0f});
    p.FFline->visible = n1;
    p.FF2->visible = !n1;
    // MaxThrustText is a child of the rating and moves along: at 1.2 to its right it starts at x
    // 4.2 for Epr and at 2.7 otherwise.
    place(p.ThrustRatingText, layout == EngineLayout::Epr ? Point{3.0f, 3.5f} : Point{1.5f, 2.7f});
}

} // namespace ewd
