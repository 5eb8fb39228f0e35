#pragma once
// The widget a display window shows its picture in: a camera on some subtrees
// of a scene, redrawn on every update().

#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"

#include <QWidget>
#include <vector>

namespace scene {

class SceneViewer : public QWidget
{
public:
    explicit SceneViewer(QWidget* parent = nullptr);

    // What the viewer shows; a subtree that has been deleted shows nothing.
    void setSubtrees(std::vector<Handle<const Node>> subtrees);
    const Camera& camera() const { return camera_; }
    void setCamera(const Camera& camera);
    // The anti-aliasing setting of the options bar, 0 to 4: 0 draws without
    // anti-aliasing, every other level with it. Out-of-range values are clamped.
    void setAntiAliasing(int level);
    int antiAliasing() const { return level_; }
    void setBackground(const Rgba& colour);

    // The picture the widget would show at `size`, drawn off screen.
    QImage renderToImage(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RenderOptions options() const;
    void resolveSubtrees();

    std::vector<Handle<const Node>> subtrees_;
    std::vector<const Node*> resolved_;
    Camera camera_;
    int level_ = 0;
    Rgba background_{0, 0, 0, 1};
    Renderer renderer_;
};

} // namespace scene
