/*
 * Turns subtrees of a scene into pixels of one kept image. For each picture, the visible nodes are
 * collected and sorted far to near, and every value they are drawn from is written into a byte
 * string. Comparing that string with the last one decides between keeping the image, redrawing one
 * rectangle and redrawing everything. The drawing methods share points_, key_ and the raster as
 * scratch space, so they depend on running one at a time and in the order paint() sets. Text takes
 * a longer path, through cached outlines and, when upright, cached covers.
 */
#include "platform/scene/renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace scene {

namespace {

constexpr double kReferencePixels = 100; // outline size texts are shaped at
constexpr std::size_t kMaxTextShapes = 4096;
// Depths are rounded to this grid before sorting, so 2.0 and 2.0000000001 both become 2000000 and
// tree order decides. Comparing raw depths with a tolerance instead would not give std::sort a
// consistent order.
constexpr double kDepthQuantum = 1e6; // per unit: rounding noise is not a depth
constexpr double kChordTolerancePx = 0.2;
constexpr double kOutlineTolerance = 0.25; // of the first simplified level, outline pixels
constexpr double kTextTolerancePx = 0.1;   // how far a drawn outline may stray
constexpr int kTextPhases = 4;             // cover positions per pixel
// A larger cover is not made: a text needing 400 x 200 = 80000 pixels is over the 65536 here and
// is filled from its outline.
constexpr std::size_t kMaxCoverPixels = 256 * 256;
constexpr std::size_t kMaxCoverBytes = std::size_t(16) << 20;

// NaN and both infinities give 0, so an infinite channel turns black rather than full; finite
// values are clamped to 0..1, the range QColor::fromRgbF accepts.
float unit(float v)
{
    return std::isfinite(v) ? std::min(std::max(v, 0.0f), 1.0f) : 0.0f;
}

QColor toQColor(const Rgba& c)
{
    return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

// The pixel value in the format of picture_ (ARGB32_Premultiplied). Half-transparent red (1, 0, 0,
// 0.5) becomes 0x80800000: the red is already scaled by the alpha.
std::uint32_t premultiplied(const Rgba& c)
{
    return qPremultiply(toQColor(c).rgba());
}

// False for a plane seen edge-on, whose determinant is about 0 because it collapses to a line, and
// for NaN or infinite placements. Callers test this before using the determinant as a scale.
bool drawable(const QTransform& t)
{
    const double det = t.determinant();
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(t.dx()) &&
           std::isfinite(t.dy());
}

// Distance from p to the segment a-b.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // The clamp makes points beyond an end measure to that end: for a (0,0), b (2,0), p (5,4) the
    // raw value 10/4 = 2.5 becomes 1 and the distance is 5. With a equal to b, as in a contour
    // that closes on its first point, it is the distance to that point.
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + ab * t);
    return std::sqrt(QPointF::dotProduct(d, d));
}

} // namespace

