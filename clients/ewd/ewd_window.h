#pragma once
// The E/WD window: the picture alone in a borderless square window, 539 x 539
// pixels at design, centred on the screen at first start. The picture follows
// the window's height. Its pop-up menu offers the two quarter turns (the
// window keeps its size), "Show Options" (added by the program) and "Close".
//
// The simulator link is tried every 500 ms; once open, the display cycle runs
// every 50 ms and the viewer repaints at the end of each cycle. Until then the
// picture is not redrawn and the cover stays.

#include "clients/ewd/client_picture.h"
#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_reader.h"
#include "clients/ewd/ewd_state.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_viewer.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "platform/ui/display_window.h"
#include "platform/ui/window_layout.h"

#include <string_view>

namespace ewd {

class EwdDisplayWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    EwdDisplayWindow(timing::Clock& clock, simlink::Link& simulator);

    EwdState& state() { return state_; }
    ClientPicture& picture() { return picture_; }
    EwdReader& reader() { return reader_; }
    DisplayCycle& cycle() { return cycle_; }
    scene::SceneViewer& viewer() { return *viewer_; }
    float displayScale() const;

    timing::Timer& connectTimer() { return connectTimer_; }
    timing::Timer& cycleTimer() { return cycleTimer_; }

    // One received part into the state (see EwdReader).
    bool readPart(std::string_view part) { return reader_.readPart(part); }

    // Record 1 of the layout: place, size, rotation, the anti-aliasing
    // position, shown always.
    void fillLayoutRecord(ui::WindowLayout& record, int antiAliasingPosition) const;
    // Place, size and rotation from that record.
    void restoreLayout(const ui::WindowLayout& record);
    // Centres the window on its screen (first start).
    void centre();

    void closeSimulator() { simulator_.close(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeViewer();
    void connectSimulator();
    void runCycle();

    scene::Scene scene_;
    ClientPicture picture_;
    EwdState state_;
    EwdReader reader_;
    simlink::Link& simulator_;
    DisplayCycle cycle_;
    scene::SceneViewer* viewer_;
    timing::Timer connectTimer_;
    timing::Timer cycleTimer_;
};

} // namespace ewd
