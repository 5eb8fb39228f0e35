/*
 * Shows the PFD root and keeps the camera fitted to the window. The camera depends on the root and
 * on the window's size, so frame() runs at construction and again after each resize or turn. A
 * show handler can be set to run when the program shows the window.
 */
#include "server/shell/pfd_window.h"

#include "platform/text/guard.h"
#include "server/model/pfd_scene_objects.h"
#include "server/model/scene_roots.h"
#include "server/shell/actions.h"
#include "server/shell/scene_view.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace shell {

PfdWindow::PfdWindow(model::Fmgs& fmgs, Actions actions)
    : DisplayWindow(CloseAction::Hide), root_(model::sceneRoot(fmgs.scene, model::PfdRootName))
{
    setWindowTitle(QStringLiteral("PFD"));
    scene::Node& root = root_;
    viewer_ = makeSceneViewer(this, {&root});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    addDragSource(viewer_);
    // Sized before the first frame(), which reads the width and height.
    resize(822, 761);
    frame();

    setRotationRoot(root, AngleRange::Unbounded, [this] { frame(); });
    addRotateItems();
    addMenuItem(QStringLiteral("Save FMGS situation"), orNothing(std::move(actions.saveSituation)));
    addMenuItem(QStringLiteral("Load FMGS situation"), orNothing(std::move(actions.loadSituation)));
    addMenuItem(QStringLiteral("Throttle axis setup"),
                orNothing(std::move(actions.showThrottleSetup)));
    addMenuItem(QStringLiteral("Show main window"), orNothing(std::move(actions.showMainWindow)));
    addCloseItem();
}

void PfdWindow::frame()
{
    viewer_->setCamera(model::pfdCamera(root_, width(), height()));
}

void PfdWindow::resizeEvent(QResizeEvent* event)
{
    DisplayWindow::resizeEvent(event);
    frame();
}

void PfdWindow::showEvent(QShowEvent* event)
{
    DisplayWindow::showEvent(event);
    // Spontaneous show events come from the window system, not from a show() in the program, and
    // are left out. An unset handler is skipped.
    if (!event->spontaneous() && onShow_) text::guarded("PFD window shown", onShow_);
}

} // namespace shell