// Each contour of `from` with only the points needed to stay within
// `tolerance` of it (Douglas-Peucker).
void Renderer::simplify(const Outline& from, double tolerance, Outline& to)
{
    std::size_t begin = 0;
    std::vector<char> keep;
    // Stretches still to be checked, as index pairs whose two ends are already kept. An explicit
    // stack replaces recursion, and it is empty again after each contour.
    std::vector<std::pair<std::size_t, std::size_t>> todo;
    for (const std::uint32_t end : from.ends) {
        const QPointF* p = from.points.data() + begin;
        const std::size_t n = end - begin;
        keep.assign(n, 0);
        // The ends of a contour are kept whatever the tolerance, and an empty contour still gets
        // its entry in `to.ends`.
        if (n > 0) keep.front() = keep.back() = 1;
        if (n > 2) todo.emplace_back(0, n - 1);
        while (!todo.empty()) {
            const auto [a, b] = todo.back();
            todo.pop_back();
            double worst = 0;
            std::size_t at = a;
            for (std::size_t i = a + 1; i < b; ++i) {
                const double d = segmentDistance(p[i], p[a], p[b]);
                if (d > worst) worst = d, at = i;
            }
            // With tolerance 0.25 the points (0,0), (1,0.4), (2,1), (3,0) first split at (2,1), 1
            // away from the base line. (1,0.4) is then only about 0.09 from the segment
            // (0,0)-(2,1) and is dropped. Stretches whose points all lie on the segment also stop
            // here, so a split never happens at `a` itself.
            if (worst <= tolerance) continue;
            keep[at] = 1;
            if (at - a > 1) todo.emplace_back(a, at);
            if (b - at > 1) todo.emplace_back(at, b);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (keep[i]) to.points.push_back(p[i]);
        to.ends.push_back(std::uint32_t(to.points.size()));
        begin = end;
    }
}

void Renderer::render(QPainter& painter, std::span<const Node* const> subtrees,
                      const Camera& camera, QSize size, const RenderOptions& options)
{
    // Device pixels per logical pixel of the target; picture_ is made at device resolution so that
    // it is not blurred when copied.
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    paint(subtrees, camera, size, ratio, options);
    if (picture_.isNull()) return;
    painter.save();
    // Source mode replaces the target's pixels, alpha included; the default mode would blend a
    // translucent background with what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (ratio == 1.0)
        painter.drawImage(QPoint(0, 0), picture_);
    else
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture_);
    // Gives the caller back its own composition mode.
    painter.restore();
}

QImage Renderer::renderImage(std::span<const Node* const> subtrees, const Camera& camera,
                             QSize size, const RenderOptions& options)
{
    paint(subtrees, camera, size, 1.0, options);
    // The returned image shares its pixels with picture_. QImage detaches when picture_ is next
    // written, so the caller's copy keeps its content.
    return picture_;
}

// Appends the raw bytes of a value to look_. Comparing bytes rather than numbers means a NaN
// equals itself and does not force a redraw each time.
template <class T> void Renderer::put(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    look_.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

void Renderer::paint(std::span<const Node* const> subtrees, const Camera& camera, QSize size,
                     double pixelRatio, const RenderOptions& options)
{
    // Rounded to whole pixels: 801 x 600 at a ratio of 1.25 gives 1001 x 750.
    const QSize device(int(std::lround(size.width() * pixelRatio)),
                       int(std::lround(size.height() * pixelRatio)));
    if (device.isEmpty()) {
        picture_ = QImage();
        // An empty area forgets the last picture, so the next real size is drawn whole.
        lastLook_.clear();
        return;
    }
    pixelRatio_ = pixelRatio;
    antiAliasing_ = options.antiAliasing;

    // The view works in logical pixels; planeTransform() and projectNodes() multiply by
    // pixelRatio_ afterwards.
    const View view(camera, size.width(), size.height());
    items_.clear();
    order_ = 0;
    // With an invalid view no items are collected and the picture is just the background.
    if (view.valid()) {
        for (const Node* root : subtrees) {
            // collect() tests only the node's own flag and those below it, so hidden ancestors of
            // a root have to be caught here.
            if (!root || !root->shown()) continue;
            const Node* parent = root->parent();
            collect(*root, parent ? parent->worldTransform() : Affine{}, view);
        }
    }
    // Larger depth first, so nearer objects paint over farther ones. `order` is unique within a
    // picture, which makes the result fully determined although std::sort is not stable.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });

    // Everything the picture is drawn from, in drawing order.
    look_.clear();
    put(device.width());
    put(device.height());
    put(pixelRatio);
    put(options.antiAliasing);
    put(options.background);
    put(view.valid());
    put(camera.position);
    put(camera.targetPoint());
    put(camera.up);
    put(camera.focalLength);
    put(camera.sceneScale);
    const std::size_t headerEnd = look_.size();
    itemEnds_.clear();
    textured_ = false;
    for (const Item& item : items_) {
        describe(item);
        itemEnds_.push_back(look_.size());
    }
    // Counts every picture with a non-empty size, including those reused or patched below.
    ++drawn_;
    if (picture_.size() == device && look_ == lastLook_) {
        ++reused_;
        return;
    }
    // patch() may give up after measuring; the whole drawing below does not depend on anything it
    // left behind.
    if (picture_.size() == device && patch(view, headerEnd, options)) {
        ++patched_;
    } else {
        if (picture_.size() != device)
            picture_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        // If the image could not be allocated, render() leaves its painter untouched.
        if (picture_.isNull()) {
            lastLook_.clear();
            return;
        }
        picture_.fill(premultiplied(options.background));
        raster_.setTarget(reinterpret_cast<std::uint32_t*>(picture_.bits()), device.width(),
                          device.height(), picture_.bytesPerLine() / 4);
        painted_.clear();
        // Drops any extent left from earlier drawing, so that the first object records only its
        // own.
        raster_.takeWritten();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            draw(items_[i], view);
            painted_.push_back({items_[i].node, itemEnds_[i], raster_.takeWritten()});
        }
    }
    // Swapping keeps both buffers' capacity for the next picture. It must come after patch(),
    // which compares the two.
    look_.swap(lastLook_);
    lastTextured_ = textured_;
}

