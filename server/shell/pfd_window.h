#pragma once
// The server's PFD window: the PFD picture of the shared scene (root
// GLDummyCube1) in a display window, with the PFD's pop-up menu.

#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "server/model/fmgs.h"

#include <functional>

namespace shell {

class PfdWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> saveSituation;
        std::function<void()> loadSituation;
        std::function<void()> showThrottleSetup;
        std::function<void()> showMainWindow;
    };
    PfdWindow(model::Fmgs& fmgs, Actions actions);

    scene::SceneViewer& viewer() const { return *viewer_; }
    // Runs whenever the window becomes visible (not when it comes back from
    // being minimised).
    void setOnShow(std::function<void()> f) { onShow_ = std::move(f); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Frames the picture as pfd-display does, for the present size and turn.
    void frame();

    scene::Node& root_;
    scene::SceneViewer* viewer_;
    std::function<void()> onShow_;
};

} // namespace shell
