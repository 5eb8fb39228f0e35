#include "platform/scene/raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scene {

namespace {

// x * a / 255 on each channel of a packed pixel, rounded.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t rb = (x & 0xff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return ag | rb;
}

// Ceiling of a value of at least 0.
inline int ceilOf(float v)
{
    const int i = int(v);
    return float(i) < v ? i + 1 : i;
}

double signedArea(const QPointF* p, std::size_t n)
{
    double a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& q = p[(i + 1) % n];
        a += p[i].x() * q.y() - q.x() * p[i].y();
    }
    return a / 2;
}

} // namespace

void Raster::setTarget(std::uint32_t* bits, int width, int height, std::ptrdiff_t stride)
{
    bits_ = bits;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = stride;
    edges_.clear();
    clip_ = {0, 0, width_, height_};
}

void Raster::setClip(int x0, int y0, int x1, int y1)
{
    clip_ = {std::clamp(x0, 0, width_), std::clamp(y0, 0, height_), std::clamp(x1, 0, width_),
             std::clamp(y1, 0, height_)};
}

void Raster::Rect::unite(const Rect& r)
{
    if (r.empty()) return;
    *this = empty() ? r
                    : Rect{std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1),
                           std::max(y1, r.y1)};
}

Raster::Rect Raster::takeWritten()
{
    return std::exchange(written_, Rect{});
}

void Raster::addContour(const QPointF* points, std::size_t n)
{
    for (std::size_t i = 0; i + 1 < n; ++i)
        addEdge(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y());
    if (n > 2) addEdge(points[n - 1].x(), points[n - 1].y(), points[0].x(), points[0].y());
}

void Raster::addTriangle(QPointF a, QPointF b, QPointF c)
{
    // Wound like the segment quads (negative area) so that overlaps add up.
    const QPointF t[] = {a, b, c};
    if (signedArea(t, 3) > 0) std::swap(b, c);
    const QPointF u[] = {a, b, c};
    addContour(u, 3);
}

void Raster::addStroke(const QPointF* points, std::size_t n, double width)
{
    const double half = width / 2;
    if (!(half > 0)) return;
    QPointF prevUnit;
    bool havePrev = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF a = points[i];
        const QPointF d = points[i + 1] - a;
        const double len = std::hypot(d.x(), d.y());
        if (!(len > 0) || !std::isfinite(len)) continue;
        const QPointF u = d / len;
        const QPointF normal(-u.y() * half, u.x() * half);
        const QPointF quad[] = {a + normal, points[i + 1] + normal, points[i + 1] - normal,
                                a - normal};
        addContour(quad, 4);
        if (havePrev) {
            const double turn = prevUnit.x() * u.y() - prevUnit.y() * u.x();
            const double along = prevUnit.x() * u.x() + prevUnit.y() * u.y();
            if (std::abs(turn) > 1e-9 || along < 0) {
                // The gap opens on the outside of the turn.
                const double side = turn > 0 ? -1 : 1;
                const QPointF n0(-prevUnit.y() * half * side, prevUnit.x() * half * side);
                const QPointF n1 = normal * side;
                const QPointF m = n0 + n1;
                const double m2 = m.x() * m.x() + m.y() * m.y();
                // Past the limit the mitre is cut: both outer edges go on by
                // the limit and are joined there.
                const double limit = 2 * width;
                if (m2 > 1e-12 && 2 * half * half / std::sqrt(m2) <= limit) {
                    const QPointF tip = a + m * (2 * half * half / m2);
                    addTriangle(a, a + n0, tip);
                    addTriangle(a, tip, a + n1);
                } else {
                    const QPointF p0 = a + n0 + prevUnit * limit;
                    const QPointF p1 = a + n1 - u * limit;
                    addTriangle(a, a + n0, p0);
                    addTriangle(a, p0, p1);
                    addTriangle(a, p1, a + n1);
                }
            }
        }
        prevUnit = u;
        havePrev = true;
    }
}