// Draws again only the rectangle the changed objects wrote in the last
// picture and write now, when the same objects are drawn in the same order
// and a few changed. Every object is drawn clipped to that rectangle, so it
// gets the pixels a whole picture has there. False (nothing drawn) when a
// whole picture is due. Textured planes are drawn through a painter, whose
// pixels the raster does not see: a picture with one is drawn whole.
bool Renderer::patch(const View& view, std::size_t headerEnd, const RenderOptions& options)
{
    // With more changed objects than this the picture is drawn whole.
    constexpr std::size_t kMaxChanged = 8;
    // The values before the objects' (size, camera, options) have a fixed size.
    if (textured_ || lastTextured_ || items_.size() != painted_.size() ||
        lastLook_.compare(0, headerEnd, look_, 0, headerEnd) != 0)
        return false;
    changed_.clear();
    // The two strings are walked with separate offsets, because an object may change length. If
    // the first object grows from 50 to 54 bytes after a 100-byte header, the second is compared
    // at 154 in look_ with 150 in lastLook_ and still counts as unchanged.
    std::size_t begin = headerEnd;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Painted& last = painted_[i];
        const std::size_t end = itemEnds_[i], lastBegin = i ? painted_[i - 1].end : headerEnd;
        // The recorded rectangles belong to nodes by position, so a different node or a changed
        // drawing order makes them useless.
        if (items_[i].node != last.node) return false;
        if (end - begin != last.end - lastBegin ||
            look_.compare(begin, end - begin, lastLook_, lastBegin, end - begin) != 0) {
            if (changed_.size() == kMaxChanged) return false;
            changed_.push_back(i);
        }
        begin = end;
    }
    // The objects' values now end where this picture's do; the earlier ends
    // were needed only for the comparison above.
    for (std::size_t i = 0; i < items_.size(); ++i)
        painted_[i].end = itemEnds_[i];

    // The changed objects' pixels now, measured without writing.
    raster_.setTarget(reinterpret_cast<std::uint32_t*>(picture_.bits()), picture_.width(),
                      picture_.height(), picture_.bytesPerLine() / 4);
    raster_.setMeasuring(true);
    raster_.takeWritten();
    Raster::Rect dirty;
    for (std::size_t i : changed_) {
        // The old extent goes in before it is overwritten: where an object has moved away, the
        // background and the objects behind it must come back.
        dirty.unite(painted_[i].written);
        draw(items_[i], view);
        painted_[i].written = raster_.takeWritten();
        dirty.unite(painted_[i].written);
    }
    raster_.setMeasuring(false);
    // The changed objects touched no pixel before and touch none now, so the picture already is
    // right.
    if (dirty.empty()) return true;
    // A large rectangle costs as much as the whole picture.
    if (std::int64_t(dirty.x1 - dirty.x0) * (dirty.y1 - dirty.y0) * 2 >
        std::int64_t(picture_.width()) * picture_.height()) {
        // For 800 x 600 the limit is 240000 pixels, so a 500 x 500 rectangle ends here. painted_
        // already holds new ends and extents, but paint() clears and refills it.
        return false;
    }

    // The rectangle is reset to the background first; drawing translucent objects or soft edges
    // over the old pixels would add them up twice.
    const std::uint32_t pixel = premultiplied(options.background);
    auto* bits = reinterpret_cast<std::uint32_t*>(picture_.bits());
    const std::ptrdiff_t stride = picture_.bytesPerLine() / 4;
    for (int y = dirty.y0; y < dirty.y1; ++y)
        std::fill(bits + y * stride + dirty.x0, bits + y * stride + dirty.x1, pixel);
    raster_.setClip(dirty.x0, dirty.y0, dirty.x1, dirty.y1);
    for (const Item& item : items_)
        draw(item, view);
    // The extents of this clipped pass are thrown away: painted_ must keep those not cut to the
    // rectangle for the next patch.
    raster_.takeWritten();
    // Back to the whole picture, or later drawing would stay confined to this rectangle.
    raster_.setClip(0, 0, picture_.width(), picture_.height());
    return true;
}

