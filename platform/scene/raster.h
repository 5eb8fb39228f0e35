#pragma once
// Anti-aliased filling of outlines straight into a 32-bit premultiplied
// picture, on the calling thread.
//
// Each edge adds its signed share of area to an accumulation row; a running
// sum along the row gives each pixel's covered area exactly. The painter's own
// fills hand every shape of more than a few dozen spans to helper threads and
// wait for them, which costs far more than the fill for the small shapes a
// display is made of; this keeps a draw call a few microseconds.

#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scene {

enum class FillRule { EvenOdd, NonZero };

class Raster
{
public:
    // The picture the fills go into: `stride` pixels from one row to the next
    // (`bits` may be null for a raster that only makes covers).
    void setTarget(std::uint32_t* bits, int width, int height, std::ptrdiff_t stride);

    // Adds the closed outline through `n` points (device pixels, y downward)
    // to the shape being built; parts outside the picture are clipped.
    void addContour(const QPointF* points, std::size_t n);
    // Adds the outline of a polyline `width` pixels wide with flat ends and
    // mitred corners (bevelled where the mitre would reach beyond twice the
    // width), every piece wound the same way so the non-zero rule joins them.
    void addStroke(const QPointF* points, std::size_t n, double width);

    // Fills the shape built so far with a premultiplied 0xAARRGGBB colour and
    // starts a new one. Without anti-aliasing a pixel is either covered by at
    // least half or not at all.
    void fill(std::uint32_t premultiplied, FillRule rule, bool antiAliased);
    // Writes the shape's cover (0 to 255) into `cover`, one byte per pixel of
    // the target's size, rows `width` apart, and starts a new shape.
    void fillCover(std::uint8_t* cover, FillRule rule, bool antiAliased);
    // Draws a cover made by fillCover with its top-left pixel at (x, y).
    void blendCover(const std::uint8_t* cover, int coverWidth, int coverHeight, int x, int y,
                    std::uint32_t premultiplied);

    // Fills and covers write only inside the rectangle from (x0, y0) up to
    // (x1, y1), exclusive; setTarget() opens it to the whole target again.
    // What is written inside is what an unclipped draw writes there.
    void setClip(int x0, int y0, int x1, int y1);
    // While measuring, fills and covers write nothing: they only widen the
    // written rectangle.
    void setMeasuring(bool measuring) { measuring_ = measuring; }
    // A rectangle holding every pixel written (or, measuring, that would
    // have been) since the last call, clipped: a fill's is the area its
    // sweep covers, which may reach a pixel or two past what it wrote;
    // x1 <= x0 when none.
    struct Rect
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        // Grows to hold `r` too.
        void unite(const Rect& r);
    };
    Rect takeWritten();

private:
    struct Edge
    {
        float x0, y0, x1, y1;
    };

    // The accumulation rows a fill of the shape sweeps: from pixel (left,
    // top), `rows` rows of `rowWidth` columns (two past the shape's right).
    struct Sweep
    {
        int left, top, rowWidth, rows;
    };
    Sweep sweepArea() const;
    void addEdge(double x0, double y0, double x1, double y1);
    void addClippedEdge(double x0, double y0, double x1, double y1);
    void addTriangle(QPointF a, QPointF b, QPointF c);
    void accumulate(const Edge& e, int left, int top, int rowWidth);
    // Calls put(y, x, n, cover) for each run of n pixels from (x, y) that
    // the shape covers alike, row by row, over `area` (sweepArea()) and
    // within the clip's rows.
    template <class Put> void sweep(const Sweep& area, FillRule rule, bool antiAliased, Put put);

    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
    std::vector<Edge> edges_;
    Rect clip_;
    Rect written_;
    bool measuring_ = false;
    std::vector<float> cover_;                    // accumulation rows, all zero between fills
    std::vector<int> firstTouched_, lastTouched_; // columns an edge touched, per row
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

} // namespace scene
