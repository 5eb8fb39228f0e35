/*
 * Puts the MCDU screen and its key buttons in one window and turns clicks and keyboard keys into
 * calls on the shared MCDU entry. Clicks go through pressKey, typed keys through typeKey and then
 * keyDown; both paths are guarded and end by asking the viewer to repaint.
 */
#include "server/shell/mcdu_window.h"

#include "platform/text/guard.h"
#include "platform/ui/keys.h"
#include "server/model/scene_roots.h"
#include "server/shell/actions.h"
#include "server/shell/mcdu_keypad.h"
#include "server/shell/scene_view.h"

#include <QKeyEvent>
#include <QPushButton>

namespace shell {

McduWindow::McduWindow(model::Fmgs& fmgs, core::McduEntry& entry, Actions actions)
    : DisplayWindow(CloseAction::Hide), entry_(entry)
{
    setWindowTitle(QStringLiteral("MCDU"));
    scene::Node& root = model::sceneRoot(fmgs.scene, model::McduRootName);
    viewer_ = makeSceneViewer(this, {&root});
    viewer_->setGeometry(84, 22, McduViewerWidth, McduViewerHeight);
    addDragSource(viewer_);
    resize(671, 561);

    for (const McduButton& def : McduButtons) {
        auto* b = new QPushButton(QString::fromUtf8(def.caption), this);
        b->setGeometry(def.left, def.top, def.width, def.height);
        // Captured by value below, so each button's handler keeps its own key.
        const fpln::McduKey key = def.key;
        connect(b, &QPushButton::clicked, this,
                [this, key] { text::guarded("MCDU key", [&] { pressKey(key); }); });
        // A focused button gets the keyboard events before the window does, so the filter has to
        // sit on each button.
        b->installEventFilter(this);
        // Stored by key value, not by loop position, because button() looks it up that way.
        buttons_[static_cast<std::size_t>(key)] = b;
    }
    // Shown alone, the screen covers the keys.
    viewer_->raise();

    // A triggered checkable item has flipped its tick before the handler runs.
    displayOnly_ = addMenuItem(QStringLiteral("Display only"),
                               orNothing(std::move(actions.displayOnlyClicked)));
    displayOnly_->setCheckable(true);
    // The handler swaps the present sides: 671 x 561 becomes 561 x 671, and the next quarter turn
    // restores it.
    setRotationRoot(root, AngleRange::Unbounded, [this] { resize(height(), width()); });
    addRotateItems();
    addMenuItem(QStringLiteral("Show Main window"), orNothing(std::move(actions.showMainWindow)));
    addCloseItem();
}

// A key on a button types too, and never clicks it.
bool McduWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return DisplayWindow::eventFilter(watched, event);
    typeKey(*static_cast<QKeyEvent*>(event));
    // True ends the event here; otherwise Space on a focused button would press it.
    return true;
}

void McduWindow::keyPressEvent(QKeyEvent* event)
{
    typeKey(*event);
}

void McduWindow::typeKey(const QKeyEvent& event)
{
    const int code = ui::windowsVirtualKey(event.key(), event.modifiers());
    // 0 means there is no code to type, so the entry is not called.
    if (code == 0) return;
    text::guarded("MCDU keyboard", [&] { keyDown(static_cast<std::uint16_t>(code)); });
}

void McduWindow::pressKey(fpln::McduKey key)
{
    entry_.pressKey(key);
    viewer_->update();
}

void McduWindow::keyDown(std::uint16_t virtualKey)
{
    entry_.keyDown(virtualKey);
    viewer_->update();
}

} // namespace shell
