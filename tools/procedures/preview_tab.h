#pragma once
// The Preview tab: a north-up map of the selected airport's runways and of
// the procedures marked for the preview, drawn in a scene seen from straight
// above. The map is rebuilt in full whenever the tab is shown and after every
// zoom, pan or change of what is shown.

#include "platform/scene/scene.h"
#include "tools/procedures/model/preview_map.h"
#include "tools/procedures/model/procedure_manager.h"

#include <QObject>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace scene {
class SceneViewer;
}

namespace procedures {

class PreviewTab : public QObject
{
    Q_OBJECT
public:
    // Fills `page` with the viewer; the scene's plane, templates and camera are
    // made here, nothing is drawn until the first rebuild.
    PreviewTab(QWidget& page, ProcedureManager& manager);

    // The tab's show: rebuilds the map. A runway heading that is no whole
    // number stops it there, with its message shown by the guard.
    void rebuild();

    scene::Scene& scene() { return scene_; }
    scene::SceneViewer& viewer() const { return *viewer_; }
    // The display list of the last rebuild.
    const PreviewDrawing& drawing() const { return drawing_; }

    QPushButton& zoomInButton() const { return *zoomIn_; }
    QPushButton& zoomOutButton() const { return *zoomOut_; }
    QPushButton& upButton() const { return *up_; }
    QPushButton& downButton() const { return *down_; }
    QPushButton& leftButton() const { return *left_; }
    QPushButton& rightButton() const { return *right_; }
    QMenu& popupMenu() const { return *menu_; }
    QAction& showSidsAction() const { return *showSids_; }
    QAction& showStarsAction() const { return *showStars_; }
    QAction& showApprAction() const { return *showAppr_; }
    QAction& resetScreenAction() const { return *resetScreen_; }

private:
    void buildScene();
    void buildControls(QWidget& page);
    // Runs a change of the view state, then the rebuild.
    void change(const std::function<void(PreviewView&)>& edit);
    void clearDrawn();
    void applyDrawing();

    ProcedureManager& manager_;
    scene::Scene scene_;
    scene::Node* root_ = nullptr; // GLDummyCube1
    scene::Lines* lineTemplate_ = nullptr;
    scene::Text* textTemplate_ = nullptr;
    // The drawn objects, freed by the next rebuild.
    std::vector<scene::Handle<scene::Node>> drawn_;
    PreviewDrawing drawing_;

    scene::SceneViewer* viewer_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* left_ = nullptr;
    QPushButton* right_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* showSids_ = nullptr;
    QAction* showStars_ = nullptr;
    QAction* showAppr_ = nullptr;
    QAction* resetScreen_ = nullptr;
};

} // namespace procedures
