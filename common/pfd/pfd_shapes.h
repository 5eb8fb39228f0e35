#pragma once
// Small makers of the PFD's flat objects. Under the PFD root an object is
// turned to face the camera (its local x then runs to the viewer's right, y
// up); on the sky plane and under other facing objects it already does.
// Positions are in the parent's frame: under the root x is depth, y height and
// z across (positive to the left). Outlines and polygons take their nodes as
// (right, up) pairs in the object's own frame.

#include "platform/scene/objects.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace pfd::shapes {

inline constexpr scene::Rgba White{1, 1, 1, 1};
inline constexpr scene::Rgba Black{0, 0, 0, 1};
inline constexpr scene::Rgba Green{0.1961f, 0.8f, 0.1961f, 1};
inline constexpr scene::Rgba DarkGreen{0.1373f, 0.5569f, 0.1373f, 1};
inline constexpr scene::Rgba Cyan{0, 0.498f, 1, 1};
inline constexpr scene::Rgba Magenta{1, 0, 1, 1};
inline constexpr scene::Rgba Yellow{1, 1, 0, 1};
inline constexpr scene::Rgba Amber{0.85f, 0.53f, 0.1f, 1};
inline constexpr scene::Rgba Red{1, 0, 0, 1};
inline constexpr scene::Rgba TapeGrey{0.5f, 0.5f, 0.5f, 1};
inline constexpr scene::Rgba DarkGrey{0.2f, 0.2f, 0.2f, 1};

enum class Facing { Turn, AsParent };

struct Point
{
    float right, up;
};

inline void face(scene::Node& node, Facing facing)
{
    if (facing == Facing::Turn) node.setDirection({1, 0, 0});
}

inline scene::Node& group(scene::Node& parent, std::string name, scene::Vec3f at = {},
                          bool visible = true)
{
    auto& g = parent.addChild(std::move(name));
    g.position = at;
    g.visible = visible;
    return g;
}

inline scene::Lines& lines(scene::Node& parent, std::string name, scene::Vec3f at,
                           std::initializer_list<Point> nodes, scene::Rgba colour, float width,
                           Facing facing = Facing::Turn)
{
    auto& l = parent.addChild<scene::Lines>(std::move(name));
    face(l, facing);
    l.position = at;
    for (const Point p : nodes)
        l.nodes.push_back({p.right, p.up, 0});
    l.lineColor = colour;
    l.lineWidth = width;
    return l;
}

inline scene::Plane& plane(scene::Node& parent, std::string name, scene::Vec3f at, float width,
                           float height, scene::Rgba colour, Facing facing = Facing::Turn)
{
    auto& p = parent.addChild<scene::Plane>(std::move(name));
    face(p, facing);
    p.position = at;
    p.width = width;
    p.height = height;
    p.material.emission = colour;
    return p;
}

inline scene::Polygon& polygon(scene::Node& parent, std::string name, scene::Vec3f at,
                               std::initializer_list<Point> nodes, scene::Rgba colour,
                               Facing facing = Facing::Turn)
{
    auto& p = parent.addChild<scene::Polygon>(std::move(name));
    face(p, facing);
    p.position = at;
    for (const Point n : nodes)
        p.nodes.push_back({n.right, n.up, 0});
    p.material.emission = colour;
    return p;
}

inline scene::Disk& disk(scene::Node& parent, std::string name, scene::Vec3f at, float inner,
                         float outer, scene::Rgba colour, Facing facing = Facing::Turn)
{
    auto& d = parent.addChild<scene::Disk>(std::move(name));
    face(d, facing);
    d.position = at;
    d.innerRadius = inner;
    d.outerRadius = outer;
    d.material.emission = colour;
    return d;
}

struct TextLook
{
    float height = 0.17f; // em square, scene units
    scene::Rgba colour = White;
    scene::HAlign hAlign = scene::HAlign::Center;
    scene::VAlign vAlign = scene::VAlign::Center;
    bool bold = false;
    Facing facing = Facing::Turn;
};

inline scene::Text& text(scene::Node& parent, std::string name, scene::Vec3f at,
                         std::string content, const TextLook& look = {})
{
    auto& t = parent.addChild<scene::Text>(std::move(name));
    face(t, look.facing);
    t.position = at;
    t.text = std::move(content);
    t.fontName = "Arial";
    t.textHeight = look.height;
    t.material.emission = look.colour;
    t.hAlign = look.hAlign;
    t.vAlign = look.vAlign;
    t.bold = look.bold;
    return t;
}

} // namespace pfd::shapes
