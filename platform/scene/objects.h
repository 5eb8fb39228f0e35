#pragma once
// The drawable kinds of node. Each draws in its local frame (see node.h) with
// the colour of its material's emission, except lines, which have their own.
// Their drawn fields are Drawn values (node.h): writing one marks the scene.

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

    Drawn<std::vector<Vec3f>> nodes{this};
    Drawn<Rgba> lineColor{this, {1, 1, 1, 1}};
    Drawn<float> lineWidth{this, 1}; // pixels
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

    Drawn<float> width{this, 1};
    Drawn<float> height{this, 1};
};

// A filled ring sector in the local X-Y plane between the two radii. Angles are
// degrees measured clockwise from local +Y (as seen from +Z); a negative sweep
// runs the other way; a sweep of 360 or more is the whole ring.
class Disk : public Node
{
public:
    static constexpr Kind kKind = Kind::Disk;
    explicit Disk(Init init) : Node(init, kKind) {}

    Drawn<float> innerRadius{this, 0};
    Drawn<float> outerRadius{this, 0.5f};
    Drawn<float> startAngle{this, 0};
    Drawn<float> sweepAngle{this, 360};
};

// A filled outline through `nodes` (even-odd rule); fewer than three draw nothing.
class Polygon : public Node
{
public:
    static constexpr Kind kKind = Kind::Polygon;
    explicit Polygon(Init init) : Node(init, kKind) {}

    Drawn<std::vector<Vec3f>> nodes{this};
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

    Drawn<std::string> text{this}; // Latin-1 bytes (0xB0 is the degree sign)
    Drawn<std::string> fontName{this, "Arial"};
    Drawn<bool> bold{this, false};
    Drawn<float> textHeight{this, 0};
    Drawn<HAlign> hAlign{this, HAlign::Left};
    Drawn<VAlign> vAlign{this, VAlign::Baseline};
};

} // namespace scene
