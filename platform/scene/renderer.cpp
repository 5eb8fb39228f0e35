#include "platform/scene/renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace scene {

namespace {

constexpr double kReferencePixels = 100; // outline size texts are shaped at
constexpr std::size_t kMaxTextShapes = 4096;
constexpr double kDepthQuantum = 1e6; // per unit: rounding noise is not a depth
constexpr double kChordTolerancePx = 0.2;

float unit(float v)
{
    return std::isfinite(v) ? std::min(std::max(v, 0.0f), 1.0f) : 0.0f;
}

QColor toQColor(const Rgba& c)
{
    return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

// Local X-Y plane of `world` -> device pixels.
QTransform planeTransform(const Affine& world, const View& view)
{
    const ScreenPoint o = view.project(world.t);
    return QTransform(view.dx(world.cx), view.dy(world.cx), view.dx(world.cy), view.dy(world.cy),
                      o.x, o.y);
}

bool drawable(const QTransform& t)
{
    const double det = t.determinant();
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(t.dx()) &&
           std::isfinite(t.dy());
}

} // namespace

void Renderer::render(QPainter& painter, std::span<const Node* const> subtrees,
                      const Camera& camera, QSize size, const RenderOptions& options)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size), toQColor(options.background));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, options.antiAliasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, options.antiAliasing);

    const View view(camera, size.width(), size.height());
    items_.clear();
    order_ = 0;
    if (view.valid()) {
        for (const Node* root : subtrees) {
            if (!root || !root->shown()) continue;
            const Node* parent = root->parent();
            collect(*root, parent ? parent->worldTransform() : Affine{}, view);
        }
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Item& item : items_)
        draw(painter, item, view);
    painter.restore();
}

QImage Renderer::renderImage(std::span<const Node* const> subtrees, const Camera& camera,
                             QSize size, const RenderOptions& options)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    QPainter painter(&image);
    render(painter, subtrees, camera, size, options);
    return image;
}

void Renderer::collect(const Node& node, const Affine& parentWorld, const View& view)
{
    if (!node.visible) return;
    const Affine world = parentWorld * node.localTransform();
    if (node.kind() != Kind::Group) {
        const double depth = view.depth(world.t);
        if (world.isFinite() && std::isfinite(depth))
            items_.push_back({std::nearbyint(depth * kDepthQuantum), order_++, &node, world});
    }
    for (std::size_t i = 0; i < node.childCount(); ++i)
        collect(node.child(i), world, view);
}

void Renderer::draw(QPainter& painter, const Item& item, const View& view)
{
    const Node& n = *item.node;
    switch (n.kind()) {
    case Kind::Group:
        break;
    case Kind::Lines:
        drawLines(painter, *n.as<Lines>(), item.world, view);
        break;
    case Kind::Plane:
        drawPlane(painter, *n.as<Plane>(), item.world, view);
        break;
    case Kind::Disk:
        drawDisk(painter, *n.as<Disk>(), item.world, view);
        break;
    case Kind::Polygon:
        drawPolygon(painter, *n.as<Polygon>(), item.world, view);
        break;
    case Kind::Text:
        drawText(painter, *n.as<Text>(), item.world, view);
        break;
    }
}

bool Renderer::projectNodes(const std::vector<Vec3f>& nodes, const Affine& world, const View& view)
{
    points_.clear();
    for (const Vec3f& v : nodes) {
        const ScreenPoint p = view.project(world.map(v));
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        points_.emplace_back(p.x, p.y);
    }
    return true;
}

void Renderer::drawLines(QPainter& painter, const Lines& lines, const Affine& world,
                         const View& view)
{
    if (lines.nodes.size() < 2 || !projectNodes(lines.nodes, world, view)) return;
    const double width = std::isfinite(lines.lineWidth) ? std::max(0.0f, lines.lineWidth) : 1.0;
    QPen pen(toQColor(lines.lineColor), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points_.data(), int(points_.size()));
}

