#include "server/core/mcdu_window.h"

#include "server/core/actions.h"
#include "server/core/scene_view.h"
#include "server/model/scene_roots.h"

namespace core {

McduWindow::McduWindow(model::Fmgs& fmgs, Actions actions) : DisplayWindow(CloseAction::Hide)
{
    setWindowTitle(QStringLiteral("MCDU"));
    scene::Node& root = model::sceneRoot(fmgs.scene, model::McduRootName);
    viewer_ = makeSceneViewer(this, {&root});
    viewer_->setGeometry(84, 22, McduViewerWidth, McduViewerHeight);
    addDragSource(viewer_);
    resize(671, 561);

    // A triggered checkable item has flipped its tick before the handler runs.
    displayOnly_ = addMenuItem(QStringLiteral("Display only"),
                               orNothing(std::move(actions.displayOnlyClicked)));
    displayOnly_->setCheckable(true);
    setRotationRoot(root, AngleRange::Unbounded, [this] { resize(height(), width()); });
    addRotateItems();
    addMenuItem(QStringLiteral("Show Main window"), orNothing(std::move(actions.showMainWindow)));
    addCloseItem();
}

} // namespace core
