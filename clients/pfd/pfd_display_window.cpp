/*
 * Shows the client's scene in a viewer that fills the window, and keeps the camera scale in step
 * with the window's size and the picture's rotation. Resizing, turning and restoring a layout all
 * end in fitPicture. Repaints for new data come through the callback set on the client.
 */
#include "clients/pfd/pfd_display_window.h"

#include "clients/pfd/pfd_layout.h"
#include "platform/ui/screen_place.h"

#include <QResizeEvent>

namespace pfd {

// The viewer is a Qt child of this window and is deleted with it. The callback given to the client
// captures this window, so the client must not redraw after the window is gone.
PfdDisplayWindow::PfdDisplayWindow(PfdClient& client)
    : ui::DisplayWindow(CloseAction::EndProgram), client_(client),
      viewer_(new scene::SceneViewer(this))
{
    setWindowTitle(client.FirstOfficerMode ? "FO PFD" : "PFD");
    scene::Node& root = *client.pfdScene().GLDummyCube1;
    viewer_->setSubtrees({scene::Handle<const scene::Node>(&root)});
    viewer_->setCamera(pfdCamera(root, kDesignSceneScale));
    addDragSource(viewer_);
    setRotationRoot(root, AngleRange::Unbounded, [this] { fitPicture(); });
    addRotateItems();
    // Painted again only when the pass changed the picture.
    client.setOnRedrawn([this] {
        if (client_.scene().takeChanged()) viewer_->update();
    });
    resize(kDesignWidth, kDesignHeight);
}

void PfdDisplayWindow::fitPicture()
{
    // The viewer is sized first because the scale is worked out from its width and height. If no
    // scale comes back, the camera keeps its former one.
    viewer_->setGeometry(rect());
    if (const auto scale = pfdSceneScale(rotation(), viewer_->width(), viewer_->height()))
        viewer_->setCamera(pfdCamera(*client_.pfdScene().GLDummyCube1, *scale));
    viewer_->update();
}

void PfdDisplayWindow::resizeEvent(QResizeEvent* event)
{
    ui::DisplayWindow::resizeEvent(event);
    fitPicture();
}

void PfdDisplayWindow::fillLayoutRecord(ui::WindowLayout& r, int antiAliasingLevel) const
{
    fillPlacement(r);
    r.AntiAliasing = antiAliasingLevel;
    r.Shown = 1;
}

void PfdDisplayWindow::restoreLayout(const ui::WindowLayout& record)
{
    const DisplayPlace p = restoredPlace(record);
    resize(p.width, p.height);
    ui::moveOnScreen(*this, {p.left, p.top});
    client_.pfdScene().GLDummyCube1->setPitchAngle(float(record.Rotation));
    // The scale follows the restored rotation even when the size is unchanged.
    fitPicture();
}

} // namespace pfd