void Raster::addEdge(double x0, double y0, double x1, double y1)
{
    const double w = width_;
    const double h = height_;
    if (x0 >= 0 && x0 <= w && x1 >= 0 && x1 <= w && y0 >= 0 && y0 <= h && y1 >= 0 && y1 <= h) {
        addClippedEdge(x0, y0, x1, y1); // the common case: inside the picture
        return;
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        y0 == y1)
        return;
    if ((y0 < 0 && y1 < 0) || (y0 > h && y1 > h)) return;
    // Rows outside the picture add nothing: cut the edge to the picture's
    // rows. Cut points are measured from the nearer end, so that an end far
    // outside cannot cost the precision of the part that is seen.
    const double dxdy = (x1 - x0) / (y1 - y0);
    auto xAt = [&](double y) {
        return std::abs(y - y0) < std::abs(y - y1) ? x0 + (y - y0) * dxdy : x1 + (y - y1) * dxdy;
    };
    double xa = x0, ya = y0, xb = x1, yb = y1;
    if (ya < 0 || ya > h) {
        ya = std::clamp(ya, 0.0, h);
        xa = xAt(ya);
    }
    if (yb < 0 || yb > h) {
        yb = std::clamp(yb, 0.0, h);
        xb = xAt(yb);
    }
    if (ya == yb || !std::isfinite(xa) || !std::isfinite(xb)) return;

    // Left of the picture an edge still covers the whole row to its right, so
    // that part runs down the left border; right of it, it covers nothing seen.
    struct Cut
    {
        double t, x, y;
    };
    Cut cuts[4] = {{0, xa, ya}};
    int count = 1;
    auto cutAt = [&](double x) {
        const double dydx = (yb - ya) / (xb - xa);
        const double y =
            std::abs(x - xa) < std::abs(x - xb) ? ya + (x - xa) * dydx : yb + (x - xb) * dydx;
        cuts[count++] = {(x - xa) / (xb - xa), x, std::clamp(y, 0.0, h)};
    };
    if ((xa < 0) != (xb < 0)) cutAt(0);
    if ((xa > w) != (xb > w)) cutAt(w);
    if (count == 3 && cuts[1].t > cuts[2].t) std::swap(cuts[1], cuts[2]);
    cuts[count++] = {1, xb, yb};
    for (int i = 0; i + 1 < count; ++i) {
        double px0 = cuts[i].x, px1 = cuts[i + 1].x;
        const double mid = (px0 + px1) / 2;
        if (mid <= 0) {
            px0 = px1 = 0;
        } else if (mid >= w) {
            px0 = px1 = w;
        } else {
            px0 = std::clamp(px0, 0.0, w);
            px1 = std::clamp(px1, 0.0, w);
        }
        addClippedEdge(px0, cuts[i].y, px1, cuts[i + 1].y);
    }
}

void Raster::addClippedEdge(double x0, double y0, double x1, double y1)
{
    if (y0 == y1) return;
    if (edges_.empty()) {
        minX_ = maxX_ = x0;
        minY_ = maxY_ = y0;
    }
    minX_ = std::min({minX_, x0, x1});
    maxX_ = std::max({maxX_, x0, x1});
    minY_ = std::min({minY_, y0, y1});
    maxY_ = std::max({maxY_, y0, y1});
    edges_.push_back({float(x0), float(y0), float(x1), float(y1)});
}

