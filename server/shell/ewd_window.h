#pragma once
// The server's E/WD window: the E/WD picture of the shared scene (root
// DummyEWD) in a display window. The "N1" and "EPR" items choose the engine
// display; their check marks follow the engine display's choice, and the
// window opens with the one the aircraft's thrust reference names.

#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "server/cycle/ewd_engine_display.h"
#include "server/model/fmgs.h"

#include <QAction>
#include <functional>

namespace shell {

class EwdWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> n1;
        std::function<void()> epr;
        std::function<void()> showMainWindow;
    };
    EwdWindow(model::Fmgs& fmgs, const cycle::EwdEngineDisplay& engineDisplay, Actions actions);

    scene::SceneViewer& viewer() const { return *viewer_; }

private:
    void showEngineChoice();

    const cycle::EwdEngineDisplay& engineDisplay_;
    scene::SceneViewer* viewer_;
    QAction* n1Item_ = nullptr;
    QAction* eprItem_ = nullptr;
};

} // namespace shell
