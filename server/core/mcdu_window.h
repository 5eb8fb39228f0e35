#pragma once
// The server's MCDU window: the MCDU screen of the shared scene (root
// DummyMCDU) in a viewer of its own fixed size, placed beside the keys or
// alone ("Display only"). Turning the screen a quarter turn exchanges the
// window's width and height.

#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "server/model/fmgs.h"

#include <QAction>
#include <functional>

namespace core {

inline constexpr int McduViewerWidth = 483;
inline constexpr int McduViewerHeight = 362;

class McduWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    struct Actions
    {
        // Runs after the "Display only" tick has flipped.
        std::function<void()> displayOnlyClicked;
        std::function<void()> showMainWindow;
    };
    McduWindow(model::Fmgs& fmgs, Actions actions);

    scene::SceneViewer& viewer() const { return *viewer_; }
    QAction& displayOnlyItem() const { return *displayOnly_; }

private:
    scene::SceneViewer* viewer_;
    QAction* displayOnly_;
};

} // namespace core
