#pragma once
// The server's E/WD window: the E/WD picture of the shared scene (root
// DummyEWD) in a display window. The "N1" and "EPR" items choose the engine
// display; their handlers are installed with the engine gauges.

#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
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
    EwdWindow(model::Fmgs& fmgs, Actions actions);

    scene::SceneViewer& viewer() const { return *viewer_; }

private:
    scene::SceneViewer* viewer_;
};

} // namespace shell