void Raster::accumulate(const Edge& e, int left, int top, int rowWidth)
{
    float x0 = e.x0 - float(left), y0 = e.y0 - float(top);
    float x1 = e.x1 - float(left), y1 = e.y1 - float(top);
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    if (!(y1 > y0)) return;
    // Every coordinate here is at least 0, so truncation is floor.
    const float dxdy = (x1 - x0) / (y1 - y0);
    const int firstRow = int(y0);
    const int endRow = ceilOf(y1);
    float x = x0;
    const float maxX = float(rowWidth - 2);
    for (int r = firstRow; r < endRow; ++r) {
        float* row = cover_.data() + std::ptrdiff_t(r) * rowWidth;
        const float dy = std::min(float(r + 1), y1) - std::max(float(r), y0);
        const float next = x + dxdy * dy;
        const float d = dy * dir;
        // Float steps can stray a hair outside the edge's own span.
        const float lo = std::clamp(std::min(x, next), 0.0f, maxX);
        const float hi = std::clamp(std::max(x, next), 0.0f, maxX);
        const int ilo = int(lo);
        const float loFloor = float(ilo);
        const int ihi = ceilOf(hi);
        firstTouched_[std::size_t(r)] = std::min(firstTouched_[std::size_t(r)], ilo);
        lastTouched_[std::size_t(r)] = std::max(lastTouched_[std::size_t(r)], ilo + 1);
        if (ihi <= ilo + 1) {
            // Within one column: the share right of the edge's middle.
            const float mid = (lo + hi) / 2 - loFloor;
            row[ilo] += d * (1 - mid);
            row[ilo + 1] += d * mid;
        } else {
            // Across columns: the area right of the edge grows by 1/(hi - lo)
            // of dy per pixel crossed, with triangles at both ends.
            const float s = 1 / (hi - lo);
            const float f0 = lo - loFloor;
            const float a0 = 0.5f * s * (1 - f0) * (1 - f0);
            const float f1 = hi - float(ihi) + 1;
            const float am = 0.5f * s * f1 * f1;
            row[ilo] += d * a0;
            if (ihi == ilo + 2) {
                row[ilo + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - f0);
                row[ilo + 1] += d * (a1 - a0);
                for (int i = ilo + 2; i < ihi - 1; ++i)
                    row[i] += d * s;
                const float a2 = a1 + float(ihi - ilo - 3) * s;
                row[ihi - 1] += d * (1 - a2 - am);
            }
            row[ihi] += d * am;
            lastTouched_[std::size_t(r)] = std::max(lastTouched_[std::size_t(r)], ihi);
        }
        x = next;
    }
}

Raster::Sweep Raster::sweepArea() const
{
    const int left = std::clamp(int(std::floor(minX_)), 0, width_);
    const int right = std::clamp(int(std::ceil(maxX_)), 0, width_);
    const int top = std::clamp(int(std::floor(minY_)), 0, height_);
    const int bottom = std::clamp(int(std::ceil(maxY_)), 0, height_);
    return {left, top, right - left + 2, bottom - top};
}

template <class Put> void Raster::sweep(const Sweep& area, FillRule rule, bool antiAliased, Put put)
{
    if (edges_.empty()) return;
    // Plain names, not a structured binding: the lambdas below capture them.
    const int left = area.left, top = area.top, rowWidth = area.rowWidth, rows = area.rows;
    if (rows <= 0 || left >= width_) {
        edges_.clear();
        return;
    }
    const std::size_t need = std::size_t(rowWidth) * std::size_t(rows);
    if (cover_.size() < need) cover_.resize(need, 0.0f);
    firstTouched_.assign(std::size_t(rows), rowWidth);
    lastTouched_.assign(std::size_t(rows), -1);
    for (const Edge& e : edges_)
        accumulate(e, left, top, rowWidth);
    edges_.clear();

    auto clearRow = [&](int r) {
        float* row = cover_.data() + std::ptrdiff_t(r) * rowWidth;
        const int first = firstTouched_[std::size_t(r)];
        const int last = lastTouched_[std::size_t(r)];
        if (last >= first) std::fill(row + first, row + last + 1, 0.0f);
    };
    // Rows outside the clip are only cleared.
    const int from = std::clamp(clip_.y0 - top, 0, rows);
    const int to = std::clamp(clip_.y1 - top, from, rows);
    for (int r = 0; r < from; ++r)
        clearRow(r);
    // Only the columns an edge touched need a look: before the first the
    // cover is nothing, after the last it stays what it was.
    const int visible = std::min(rowWidth, width_ - left);
    for (int r = from; r < to; ++r) {
        float* row = cover_.data() + std::ptrdiff_t(r) * rowWidth;
        const int first = firstTouched_[std::size_t(r)];
        const int last = lastTouched_[std::size_t(r)];
        const int end = std::min(last + 1, visible);
        float sum = 0;
        std::uint32_t cover = 0;
        int runStart = 0;
        for (int i = first; i < end; ++i) {
            // Between edges the cover stays what it was: runs of one cover.
            if (row[i] == 0) continue;
            sum += row[i];
            row[i] = 0;
            float c = std::abs(sum);
            if (rule == FillRule::EvenOdd && c > 1) {
                c -= 2 * float(int(c / 2));
                if (c > 1) c = 2 - c;
            }
            if (!antiAliased) c = c >= 0.5f ? 1.0f : 0.0f;
            const std::uint32_t next = std::min(255u, std::uint32_t(c * 255 + 0.5f));
            if (next == cover) continue;
            if (cover != 0) put(top + r, left + runStart, i - runStart, cover);
            cover = next;
            runStart = i;
        }
        if (cover != 0) put(top + r, left + runStart, visible - runStart, cover);
        for (int i = std::max(first, visible); i <= last; ++i)
            row[i] = 0;
    }
    for (int r = to; r < rows; ++r)
        clearRow(r);
}