void Renderer::drawPlane(QPainter& painter, const Plane& plane, const Affine& world,
                         const View& view)
{
    const QTransform t = planeTransform(world, view);
    if (!drawable(t) || !std::isfinite(plane.width) || !std::isfinite(plane.height)) return;
    const double w = plane.width;
    const double h = plane.height;
    const Material& m = plane.material;
    const Image* tex = m.textureEnabled ? m.texture.get() : nullptr;
    if (tex && !tex->isEmpty()) {
        const QImage image(reinterpret_cast<const uchar*>(tex->data()), tex->width(), tex->height(),
                           tex->width() * 4, QImage::Format_ARGB32);
        // Image pixels -> local units, top row at +Y.
        const QTransform fromPixels(w / tex->width(), 0, 0, -h / tex->height(), -w / 2, h / 2);
        painter.setTransform(fromPixels * t);
        painter.drawImage(QPointF(0, 0), image);
        painter.resetTransform();
        return;
    }
    points_.clear();
    for (const QPointF& corner : {QPointF(-w / 2, -h / 2), QPointF(w / 2, -h / 2),
                                  QPointF(w / 2, h / 2), QPointF(-w / 2, h / 2)})
        points_.push_back(t.map(corner));
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(m.emission));
    painter.drawPolygon(points_.data(), 4);
}

void Renderer::drawDisk(QPainter& painter, const Disk& disk, const Affine& world, const View& view)
{
    const QTransform t = planeTransform(world, view);
    double r0 = std::abs(double(disk.innerRadius));
    double r1 = std::abs(double(disk.outerRadius));
    const double sweep = disk.sweepAngle;
    const double start = disk.startAngle;
    if (!drawable(t) || !std::isfinite(r0) || !std::isfinite(r1) || !std::isfinite(sweep) ||
        !std::isfinite(start) || sweep == 0)
        return;
    if (r0 > r1) std::swap(r0, r1);
    if (r1 == r0) return;

    const bool whole = std::abs(sweep) >= 360;
    const double span = whole ? 360.0 : sweep;
    // Enough segments that no chord strays more than the tolerance on screen.
    const double rPx = r1 * std::sqrt(std::abs(t.determinant()));
    const double stepDeg = rPx > kChordTolerancePx
                               ? 2 * std::acos(1 - kChordTolerancePx / rPx) * 180 / std::numbers::pi
                               : 90.0;
    const int n = std::clamp(int(std::ceil(std::abs(span) / stepDeg)), 4, 2048);

    auto arc = [&](double r, bool forward) {
        for (int i = 0; i <= n; ++i) {
            const double k = forward ? i : n - i;
            const double a = (start + span * k / n) * std::numbers::pi / 180;
            points_.push_back(t.map(QPointF(r * std::sin(a), r * std::cos(a))));
        }
    };
    points_.clear();
    if (r0 == 0 && !whole) points_.push_back(t.map(QPointF(0, 0)));
    arc(r1, true);
    if (r0 > 0) arc(r0, false); // for a whole ring the seam cancels out under the even-odd rule
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(disk.material.emission));
    painter.drawPolygon(points_.data(), int(points_.size()), Qt::OddEvenFill);
}

void Renderer::drawPolygon(QPainter& painter, const Polygon& polygon, const Affine& world,
                           const View& view)
{
    if (polygon.nodes.size() < 3 || !projectNodes(polygon.nodes, world, view)) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(polygon.material.emission));
    painter.drawPolygon(points_.data(), int(points_.size()), Qt::OddEvenFill);
}

void Renderer::drawText(QPainter& painter, const Text& text, const Affine& world, const View& view)
{
    if (text.text.empty() || !std::isfinite(text.textHeight)) return;
    const QTransform t = planeTransform(world, view);
    if (!drawable(t)) return;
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
        dy = (shape.ascent - shape.descent) / 2;
        break;
    case VAlign::Bottom:
        dy = -shape.descent;
        break;
    }
    const double em = text.textHeight > 0 ? double(text.textHeight) : 1.0;
    const double k = em / kReferencePixels;
    painter.setTransform(QTransform::fromTranslate(dx, dy) * QTransform::fromScale(k, -k) * t);
    painter.fillPath(shape.path, toQColor(text.material.emission));
    painter.resetTransform();
}

const Renderer::TextShape& Renderer::textShape(const Text& text)
{
    key_.assign(text.fontName);
    key_.push_back('\0');
    key_.push_back(text.bold ? 'B' : 'R');
    key_.append(text.text);
    auto it = textShapes_.find(std::string_view(key_));
    if (it != textShapes_.end()) return it->second;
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
    const QTransform down = QTransform::fromScale(0.5, 0.5);
    for (const QPolygonF& contour : outline.toSubpathPolygons(up))
        shape.path.addPolygon(down.map(contour));
    shape.path.setFillRule(outline.fillRule());
    const QFontMetricsF metrics(font);
    shape.advance = metrics.horizontalAdvance(s);
    shape.ascent = metrics.ascent();
    shape.descent = metrics.descent();
    return textShapes_.emplace(key_, std::move(shape)).first->second;
}

} // namespace scene
