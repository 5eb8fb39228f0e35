#pragma once
// The server's MCDU window: the MCDU screen of the shared scene (root
// DummyMCDU) in a viewer of its own fixed size, placed beside the keys or
// alone ("Display only"). Turning the screen a quarter turn exchanges the
// window's width and height. A key button presses its MCDU key; a keyboard
// key pressed on the window or on any of its buttons types into the
// scratchpad by its virtual-key code (and never clicks a button).

#include "platform/scene/scene_viewer.h"
#include "platform/ui/display_window.h"
#include "server/core/mcdu_entry.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

#include <QAction>
#include <array>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QPushButton;

namespace shell {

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
    McduWindow(model::Fmgs& fmgs, core::McduEntry& entry, Actions actions);

    scene::SceneViewer& viewer() const { return *viewer_; }
    QAction& displayOnlyItem() const { return *displayOnly_; }
    // The key runs through the MCDU entry, then the screen is redrawn.
    void pressKey(fpln::McduKey key);
    void keyDown(std::uint16_t virtualKey);

    QPushButton& button(fpln::McduKey key) const
    {
        return *buttons_[static_cast<std::size_t>(key)];
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typeKey(const QKeyEvent& event);

    core::McduEntry& entry_;
    scene::SceneViewer* viewer_;
    QAction* displayOnly_;
    std::array<QPushButton*, fpln::McduKeyCount> buttons_{};
};

} // namespace shell
