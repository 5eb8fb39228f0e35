/*
 * Builds the E/WD window around a viewer of the shared scene. Choosing an engine display runs the
 * caller's action, then refreshes the check marks and the picture, and the constructor takes the
 * same path for the opening choice.
 */
#include "server/shell/ewd_window.h"

#include "server/model/scene_roots.h"
#include "server/shell/actions.h"
#include "server/shell/scene_view.h"

#include <QVBoxLayout>

namespace shell {

EwdWindow::EwdWindow(model::Fmgs& fmgs, const cycle::EwdEngineDisplay& engineDisplay,
                     Actions actions)
    : DisplayWindow(CloseAction::Hide), engineDisplay_(engineDisplay)
{
    setWindowTitle(QStringLiteral("E/WD"));
    scene::Node& root = model::sceneRoot(fmgs.scene, model::EwdRootName);
    viewer_ = makeSceneViewer(this, {&root});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    addDragSource(viewer_);
    resize(539, 539);

    const auto thenShow = [this](std::function<void()> action) {
        return [this, action = orNothing(std::move(action))] {
            action();
            // Qt toggles a checkable item when it is clicked, so both marks are set again from the
            // engine display, even if the action changed nothing.
            showEngineChoice();
            viewer_->update();
        };
    };
    const auto n1 = thenShow(std::move(actions.n1));
    const auto epr = thenShow(std::move(actions.epr));
    n1Item_ = addMenuItem(QStringLiteral("N1"), n1);
    eprItem_ = addMenuItem(QStringLiteral("EPR"), epr);
    n1Item_->setCheckable(true);
    eprItem_->setCheckable(true);
    setRotationRoot(root);
    addRotateItems();
    addMenuItem(QStringLiteral("Show main window"), orNothing(std::move(actions.showMainWindow)));
    addCloseItem();

    // This comes after the menu items are made, because the handler sets their check marks.
    if (fmgs.core.ThrustRefN1)
        n1();
    else
        epr();
}

void EwdWindow::showEngineChoice()
{
    n1Item_->setChecked(engineDisplay_.n1Checked());
    eprItem_->setChecked(engineDisplay_.eprChecked());
}

} // namespace shell
