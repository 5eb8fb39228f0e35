#pragma once
// The server's ND window: the ND picture of the shared scene (the rose modes
// under GLDummyCube2 and the arc mode under NDmodeARC) in a display window.
// Turning the picture turns both roots alike.

#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "server/model/fmgs.h"

#include <functional>

namespace shell {

class NdWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    NdWindow(model::Fmgs& fmgs, std::function<void()> showMainWindow);

    scene::SceneViewer& viewer() const { return *viewer_; }

private:
    scene::SceneViewer* viewer_;
};

} // namespace shell
