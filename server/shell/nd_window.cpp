/*
 * Shows the rose and arc roots of the shared scene through one viewer, with a camera computed from
 * the rose root. The rotation items act on the rose root, and a callback then passes its angle on
 * to the arc root.
 */
#include "server/shell/nd_window.h"

#include "common/nd/nd_scene.h"
#include "server/model/scene_roots.h"
#include "server/shell/actions.h"
#include "server/shell/scene_view.h"

#include <QVBoxLayout>

namespace shell {

NdWindow::NdWindow(model::Fmgs& fmgs, std::function<void()> showMainWindow)
    : DisplayWindow(CloseAction::Hide)
{
    setWindowTitle(QStringLiteral("ND"));
    scene::Node& rose = model::sceneRoot(fmgs.scene, model::NdRootName);
    scene::Node& arc = model::sceneRoot(fmgs.scene, model::NdArcRootName);
    viewer_ = makeSceneViewer(this, {&rose, &arc});
    // Framed as nd-display frames it, so both show the picture alike.
    viewer_->setCamera(nd::ndCamera(rose));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    addDragSource(viewer_);
    setGeometry(195, 70, 524, 525);

    // The angle is copied, not added to, so a turn also brings an arc root that differed back in
    // line.
    setRotationRoot(rose, AngleRange::Unbounded,
                    [&rose, &arc] { arc.setPitchAngle(rose.pitchAngle()); });
    addRotateItems();
    addMenuItem(QStringLiteral("Show main window"), orNothing(std::move(showMainWindow)));
    addCloseItem();
}

} // namespace shell
