#pragma once
// The drawable kinds of node. Each draws in its local frame (see node.h) with
// the colour of its material's emission, except lines, which have their own.

#include "platform/scene/node.h"

#include <string>
#include <vector>

namespace scene {

// Kept so templates can hand it on; markers at the nodes are never drawn.
enum class NodeMarkers { Invisible, Axes };

// A polyline through `nodes` in order, `lineWidth` device pixels wide whatever
// the zoom. Fewer than two nodes draw nothing.
class Lines : public Node
{
public:
    static constexpr Kind kKind = Kind::Lines;
    explicit Lines(Init init) : Node(init, kKind) {}

    std::vector<Vec3f> nodes;
    Rgba lineColor{1, 1, 1, 1};
    float lineWidth = 1; // pixels
    NodeMarkers nodeMarkers = NodeMarkers::Invisible;
};

// A width x height rectangle centred on the origin in the local X-Y plane,
// filled with the emission colour, or showing the material's texture (top row
// at +Y) while that is enabled.
class Plane : public Node
{
public:
    static constexpr Kind kKind = Kind::Plane;
    explicit Plane(Init init) : Node(init, kKind) {}

    float width = 1;
    float height = 1;
};

// A filled ring sector in the local X-Y plane between the two radii. Angles are
// degrees measured clockwise from local +Y (as seen from +Z); a negative sweep
// runs the other way; a sweep of 360 or more is the whole ring.
class Disk : public Node
{
public:
    static constexpr Kind kKind = Kind::Disk;
    explicit Disk(Init init) : Node(init, kKind) {}

    float innerRadius = 0;
    float outerRadius = 0.5f;
    float startAngle = 0;
    float sweepAngle = 360;
};

// A filled outline through `nodes` (even-odd rule); fewer than three draw nothing.
class Polygon : public Node
{
public:
    static constexpr Kind kKind = Kind::Polygon;
    explicit Polygon(Init init) : Node(init, kKind) {}

    std::vector<Vec3f> nodes;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Baseline, Top, Center, Bottom };

// Flat text in the local X-Y plane, reading along +X. Its em square is
// `textHeight` local units, or 1 when textHeight is 0 (so a text sized only by
// its scale s has an em square of s). The alignment says which end of the
// advance, and which font line (ascent, descent, their middle, baseline), sits
// at the origin.
class Text : public Node
{
public:
    static constexpr Kind kKind = Kind::Text;
    explicit Text(Init init) : Node(init, kKind) {}

    std::string text; // Latin-1 bytes (0xB0 is the degree sign)
    std::string fontName = "Arial";
    bool bold = false;
    float textHeight = 0;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Baseline;
};

} // namespace scene
