#pragma once
// The MCDU window: the screen mirrored from the server above the keypad, in
// one borderless window. Its pop-up menu offers "Display only" (the screen
// alone, freely resizable), the two quarter turns (which also exchange the
// window's width and height), "Show options" (added by the program) and
// "Close".

#include "clients/mcdu/keypad_buttons.h"
#include "clients/mcdu/mcdu_reader.h"
#include "clients/mcdu/mcdu_screen.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "platform/ui/window_layout.h"

class QAction;

namespace mcdu {

class McduWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    explicit McduWindow(McduKeypad& keypad);

    McduScreen& screen() { return screen_; }
    McduReader& reader() { return reader_; }
    scene::SceneViewer& viewer() { return *viewer_; }
    KeypadButtons& keypad() { return buttons_; }
    // One received part into the screen; returns whether it changed the
    // screen, which redraw() then shows.
    bool readPart(std::string_view part);
    // Redraws the picture from the event loop.
    void redraw();

    bool displayOnly() const { return displayOnly_; }
    void setDisplayOnly(bool on);

    // Places the screen for the present size and mode (also on every resize).
    void placeScreenNow();

    // This window's layout record: place, size, shown, rotation and the
    // "Display only" option.
    void fillLayoutRecord(ui::WindowLayout& record) const;
    // The start-up restore from that record.
    void restoreLayout(const ui::WindowLayout& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    scene::Scene scene_;
    McduScreen screen_;
    McduReader reader_;
    scene::SceneViewer* viewer_;
    KeypadButtons buttons_;
    QAction* displayOnlyItem_;
    bool displayOnly_ = false;
};

} // namespace mcdu