// Walks the tree parent before children, handing each the accumulated transform. A hidden node
// ends its whole branch.
void Renderer::collect(const Node& node, const Affine& parentWorld, const View& view)
{
    if (!node.visible) return;
    const Affine world = parentWorld * node.localTransform();
    if (node.kind() != Kind::Group) {
        // Only the object's origin is used, so a large tilted object is sorted as a single depth.
        // An object with a non-finite placement is skipped, yet its children are still visited.
        const double depth = view.depth(world.t);
        if (world.isFinite() && std::isfinite(depth))
            items_.push_back({std::nearbyint(depth * kDepthQuantum), order_++, &node, world});
    }
    for (std::size_t i = 0; i < node.childCount(); ++i)
        collect(node.child(i), world, view);
}

// Must write every value that draw() reads for the item. One left out here could change without
// the picture being redrawn.
void Renderer::describe(const Item& item)
{
    const Node& n = *item.node;
    put(n.kind());
    put(item.world);
    auto putNodes = [&](const std::vector<Vec3f>& nodes) {
        // The length goes first to keep neighbouring fields apart: font "ab" with text "c" would
        // otherwise give the same bytes as font "a" with text "bc".
        put(nodes.size());
        look_.append(reinterpret_cast<const char*>(nodes.data()), nodes.size() * sizeof(Vec3f));
    };
    auto putString = [&](const std::string& s) {
        put(s.size());
        look_.append(s);
    };
    switch (n.kind()) {
    case Kind::Group:
        break;
    case Kind::Lines: {
        const Lines& l = *n.as<Lines>();
        put(l.lineColor);
        put(l.lineWidth);
        putNodes(l.nodes);
        break;
    }
    case Kind::Plane: {
        const Plane& p = *n.as<Plane>();
        put(p.width);
        put(p.height);
        put(p.material.emission);
        const Image* tex = p.material.textureEnabled ? p.material.texture->get() : nullptr;
        // The address stands for the texture's content; the pixels are not compared.
        put(tex);
        textured_ = textured_ || tex;
        if (tex) {
            put(tex->width());
            put(tex->height());
        }
        break;
    }
    case Kind::Disk: {
        const Disk& d = *n.as<Disk>();
        put(d.innerRadius);
        put(d.outerRadius);
        put(d.startAngle);
        put(d.sweepAngle);
        put(d.material.emission);
        break;
    }
    case Kind::Polygon: {
        const Polygon& p = *n.as<Polygon>();
        put(p.material.emission);
        putNodes(p.nodes);
        break;
    }
    case Kind::Text: {
        const Text& t = *n.as<Text>();
        put(t.material.emission);
        put(t.bold);
        put(t.textHeight);
        put(t.hAlign);
        put(t.vAlign);
        putString(t.fontName);
        putString(t.text);
        break;
    }
    }
}

