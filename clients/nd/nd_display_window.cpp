/*
 * Shows the client's scene and keeps the camera's scale in step with the window's height. Each
 * resize refits the viewer, writes the new scale into the scene's camera and hands that camera to
 * the viewer again. Rotation is applied to the rose root and the arc root alike, from the menu as
 * well as from a layout record, so the picture stays turned when the mode changes.
 */
#include "clients/nd/nd_display_window.h"

#include "common/nd/nd_scene.h"
#include "platform/ui/screen_place.h"

#include <QResizeEvent>

namespace ndclient {

namespace {

// The viewer's anti-aliasing until the options window applies a level.
constexpr int kStartAntiAliasing = 4;

} // namespace

float sceneScaleForHeight(int heightPx)
{
    // Proportional to the height alone: 525 px gives 1.5 and 1050 px gives 3.
    return static_cast<float>(heightPx) * kDesignSceneScale / kDesignSize;
}

NdDisplayWindow::NdDisplayWindow(NdClient& client)
    : ui::DisplayWindow(CloseAction::EndProgram), client_(client),
      viewer_(new scene::SceneViewer(this))
{
    setWindowTitle(client.FirstOfficerMode ? "FO ND" : "ND");
    scene::Node& rose = client.scene.GLDummyCube2;
    scene::Node& arc = client.scene.NDmodeARC;
    viewer_->setSubtrees(
        {scene::Handle<const scene::Node>(&rose), scene::Handle<const scene::Node>(&arc)});
    viewer_->setCamera(client.scene.GLCamera1);
    viewer_->setAntiAliasing(kStartAntiAliasing);
    addDragSource(viewer_);
    setRotationRoot(rose, AngleRange::Unbounded,
                    [&rose, &arc] { arc.setPitchAngle(rose.pitchAngle()); });
    addRotateItems();
    // The client keeps this callback, which captures the window, so the client must not redraw
    // once the window is gone.
    client.setOnRedrawn([this] { viewer_->update(); });
    resize(kDesignSize, kDesignSize);
}

void NdDisplayWindow::fitPicture()
{
    viewer_->setGeometry(rect());
    sceneScale_ = sceneScaleForHeight(viewer_->height());
    client_.scene.GLCamera1.sceneScale = sceneScale_;
    viewer_->setCamera(client_.scene.GLCamera1);
    viewer_->update();
}

void NdDisplayWindow::resizeEvent(QResizeEvent* event)
{
    ui::DisplayWindow::resizeEvent(event);
    fitPicture();
}

void NdDisplayWindow::fillLayoutRecord(ui::WindowLayout& r, int antiAliasingLevel) const
{
    fillPlacement(r);
    r.AntiAliasing = antiAliasingLevel;
    r.Shown = isVisible() ? 1 : 0;
}

void NdDisplayWindow::restoreLayout(const ui::WindowLayout& r)
{
    // A stored value other than 1 hides the window.
    setVisible(r.Shown == 1);
    // A record that never held this window's size (zero) keeps the current one.
    if (r.Width > 0 && r.Height > 0) resize(r.Width, r.Height);
    ui::moveOnScreen(*this, {r.Left, r.Top});
    // The arc-mode picture turns with the rose picture.
    const auto angle = static_cast<float>(r.Rotation);
    client_.scene.GLDummyCube2.setPitchAngle(angle);
    client_.scene.NDmodeARC.setPitchAngle(angle);
    viewer_->update();
}

} // namespace ndclient
