/*
 * Builds the client's engine and warning picture as a scene tree and returns pointers to the nodes
 * that change later. The shared picture comes first; flap and slat targets are then hung under its
 * flap indicator, and memo rows, an arrow and a black cover under its face. Target outlines,
 * underlines and the arrow start hidden, so whoever holds the returned struct has to switch them
 * on. The pointers refer to nodes in the tree, which must stay in place as further children are
 * added.
 */
#include "clients/ewd/client_picture.h"

#include <initializer_list>
#include <vector>

namespace ewd {

namespace {

struct Point
{
    float x, y;
};

// Lifts flat points into the z = 0 plane, keeping their order.
std::vector<scene::Vec3f> nodesOf(std::initializer_list<Point> points)
{
    std::vector<scene::Vec3f> nodes;
    for (Point p : points)
        nodes.push_back({p.x, p.y, 0});
    return nodes;
}

// A cyan triangle outline, closed on its first corner.
scene::Lines& addTarget(scene::Node& group, Point a, Point b, Point c)
{
    auto& l = group.addChild<scene::Lines>();
    l.nodes = nodesOf({a, b, c, a});
    l.lineColor = kCyan;
    l.lineWidth = 2;
    l.visible = false;
    return l;
}

scene::Text& addMemoText(scene::Node& face, float x, float y, scene::HAlign h)
{
    auto& t = face.addChild<scene::Text>();
    t.position = {x, y, 0};
    t.fontName = "arial";
    t.textHeight = 0.5f;
    t.hAlign = h;
    t.vAlign = scene::VAlign::Center;
    t.material.emission = kGreen;
    return t;
}

// Needs flapIndicator to be set already. The array order is the index by which a target is later
// picked; flap targets lie at positive x, slat targets at negative x.
void addTargets(ClientPicture& p)
{
    scene::Node& g = *p.flapIndicator;
    p.flapTargets = {&addTarget(g, {1.1f, 0}, {1.4f, 0}, {1.1f, 0.2f}),
                     &addTarget(g, {1.6f, -0.3f}, {2.0f, -0.4f}, {1.7f, -0.15f}),
                     &addTarget(g, {1.9f, -0.75f}, {2.2f, -1.0f}, {2.0f, -0.6f}),
                     &addTarget(g, {2.1f, -1.35f}, {2.3f, -1.6f}, {2.25f, -1.25f})};
    p.slatTargets = {&addTarget(g, {-1.15f, 0.02f}, {-1.5f, 0.02f}, {-1.15f, 0.22f}),
                     &addTarget(g, {-1.45f, -0.33f}, {-1.8f, -0.48f}, {-1.6f, -0.18f}),
                     &addTarget(g, {-1.65f, -0.83f}, {-1.9f, -1.08f}, {-1.8f, -0.73f})};
}

void addMemoArea(ClientPicture& p)
{
    scene::Node& face = *p.face;
    for (std::size_t i = 0; i < kMemoRows; ++i) {
        // Rows step down by 0.5, the text height: row 0 sits at -4.0, row 1 at -4.5.
        const float y = -4.0f - 0.5f * static_cast<float>(i);
        MemoRow& row = p.memoRows[i];
        row.title = &addMemoText(face, -6.0f, y, scene::HAlign::Left);
        row.item = &addMemoText(face, -5.0f, y, scene::HAlign::Left);
        row.value = &addMemoText(face, 1.0f, y, scene::HAlign::Right);
        row.underline = &face.addChild<scene::Lines>();
        // Runs just under the title, at -4.225 for row 0, and stops at -5.1, short of the item
        // text that starts at -5.0.
        row.underline->nodes = nodesOf({{-6.0f, y - 0.225f}, {-5.1f, y - 0.225f}});
        row.underline->lineColor = kGreen;
        row.underline->lineWidth = 1;
        row.underline->visible = false;
    }
    p.memoArrow = &face.addChild<scene::Polygon>();
    // A downward arrow, symmetric about x = 1.12: the shaft runs from -5.7 to -6.0, then the head
    // widens to 0.4 and ends in the tip at -6.3.
    p.memoArrow->nodes = nodesOf({{1.02f, -5.7f},
                                  {1.22f, -5.7f},
                                  {1.22f, -6.0f},
                                  {1.32f, -6.0f},
                                  {1.12f, -6.3f},
                                  {0.92f, -6.0f},
                                  {1.02f, -6.0f}});
    p.memoArrow->material.emission = kGreen;
    p.memoArrow->visible = false;
}

} // namespace

ClientPicture buildClientPicture(scene::Node& parent)
{
    ClientPicture p;
    // Assigns just the base part of the struct. It has to come before the two add calls, which
    // dereference the face and flapIndicator pointers it fills in.
    static_cast<EwdPicture&>(p) = buildEwdPicture(parent);
    addTargets(p);
    addMemoArea(p);
    auto& cover = p.face->addChild<scene::Plane>("NOELEC");
    // At z = 1, apart from the targets and memo nodes at z = 0, and 20 units square, so that it
    // spans the coordinates used here.
    cover.position = {0, 0, 1};
    cover.width = 20;
    cover.height = 20;
    cover.material.emission = {0, 0, 0, 1};
    p.NOELEC = &cover;
    return p;
}

} // namespace ewd