// Runs in three settings: for a whole picture, while measuring, and clipped in patch(). An item
// must produce the same pixels in each, so nothing here may depend on the pass.
void Renderer::draw(const Item& item, const View& view)
{
    const Node& n = *item.node;
    switch (n.kind()) {
    case Kind::Group:
        break;
    case Kind::Lines:
        drawLines(*n.as<Lines>(), item.world, view);
        break;
    case Kind::Plane:
        drawPlane(*n.as<Plane>(), item.world, view);
        break;
    case Kind::Disk:
        drawDisk(*n.as<Disk>(), item.world, view);
        break;
    case Kind::Polygon:
        drawPolygon(*n.as<Polygon>(), item.world, view);
        break;
    case Kind::Text:
        drawText(*n.as<Text>(), item.world, view);
        break;
    }
}

// Fills the shapes added to raster_ just before, in one go, so overlapping parts of one object are
// not blended twice.
void Renderer::fill(const Rgba& colour, FillRule rule)
{
    raster_.fill(premultiplied(colour), rule, antiAliasing_);
}

// Local X-Y plane of `world` -> device pixels.
QTransform Renderer::planeTransform(const Affine& world, const View& view) const
{
    // The view is orthographic, so a plane reaches the screen by an affine map, fully given by its
    // projected origin and two axis directions.
    const ScreenPoint o = view.project(world.t);
    const double r = pixelRatio_;
    return QTransform(r * view.dx(world.cx), r * view.dy(world.cx), r * view.dx(world.cy),
                      r * view.dy(world.cy), r * o.x, r * o.y);
}

// Leaves the device positions in points_. One non-finite node rejects the whole shape, and points_
// is then only partly filled and must not be used.
bool Renderer::projectNodes(const std::vector<Vec3f>& nodes, const Affine& world, const View& view)
{
    points_.clear();
    for (const Vec3f& v : nodes) {
        const ScreenPoint p = view.project(world.map(v));
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        points_.emplace_back(p.x * pixelRatio_, p.y * pixelRatio_);
    }
    return true;
}

void Renderer::drawLines(const Lines& lines, const Affine& world, const View& view)
{
    if (lines.nodes.size() < 2 || !projectNodes(lines.nodes, world, view)) return;
    // A cosmetic pen: device pixels, and never thinner than one.
    const double width =
        std::isfinite(lines.lineWidth) ? std::max(1.0f, lines.lineWidth.get()) : 1.0;
    // The width scales with the pixel ratio: a width of 1 at a ratio of 2 covers 2 pixels of
    // picture_.
    raster_.addStroke(points_.data(), points_.size(), width * pixelRatio_);
    fill(lines.lineColor, FillRule::NonZero);
}