void Raster::fill(std::uint32_t premultiplied, FillRule rule, bool antiAliased)
{
    if (!bits_ || edges_.empty()) {
        edges_.clear();
        return;
    }
    // What the sweep may write: its rows, and its columns up to the end of
    // its last run, within the clip. Taken whole rather than span by span,
    // which would cost every span of every fill.
    const Sweep area = sweepArea();
    written_.unite({std::max(area.left, clip_.x0), std::max(area.top, clip_.y0),
                    std::min({area.left + area.rowWidth, width_, clip_.x1}),
                    std::min(area.top + area.rows, clip_.y1)});
    if (measuring_) {
        edges_.clear();
        return;
    }
    const bool opaque = premultiplied >> 24 == 255;
    // Kept in locals over the sweep: the pixel stores below may alias members.
    const int clipLeft = clip_.x0, clipRight = clip_.x1;
    std::uint32_t* const bits = bits_;
    const std::ptrdiff_t stride = stride_;
    // The sweep keeps to the picture's columns: only a narrower clip needs a
    // test on each span.
    const bool clipped = clipLeft > 0 || clipRight < width_;
    sweep(area, rule, antiAliased, [&](int y, int x, int n, std::uint32_t cover) {
        if (clipped) {
            const int x1 = std::min(x + n, clipRight);
            x = std::max(x, clipLeft);
            n = x1 - x;
            if (n <= 0) return;
        }
        std::uint32_t* dst = bits + std::ptrdiff_t(y) * stride + x;
        if (cover == 255 && opaque) {
            std::fill_n(dst, n, premultiplied);
            return;
        }
        const std::uint32_t src = cover == 255 ? premultiplied : byteMul(premultiplied, cover);
        const std::uint32_t keep = 255 - (src >> 24);
        for (int i = 0; i < n; ++i)
            dst[i] = src + byteMul(dst[i], keep);
    });
}

void Raster::fillCover(std::uint8_t* cover, FillRule rule, bool antiAliased)
{
    sweep(sweepArea(), rule, antiAliased, [&](int y, int x, int n, std::uint32_t c) {
        std::fill_n(cover + std::ptrdiff_t(y) * width_ + x, n, std::uint8_t(c));
    });
}

void Raster::blendCover(const std::uint8_t* cover, int coverWidth, int coverHeight, int x, int y,
                        std::uint32_t premultiplied)
{
    if (!bits_) return;
    const int x0 = std::max(clip_.x0 - x, 0), x1 = std::min(coverWidth, clip_.x1 - x);
    const int y0 = std::max(clip_.y0 - y, 0), y1 = std::min(coverHeight, clip_.y1 - y);
    if (x1 <= x0 || y1 <= y0) return;
    written_.unite({x + x0, y + y0, x + x1, y + y1});
    if (measuring_) return;
    const bool opaque = premultiplied >> 24 == 255;
    for (int r = y0; r < y1; ++r) {
        const std::uint8_t* c = cover + std::ptrdiff_t(r) * coverWidth;
        std::uint32_t* dst = bits_ + std::ptrdiff_t(y + r) * stride_ + x;
        for (int i = x0; i < x1; ++i) {
            const std::uint32_t k = c[i];
            if (k == 0) continue;
            if (k == 255 && opaque) {
                dst[i] = premultiplied;
                continue;
            }
            const std::uint32_t src = k == 255 ? premultiplied : byteMul(premultiplied, k);
            dst[i] = src + byteMul(dst[i], 255 - (src >> 24));
        }
    }
}

} // namespace scene
