#pragma once
// The PFD's display window: the picture alone, borderless, 822 x 761 at
// design size. Its pop-up menu turns the picture by quarter turns, shows the
// options window (added by the program) and closes the program. The picture
// keeps its size relative to the window's side that runs across it.

#include "clients/pfd/pfd_client.h"
#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "platform/ui/window_layout.h"

namespace pfd {

class PfdDisplayWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    explicit PfdDisplayWindow(PfdClient& client);

    scene::SceneViewer& viewer() { return *viewer_; }

    // This window's layout record: place, size, rotation, shown, and the
    // options bar's anti-aliasing level; other bytes stay as read.
    void fillLayoutRecord(ui::WindowLayout& record, int antiAliasingLevel) const;
    // The start-up restore from that record.
    void restoreLayout(const ui::WindowLayout& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPicture();

    PfdClient& client_;
    scene::SceneViewer* viewer_;
};

} // namespace pfd
