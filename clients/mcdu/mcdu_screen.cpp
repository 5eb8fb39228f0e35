/*
 * Builds the MCDU screen's scene nodes and returns a McduScreen of pointers to them, through which
 * a reader can later change texts, colours and visibility. Places are written as screen points;
 * the text helper turns them into offsets from the parent, while lines and squares are placed
 * directly under the root at the origin. The pointers hold only as long as the scene nodes live.
 * Sample texts and colours stand on the screen until something replaces them, behind a cover that
 * starts visible.
 */
#include "clients/mcdu/mcdu_screen.h"

#include "common/wire/mcdu_colours.h"

#include <string>

namespace mcdu {

namespace {

using scene::HAlign;
using scene::Rgba;
using scene::VAlign;

using wire::McduColour;
// From the same colour header that ColorNameToRGB reads, so the starting colours match the named
// ones.
constexpr Rgba kWhite = wire::mcduRgb(McduColour::White);
constexpr Rgba kGreen = wire::mcduRgb(McduColour::Green);
constexpr Rgba kPurple = wire::mcduRgb(McduColour::Purple);
constexpr Rgba kYellow = wire::mcduRgb(McduColour::Yellow);
constexpr Rgba kOrange = wire::mcduRgb(McduColour::Orange);
constexpr Rgba kTurq = wire::mcduRgb(McduColour::Turq);

// Heights of the label rows, top to bottom. The steps vary between 1.25 and 1.35, so a row's
// height must be looked up, not computed from its number.
constexpr float kLabelY[kLines] = {3.7f, 2.45f, 1.1f, -0.2f, -1.55f, -2.85f};
constexpr float kDataBelowLabel = 0.54f;
constexpr float kSymbolWidthPx = 2;

struct Point
{
    float x, y;
};

// Places `node` at the screen point `at` under a parent sitting at `parentAt`
// (parents are neither scaled nor turned, so a child's place is the
// difference).
void place(scene::Node& node, Point parentAt, Point at)
{
    // TitleLeft at (-6, 4.45) under the title at (0, 4.45) gets the position (-6, 0).
    node.position = {at.x - parentAt.x, at.y - parentAt.y, 0};
}

// What addText needs for one text. The point is on the screen, not relative to the parent.
struct TextElement
{
    const char* name;
    Point at;
    float scale;
    HAlign h;
    VAlign v;
    Rgba colour;
    std::string text;
};

// `parentAt` must be the parent's own screen point, the origin for the root; another value shifts
// the text by the difference.
scene::Text& addText(scene::Node& parent, Point parentAt, const TextElement& s)
{
    auto& t = parent.addChild<scene::Text>(s.name);
    place(t, parentAt, s.at);
    t.fontName = "Arial";
    t.textHeight = s.scale; // em square of `scale` units
    t.hAlign = s.h;
    t.vAlign = s.v;
    t.material.emission = s.colour;
    t.text = s.text;
    return t;
}

// The nodes are joined in the order given, so a closed outline has to repeat its first point at
// the end.
scene::Lines& addLines(scene::Node& parent, const char* name, std::vector<scene::Vec3f> nodes,
                       Rgba colour)
{
    auto& l = parent.addChild<scene::Lines>(name);
    l.nodes = std::move(nodes);
    l.lineColor = colour;
    l.lineWidth = kSymbolWidthPx;
    return l;
}

// Stem from `from` to `tip`, then a closed head through the two corners.
scene::Lines& addArrow(scene::Node& parent, const char* name, Point from, Point tip, Point c1,
                       Point c2)
{
    // The tip comes twice: once as the end of the stem, where the head begins, and again to close
    // the head.
    return addLines(parent, name,
                    {{from.x, from.y, 0},
                     {tip.x, tip.y, 0},
                     {c1.x, c1.y, 0},
                     {c2.x, c2.y, 0},
                     {tip.x, tip.y, 0}},
                    kWhite);
}

scene::Plane& addSquare(scene::Node& parent, const char* name, Point at, float side, float depth,
                        Rgba colour)
{
    auto& p = parent.addChild<scene::Plane>(name);
    // The point is used as it is, without place(), so the parent has to sit at the screen's
    // origin. `depth` sets the square behind (negative) or in front of (positive) the texts, which
    // lie at 0.
    p.position = {at.x, at.y, depth};
    p.width = side;
    p.height = side;
    p.material.emission = colour;
    return p;
}

// Boxes in a row are mostly 0.25 apart, so this width leaves a gap of 0.01 between neighbours.
constexpr float kBoxWidth = 0.24f;
constexpr float kBoxHeight = 0.34f;

// Gives the 39 box centres. Their order becomes the index order of McduScreen's boxes, so a centre
// put in or taken out shifts the index of those after it.
std::vector<Point> boxCentres()
{
    std::vector<Point> c = {
        {-5.8f, 3.17f}, {-5.55f, 3.17f}, {-5.3f, 3.17f}, // line 1 left
        {-5.8f, 1.9f},  {-5.55f, 1.9f},  {-5.3f, 1.9f},  // line 2 left
        {-5.8f, 0.57f}, {-5.55f, 0.57f}, {-5.3f, 0.57f}, // line 3 left
        {-5.8f, -2.1f}, {-5.55f, -2.1f}, {-5.3f, -2.1f}, // line 5 left
        {4.8f, 3.17f},  {5.05f, 3.17f},  {5.55f, 3.17f}, // line 1 right
        {5.8f, 1.9f},   {6.05f, 1.9f},   {5.3f, 1.9f},   // line 2 right
        {3.3f, 3.17f},  {3.55f, 3.17f},  {3.8f, 3.17f},  {4.05f, 3.17f},
        {4.6f, 3.17f},  {4.85f, 3.17f},  {5.1f, 3.17f},  {5.35f, 3.17f},
    };
    for (int k = 0; k < 8; ++k)
        c.push_back({-5.8f + 0.25f * float(k), 0.57f});
    for (int k = 0; k < 5; ++k)
        c.push_back({-5.8f + 0.25f * float(k), -0.8f});
    return c;
}

} // namespace

McduScreen buildMcduScreen(scene::Node& parent)
{
    McduScreen s;
    auto& dummy = parent.addChild("DummyMCDU");
    s.DummyMCDU = &dummy;
    // The elements lie in the plane of this face, which looks at the camera.
    auto& root = dummy.addChild();
    root.setDirection({1, 0, 0});
    root.setUp({0, 1, 0});
    const Point origin{0, 0};

    // A black background 20 units wide, one unit behind the texts, whose anchor points lie within
    // 6 units of the middle.
    s.fondnoirmcdu = &addSquare(root, "fondnoirmcdu", origin, 20, -1, {0, 0, 0, 1});

    s.TitleLine = &addText(
        root, origin,
        {"TitleLine", {0, 4.45f}, 0.8f, HAlign::Center, VAlign::Center, kWhite, "TITLE LINE"});
    // Must equal TitleLine's point above, since the places of its three children are reckoned from
    // it.
    const Point title{0, 4.45f};
    s.TitleLeft = &addText(
        *s.TitleLine, title,
        {"TitleLeft", {-6.0f, 4.45f}, 0.48f, HAlign::Left, VAlign::Center, kPurple, "FROM"});
    s.TitleRight = &addText(
        *s.TitleLine, title,
        {"TitleRight", {6.0f, 4.45f}, 0.48f, HAlign::Right, VAlign::Center, kWhite, "FLT NBR"});
    s.holdPt =
        &addText(*s.TitleLine, title,
                 {"holdPt", {1.76f, 4.45f}, 0.8f, HAlign::Left, VAlign::Center, kGreen, "tytyy"});

    static const char* const kLabelLNames[kLines] = {"Label1L", "Label2L", "Label3L",
                                                     "Label4L", "Label5L", "Label6L"};
    static const char* const kLabelRNames[kLines] = {"Label1R", "LABEL2R", "Label3R",
                                                     "Label4R", "Label5R", "Label6R"};
    static const char* const kDataLNames[kLines] = {"DATA1L", "DATA2L", "DATA3L",
                                                    "DATA4L", "DATA5L", "DATA6L"};
    static const char* const kDataRNames[kLines] = {"DATA1R", "DATA2R", "DATA3R",
                                                    "DATA4R", "DATA5R", "DATA6R"};
    for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i + 1);
        const float yL = kLabelY[i];
        const float yD = yL - kDataBelowLabel;
        const Rgba labelColour = i == 0 ? kOrange : i == 1 ? kGreen : kWhite;
        const Rgba dataColour = i == 0 ? kTurq : i == 1 ? kYellow : kWhite;
        // The left label is the parent of the line's other three texts, so moving it moves the
        // whole line.
        auto& label = addText(root, origin,
                              {kLabelLNames[i],
                               {-6.0f, yL},
                               kLabelScale,
                               HAlign::Left,
                               VAlign::Center,
                               labelColour,
                               "LABEL" + n});
        // The label's own point, from which the children's offsets follow: the left data gets (0,
        // -0.54), the right label (11.925, 0) and the right data (11.925, -0.54).
        const Point at{-6.0f, yL};
        s.LabelL[std::size_t(i)] = &label;
        s.DataL[std::size_t(i)] = &addText(label, at,
                                           {kDataLNames[i],
                                            {-6.0f, yD},
                                            kDataScale,
                                            HAlign::Left,
                                            VAlign::Center,
                                            dataColour,
                                            "LEFT DATA " + n});
        s.DataR[std::size_t(i)] = &addText(label, at,
                                           {kDataRNames[i],
                                            {5.925f, yD},
                                            kDataScale,
                                            HAlign::Right,
                                            VAlign::Center,
                                            kWhite,
                                            "RIGHT DATA " + n});
        s.LabelR[std::size_t(i)] = &addText(label, at,
                                            {kLabelRNames[i],
                                             {5.925f, yL},
                                             kLabelScale,
                                             HAlign::Right,
                                             VAlign::Center,
                                             kWhite,
                                             "LABEL" + n});
    }
    const Point label1{-6.0f, kLabelY[0]};
    s.ViaText = &addText(
        *s.LabelL[0], label1,
        {"ViaText", {-0.15f, 3.16f}, kDataScale, HAlign::Center, VAlign::Center, kTurq, ""});
    s.ViaLabel = &addText(
        *s.LabelL[0], label1,
        {"ViaLabel", {-0.15f, 3.7f}, kLabelScale, HAlign::Center, VAlign::Center, kWhite, ""});
    s.PROGto = &addText(
        *s.LabelL[3], {-6.0f, kLabelY[3]},
        {"PROGto", {-2.85f, -0.65f}, kLabelScale, HAlign::Left, VAlign::Top, kWhite, "TO"});
    s.PROGto->visible = false;

    s.scratchTxt = &addText(
        root, origin,
        {"scratchTxt", {-6.0f, -4.5f}, 0.6f, HAlign::Left, VAlign::Baseline, kWhite, "SCRATCH"});
    s.awytxt = &addText(
        root, origin,
        {"awytxt", {-4.0f, 4.2f}, 0.8f, HAlign::Left, VAlign::Baseline, kWhite, "AIRWAYS"});
    // Must equal awytxt's point above, as its two children are placed from it.
    const Point awy{-4.0f, 4.2f};
    s.awyFromLabel = &addText(
        *s.awytxt, awy, {"", {-0.4f, 4.2f}, 0.48f, HAlign::Left, VAlign::Baseline, kWhite, "FROM"});
    s.awyfromtxt = &addText(
        *s.awytxt, awy,
        {"awyfromtxt", {1.2f, 4.2f}, 0.8f, HAlign::Left, VAlign::Baseline, kGreen, "FOUCO"});

    // A triangle 0.3 wide and 0.35 high, its base at -4.5, the baseline of the scratchpad text;
    // the first point is repeated to close it.
    s.ovfyDelta = &addLines(
        root, "ovfyDelta",
        {{-5.95f, -4.5f, 0}, {-5.65f, -4.5f, 0}, {-5.8f, -4.15f, 0}, {-5.95f, -4.5f, 0}}, kWhite);
    s.ovfyDelta->visible = false;
    s.flechehaut =
        &addArrow(root, "flechehaut", {5.6f, -4.5f}, {5.6f, -4.0f}, {5.5f, -4.1f}, {5.7f, -4.1f});
    s.flechebas =
        &addArrow(root, "flechebas", {5.8f, -4.0f}, {5.8f, -4.5f}, {5.7f, -4.4f}, {5.9f, -4.4f});
    s.flechedroite =
        &addArrow(root, "flechedroite", {5.3f, 4.5f}, {5.8f, 4.5f}, {5.7f, 4.6f}, {5.7f, 4.4f});
    s.flechegauche =
        &addArrow(root, "flechegauche", {5.2f, 4.5f}, {4.7f, 4.5f}, {4.8f, 4.4f}, {4.8f, 4.6f});

    // The outline is drawn around zero by half sizes, so a box's position is its centre.
    const float hw = kBoxWidth / 2, hh = kBoxHeight / 2;
    // A pattern that starts hidden: the boxes below copy its outline, colour and line width, so a
    // change here before the loop reaches them all.
    s.carreorange =
        &addLines(root, "carreorange",
                  {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}, {-hw, -hh, 0}}, kAmber);
    s.carreorange->visible = false;
    for (const Point c : boxCentres()) {
        auto& box = root.addChild<scene::Lines>();
        box.nodes = s.carreorange->nodes;
        box.lineColor = s.carreorange->lineColor;
        box.lineWidth = s.carreorange->lineWidth;
        box.position = {c.x, c.y, 0};
        box.visible = false;
        // Keeps the order of boxCentres(), which makes the index here the index of the centre.
        s.boxes.push_back(&box);
    }
    s.carreZFW = &addSquare(root, "carreZFW", {5.3f, 3.0f}, 0.1f, 0, kAmber);
    s.carreZFW->visible = false;
    s.carreBLOCK = &addSquare(root, "carreBLOCK", {5.55f, 1.75f}, 0.1f, 0, kAmber);
    s.carreBLOCK->visible = false;

    // The cover is an opaque black square one unit in front of the texts. It is left visible,
    // which agrees with McduReader's starting state of an unpowered AC ESS bus; applyCover() hides
    // it once the bus has a suitable source.
    s.NOELEC = &addSquare(root, "NOELEC", origin, 20, 1, {0, 0, 0, 1});
    return s;
}

} // namespace mcdu
