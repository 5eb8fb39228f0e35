#pragma once
// Draws a scene orthographically, as a camera sees it, onto a QPainter or
// into an image.
//
// Every shown object is drawn once, far to near by the depth of its origin
// along the line of sight (painter's order; objects at the same depth keep
// tree order, later on top). Lines use cosmetic pens (width in device pixels,
// at least one); texts are glyph outlines scaled to their em square; colours
// keep their alpha.
//
// The picture is drawn into an image the renderer keeps and then copied to the
// painter. Fills are done by the renderer's own rasteriser on the calling
// thread (see raster.h); only textured planes go through a painter. A picture
// whose every drawn value is the same as last time is not drawn again: the
// kept image is copied (a texture counts as the same while the same image
// object is set: a changed picture comes as a new image). When only a few
// objects changed (a blinking label), only the rectangle they covered before
// and cover now is drawn again, from every object, to the same pixels a whole
// picture would have there. Upright texts are
// drawn from covers kept per string, size and quarter-pixel position.
// Scratch buffers and the caches live from frame to frame, so drawing the
// same scene again allocates nothing.

#include "platform/scene/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/objects.h"
#include "platform/scene/raster.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;
class QTransform;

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

    // Pictures drawn since this renderer was made, and those of them that
    // were the kept image again.
    std::uint64_t picturesDrawn() const { return drawn_; }
    std::uint64_t picturesReused() const { return reused_; }
    // Pictures of which only the changed objects' rectangle was drawn again.
    std::uint64_t picturesPatched() const { return patched_; }

private:
    struct Item
    {
        double depth;
        std::uint32_t order;
        const Node* node;
        Affine world;
    };
    struct Outline
    {
        std::vector<QPointF> points;     // of every contour, one after the other
        std::vector<std::uint32_t> ends; // where each contour ends in points
    };
    struct TextShape
    {
        // The flattened outline, 100 px per em, baseline at y 0, y downward
        // (level 0), and the same simplified to within 1/4, 1/2, 1, 2, 4 and
        // 8 of those pixels, made when first needed: a small text is drawn
        // from a coarse level.
        mutable std::array<Outline, 7> levels;
        FillRule rule = FillRule::NonZero;
        QRectF bounds;
        double advance = 0;
        double ascent = 0;
        double descent = 0;
    };
    // A text's cover at one size and sub-pixel position, its top-left pixel
    // (left, top) from the pixel the text's origin falls in.
    struct TextCover
    {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint8_t> cover;
    };
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };

    // Brings picture_ up to date for this scene, size and pixel ratio.
    void paint(std::span<const Node* const> subtrees, const Camera& camera, QSize size,
               double pixelRatio, const RenderOptions& options);
    void collect(const Node& node, const Affine& parentWorld, const View& view);
    bool patch(const View& view, std::size_t headerEnd, const RenderOptions& options);
    void describe(const Item& item);
    void draw(const Item& item, const View& view);
    void drawLines(const Lines& lines, const Affine& world, const View& view);
    void drawPlane(const Plane& plane, const Affine& world, const View& view);
    void drawDisk(const Disk& disk, const Affine& world, const View& view);
    void drawPolygon(const Polygon& polygon, const Affine& world, const View& view);
    void drawText(const Text& text, const Affine& world, const View& view);
    bool drawCachedText(const TextShape& shape, const QTransform& m, const Rgba& colour);
    void addOutline(Raster& raster, const TextShape& shape, const QTransform& m);
    static void simplify(const Outline& from, double tolerance, Outline& to);
    void fill(const Rgba& colour, FillRule rule);
    QTransform planeTransform(const Affine& world, const View& view) const;
    bool projectNodes(const std::vector<Vec3f>& nodes, const Affine& world, const View& view);
    const TextShape& textShape(const Text& text);
    template <class T> void put(const T& value);
    template <class T, bool F> void put(const Drawn<T, F>& value) { put(value.get()); }

    std::vector<Item> items_;
    std::vector<QPointF> points_;
    std::unordered_map<std::string, TextShape, KeyHash, std::equal_to<>> textShapes_;
    std::unordered_map<std::string, TextCover, KeyHash, std::equal_to<>> covers_;
    std::size_t coverBytes_ = 0;
    Raster coverRaster_;
    std::string key_;
    std::uint32_t order_ = 0;
    Raster raster_;
    QImage picture_;
    double pixelRatio_ = 1;
    bool antiAliasing_ = true;
    // Every value the last picture was drawn from, and this one's.
    std::string look_, lastLook_;
    // Where each object's values end in look_; and of each object of the
    // last picture, its node, where its values end in lastLook_ and the
    // pixels it wrote.
    struct Painted
    {
        const Node* node;
        std::size_t end;
        Raster::Rect written;
    };
    std::vector<std::size_t> itemEnds_;
    std::vector<Painted> painted_;
    bool textured_ = false, lastTextured_ = false;
    std::vector<std::size_t> changed_;
    std::uint64_t drawn_ = 0;
    std::uint64_t reused_ = 0;
    std::uint64_t patched_ = 0;
};

} // namespace scene