void Renderer::drawPlane(const Plane& plane, const Affine& world, const View& view)
{
    const QTransform t = planeTransform(world, view);
    if (!drawable(t) || !std::isfinite(plane.width) || !std::isfinite(plane.height)) return;
    const double w = plane.width;
    const double h = plane.height;
    const Material& m = plane.material;
    const Image* tex = m.textureEnabled ? m.texture->get() : nullptr;
    if (tex && !tex->isEmpty()) {
        // Wraps the texture's memory without copying it, so the texture must stay alive until the
        // painter is done.
        const QImage image(reinterpret_cast<const uchar*>(tex->data()), tex->width(), tex->height(),
                           tex->width() * 4, QImage::Format_ARGB32);
        // Image pixels -> local units, top row at +Y.
        const QTransform fromPixels(w / tex->width(), 0, 0, -h / tex->height(), -w / 2, h / 2);
        {
            QPainter painter(&picture_);
            painter.setRenderHint(QPainter::Antialiasing, antiAliasing_);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, antiAliasing_);
            painter.setTransform(fromPixels * t);
            painter.drawImage(QPointF(0, 0), image);
        }
        // The painter has ended with the scope above. The raster is pointed at the pixels again
        // because painting may have detached the image and moved them.
        raster_.setTarget(reinterpret_cast<std::uint32_t*>(picture_.bits()), picture_.width(),
                          picture_.height(), picture_.bytesPerLine() / 4);
        return;
    }
    points_.clear();
    for (const QPointF& corner : {QPointF(-w / 2, -h / 2), QPointF(w / 2, -h / 2),
                                  QPointF(w / 2, h / 2), QPointF(-w / 2, h / 2)})
        points_.push_back(t.map(corner));
    raster_.addContour(points_.data(), 4);
    fill(m.emission, FillRule::NonZero);
}

void Renderer::drawDisk(const Disk& disk, const Affine& world, const View& view)
{
    const QTransform t = planeTransform(world, view);
    double r0 = std::abs(double(disk.innerRadius));
    double r1 = std::abs(double(disk.outerRadius));
    const double sweep = disk.sweepAngle;
    const double start = disk.startAngle;
    if (!drawable(t) || !std::isfinite(r0) || !std::isfinite(r1) || !std::isfinite(sweep) ||
        !std::isfinite(start) || sweep == 0)
        return;
    // The radii may come in either order; equal ones enclose nothing.
    if (r0 > r1) std::swap(r0, r1);
    if (r1 == r0) return;

    const bool whole = std::abs(sweep) >= 360;
    const double span = whole ? 360.0 : sweep;
    // Enough segments that no chord strays more than the tolerance on screen.
    const double rPx = r1 * std::sqrt(std::abs(t.determinant()));
    const double stepDeg = rPx > kChordTolerancePx
                               ? 2 * std::acos(1 - kChordTolerancePx / rPx) * 180 / std::numbers::pi
                               : 90.0;
    // A radius of 100 pixels gives steps of about 7.25 degrees, hence 50 segments for a full
    // circle. Below the tolerance the acos argument could leave its range, so a fixed 90 degrees
    // is used.
    const int n = std::clamp(int(std::ceil(std::abs(span) / stepDeg)), 4, 2048);

    auto arc = [&](double r, bool forward) {
        for (int i = 0; i <= n; ++i) {
            const double k = forward ? i : n - i;
            const double a = (start + span * k / n) * std::numbers::pi / 180;
            // Angle 0 points along +Y and grows toward +X: a start of 0 and sweep of 90 runs from
            // (0, r) to (r, 0).
            points_.push_back(t.map(QPointF(r * std::sin(a), r * std::cos(a))));
        }
    };
    points_.clear();
    // A partial disk without a hole needs its centre as a corner, or it would be cut off along the
    // chord.
    if (r0 == 0 && !whole) points_.push_back(t.map(QPointF(0, 0)));
    arc(r1, true);
    if (r0 > 0) arc(r0, false); // for a whole ring the seam cancels out under the even-odd rule
    raster_.addContour(points_.data(), points_.size());
    fill(disk.material.emission, FillRule::EvenOdd);
}

void Renderer::drawPolygon(const Polygon& polygon, const Affine& world, const View& view)
{
    if (polygon.nodes.size() < 3 || !projectNodes(polygon.nodes, world, view)) return;
    raster_.addContour(points_.data(), points_.size());
    fill(polygon.material.emission, FillRule::EvenOdd);
}

