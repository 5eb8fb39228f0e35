#pragma once
// The ND's display window: the picture alone, borderless, 525 x 525 at design
// size, dragged from anywhere and resized from its edges. The picture keeps
// its size relative to the window's height. Its pop-up menu turns the picture
// by quarter turns (the arc-mode picture with it); the program adds "Show
// options" and "Close".

#include "clients/nd/nd_client.h"
#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "platform/ui/window_layout.h"

namespace ndclient {

inline constexpr int kDesignSize = 525;
inline constexpr float kDesignSceneScale = 1.5f;

// The camera's scene scale for a viewer `heightPx` high.
float sceneScaleForHeight(int heightPx);

class NdDisplayWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    explicit NdDisplayWindow(NdClient& client);

    scene::SceneViewer& viewer() { return *viewer_; }
    float sceneScale() const { return sceneScale_; }

    // This window's layout record: place, size, rotation, shown and the
    // anti-aliasing level; other bytes stay as read.
    void fillLayoutRecord(ui::WindowLayout& record, int antiAliasingLevel) const;
    // The start-up restore from that record: shown or hidden, then top,
    // left, height and width, then the rotation of both roots.
    void restoreLayout(const ui::WindowLayout& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPicture();

    NdClient& client_;
    scene::SceneViewer* viewer_;
    float sceneScale_ = kDesignSceneScale;
};

} // namespace ndclient
