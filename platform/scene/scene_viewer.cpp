/*
 * Holds handles to the subtrees and the view settings, and draws only when a paint or an
 * off-screen picture is asked for. Both resolve the handles afresh, so deleted nodes drop out, and
 * share one renderer. The setters store a value and request a repaint.
 */
#include "platform/scene/scene_viewer.h"

#include <QPainter>
#include <algorithm>

namespace scene {

SceneViewer::SceneViewer(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the widget before a paint, so each paint has to cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SceneViewer::setSubtrees(std::vector<Handle<const Node>> subtrees)
{
    subtrees_ = std::move(subtrees);
    update();
}

void SceneViewer::setCamera(const Camera& camera)
{
    camera_ = camera;
    update();
}

void SceneViewer::setAntiAliasing(int level)
{
    level_ = std::min(std::max(level, 0), 4);
    update();
}

void SceneViewer::setBackground(const Rgba& colour)
{
    background_ = colour;
    update();
}

RenderOptions SceneViewer::options() const
{
    return {level_ > 0, background_};
}

void SceneViewer::resolveSubtrees()
{
    resolved_.clear();
    for (const auto& h : subtrees_) {
        if (const Node* n = h.get()) resolved_.push_back(n);
    }
}

QImage SceneViewer::renderToImage(QSize size)
{
    resolveSubtrees();
    return renderer_.renderImage(resolved_, camera_, size, options());
}

void SceneViewer::paintEvent(QPaintEvent*)
{
    resolveSubtrees();
    QPainter painter(this);
    renderer_.render(painter, resolved_, camera_, size(), options());
}

} // namespace scene