void Renderer::drawText(const Text& text, const Affine& world, const View& view)
{
    if (text.text.empty() || !std::isfinite(text.textHeight)) return;
    const QTransform t = planeTransform(world, view);
    if (!drawable(t)) return;
    // The reference stays valid while this text is drawn; a later textShape() call may clear the
    // cache. That call also leaves the key in key_ that drawCachedText() extends, so key_ must not
    // be touched in between.
    const TextShape& shape = textShape(text);
    double dx = 0;
    switch (text.hAlign) {
    case HAlign::Left:
        break;
    case HAlign::Center:
        dx = -shape.advance / 2;
        break;
    case HAlign::Right:
        dx = -shape.advance;
        break;
    }
    double dy = 0; // y downward in the outline's frame
    switch (text.vAlign) {
    case VAlign::Baseline:
        break;
    case VAlign::Top:
        dy = shape.ascent;
        break;
    case VAlign::Center:
        // With ascent 90 and descent 20 this is 35, moving the extent from -90..20 to -55..55
        // around the origin.
        dy = (shape.ascent - shape.descent) / 2;
        break;
    case VAlign::Bottom:
        dy = -shape.descent;
        break;
    }
    // A zero or negative height is drawn as 1 unit.
    const double em = text.textHeight > 0 ? double(text.textHeight) : 1.0;
    const double k = em / kReferencePixels;
    // Applied left to right: the alignment shift in outline pixels, then the scale with Y flipped
    // upward, then the plane's placement.
    const QTransform m = QTransform::fromTranslate(dx, dy) * QTransform::fromScale(k, -k) * t;
    if (m.m12() == 0 && m.m21() == 0 && drawCachedText(shape, m, text.material.emission)) return;
    addOutline(raster_, shape, m);
    fill(text.material.emission, shape.rule);
}

// Adds the contours to the given raster without filling them, building a missing simplified level
// on the way.
void Renderer::addOutline(Raster& raster, const TextShape& shape, const QTransform& m)
{
    // The coarsest level that strays less than the tolerance on screen.
    const double devicePerReference = std::sqrt(std::abs(m.determinant()));
    // For a 12-pixel em the scale is 0.12: levels 1 and 2 stray 0.03 and 0.06 pixels, level 3
    // would stray 0.12, so level 2 is used.
    std::size_t level = 0;
    while (level + 1 < shape.levels.size() &&
           kOutlineTolerance * double(1 << level) * devicePerReference <= kTextTolerancePx)
        ++level;
    Outline& outline = shape.levels[level];
    if (level > 0 && outline.ends.empty())
        simplify(shape.levels[0], kOutlineTolerance * double(1 << (level - 1)), outline);
    std::size_t begin = 0;
    for (const std::uint32_t end : outline.ends) {
        points_.clear();
        for (std::size_t i = begin; i < end; ++i)
            points_.push_back(m.map(outline.points[i]));
        raster.addContour(points_.data(), points_.size());
        begin = end;
    }
}

