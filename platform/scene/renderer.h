#pragma once
// Draws a scene with QPainter, orthographically, as a camera sees it.
//
// Every shown object is drawn once, far to near by the depth of its origin
// along the line of sight (painter's order; objects at the same depth keep
// tree order, later on top). Lines use cosmetic pens (width in device pixels);
// texts are glyph outlines scaled to their em square; colours keep their alpha.
// The renderer keeps scratch buffers and a cache of text outlines between
// frames, so drawing the same scene again allocates little.

#include "platform/scene/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/objects.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;

namespace scene {

struct RenderOptions
{
    bool antiAliasing = true;
    Rgba background{0, 0, 0, 1};
};

class Renderer
{
public:
    // Fills the `size` area with the background, then draws what is shown of
    // each subtree (a subtree under a hidden ancestor draws nothing).
    void render(QPainter& painter, std::span<const Node* const> subtrees, const Camera& camera,
                QSize size, const RenderOptions& options);
    QImage renderImage(std::span<const Node* const> subtrees, const Camera& camera, QSize size,
                       const RenderOptions& options);

private:
    struct Item
    {
        double depth;
        std::uint32_t order;
        const Node* node;
        Affine world;
    };
    struct TextShape
    {
        QPainterPath path; // flattened outline, 100 px per em, baseline at y 0, y downward
        double advance = 0;
        double ascent = 0;
        double descent = 0;
    };
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };

    void collect(const Node& node, const Affine& parentWorld, const View& view);
    void draw(QPainter& painter, const Item& item, const View& view);
    void drawLines(QPainter& painter, const Lines& lines, const Affine& world, const View& view);
    void drawPlane(QPainter& painter, const Plane& plane, const Affine& world, const View& view);
    void drawDisk(QPainter& painter, const Disk& disk, const Affine& world, const View& view);
    void drawPolygon(QPainter& painter, const Polygon& polygon, const Affine& world,
                     const View& view);
    void drawText(QPainter& painter, const Text& text, const Affine& world, const View& view);
    bool projectNodes(const std::vector<Vec3f>& nodes, const Affine& world, const View& view);
    const TextShape& textShape(const Text& text);

    std::vector<Item> items_;
    std::vector<QPointF> points_;
    std::unordered_map<std::string, TextShape, KeyHash, std::equal_to<>> textShapes_;
    std::string key_;
    std::uint32_t order_ = 0;
};

} // namespace scene
