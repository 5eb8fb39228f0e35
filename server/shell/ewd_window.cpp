#include "server/shell/ewd_window.h"

#include "server/model/scene_roots.h"
#include "server/shell/actions.h"
#include "server/shell/scene_view.h"

#include <QVBoxLayout>

namespace shell {

EwdWindow::EwdWindow(model::Fmgs& fmgs, Actions actions) : DisplayWindow(CloseAction::Hide)
{
    setWindowTitle(QStringLiteral("E/WD"));
    scene::Node& root = model::sceneRoot(fmgs.scene, model::EwdRootName);
    viewer_ = makeSceneViewer(this, {&root});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    addDragSource(viewer_);
    resize(539, 539);

    addMenuItem(QStringLiteral("N1"), orNothing(std::move(actions.n1)));
    addMenuItem(QStringLiteral("EPR"), orNothing(std::move(actions.epr)));
    setRotationRoot(root);
    addRotateItems();
    addMenuItem(QStringLiteral("Show main window"), orNothing(std::move(actions.showMainWindow)));
    addCloseItem();
}

} // namespace shell