// An upright text (scaled, not turned) is drawn from its cover, made once per
// string, font, size and quarter-pixel position and kept; key_ holds the
// string's key from textShape().
bool Renderer::drawCachedText(const TextShape& shape, const QTransform& m, const Rgba& colour)
{
    const double tx = m.dx(), ty = m.dy();
    // Keeps the conversions to int below in range; written as a negation so that NaN is refused
    // too.
    if (!(std::abs(tx) < 1e6 && std::abs(ty) < 1e6)) return false;
    const double ix = std::floor(tx), iy = std::floor(ty);
    // The phase runs from 0 to 4, not 3: tx = 12.9 gives ix = 12 and round(0.9 * 4) = 4, a shift
    // of one full pixel, so the text lands at 13.0.
    const int qx = int(std::lround((tx - ix) * kTextPhases));
    const int qy = int(std::lround((ty - iy) * kTextPhases));
    key_.push_back('\0');
    for (const double v : {m.m11(), m.m22()})
        key_.append(reinterpret_cast<const char*>(&v), sizeof v);
    key_.push_back(char(qx));
    key_.push_back(char(qy));
    key_.push_back(antiAliasing_ ? 'A' : 'N');
    // The colour is not part of the key, because a cover holds only coverage and is coloured when
    // blended.
    auto it = covers_.find(std::string_view(key_));
    if (it == covers_.end()) {
        const QTransform local(m.m11(), 0, 0, m.m22(), double(qx) / kTextPhases,
                               double(qy) / kTextPhases);
        const QRectF b = local.mapRect(shape.bounds);
        TextCover cover;
        // One spare pixel on each side: bounds from 0.25 to 7.5 give left -1 and width 10, pixels
        // -1 to 8.
        cover.left = int(std::floor(b.left())) - 1;
        cover.top = int(std::floor(b.top())) - 1;
        cover.width = int(std::ceil(b.right())) - cover.left + 1;
        cover.height = int(std::ceil(b.bottom())) - cover.top + 1;
        if (cover.width <= 0 || cover.height <= 0 ||
            std::size_t(cover.width) * std::size_t(cover.height) > kMaxCoverPixels)
            return false;
        cover.cover.assign(std::size_t(cover.width) * std::size_t(cover.height), 0);
        coverRaster_.setTarget(nullptr, cover.width, cover.height, cover.width);
        addOutline(coverRaster_, shape, local * QTransform::fromTranslate(-cover.left, -cover.top));
        coverRaster_.fillCover(cover.cover.data(), shape.rule, antiAliasing_);
        // Checked before adding, so the total can pass the limit by one cover before all are
        // dropped.
        if (coverBytes_ > kMaxCoverBytes) {
            covers_.clear();
            coverBytes_ = 0;
        }
        coverBytes_ += cover.cover.size() + key_.size();
        it = covers_.emplace(key_, std::move(cover)).first;
    }
    const TextCover& c = it->second;
    raster_.blendCover(c.cover.data(), c.width, c.height, int(ix) + c.left, int(iy) + c.top,
                       premultiplied(colour));
    return true;
}

// Returns the cached outline and metrics for a font, weight and string, making them on first use.
// Size is not in the key, as shaping is done at kReferencePixels and scaled when drawn.
const Renderer::TextShape& Renderer::textShape(const Text& text)
{
    key_.assign(text.fontName);
    key_.push_back('\0');
    key_.push_back(text.bold ? 'B' : 'R');
    key_.append(text.text);
    auto it = textShapes_.find(std::string_view(key_));
    if (it != textShapes_.end()) return it->second;
    // Cleared before the new entry goes in, so the reference returned below is not affected.
    if (textShapes_.size() >= kMaxTextShapes) textShapes_.clear();

    QFont font(QString::fromLatin1(text.fontName.data(), qsizetype(text.fontName.size())));
    font.setPixelSize(int(kReferencePixels));
    font.setBold(text.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString s = QString::fromLatin1(text.text.data(), qsizetype(text.text.size()));
    TextShape shape;
    QPainterPath outline;
    outline.addText(0, 0, font, s);
    // Flattened once here rather than on every frame, finely enough for an em
    // of a few hundred pixels.
    const QTransform up = QTransform::fromScale(2, 2);
    Outline& base = shape.levels[0];
    for (const QPolygonF& contour : outline.toSubpathPolygons(up)) {
        for (const QPointF& p : contour)
            base.points.push_back(p / 2);
        base.ends.push_back(std::uint32_t(base.points.size()));
    }
    shape.bounds = QPolygonF(QList<QPointF>(base.points.begin(), base.points.end())).boundingRect();
    shape.rule = outline.fillRule() == Qt::OddEvenFill ? FillRule::EvenOdd : FillRule::NonZero;
    // Measured with the same 100-pixel font, so the metrics share the outline's units.
    const QFontMetricsF metrics(font);
    shape.advance = metrics.horizontalAdvance(s);
    shape.ascent = metrics.ascent();
    shape.descent = metrics.descent();
    return textShapes_.emplace(key_, std::move(shape)).first->second;
}

} // namespace scene
