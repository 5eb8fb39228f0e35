/*
 * Builds the MCDU window: a viewer on the MCDU part of the shared scene, a push button for each
 * entry of the key table, and a menu. A click goes through pressKey with a fresh context, while
 * typed characters, whether the window or one of its buttons has the focus, meet in typeKey and go
 * on to keyDown. Both ways change the shared state and then ask the viewer to redraw.
 */
#include "server/core/mcdu_window.h"

#include "platform/text/guard.h"
#include "platform/ui/keys.h"
#include "server/core/actions.h"
#include "server/core/mcdu_keypad.h"
#include "server/core/scene_view.h"
#include "server/fpln/mcdu_keys.h"
#include "server/model/scene_roots.h"

#include <QKeyEvent>
#include <QPushButton>

namespace core {

McduWindow::McduWindow(model::Fmgs& fmgs, navdb::Database& database, simlink::Link& link,
                       Actions actions)
    : DisplayWindow(CloseAction::Hide), fmgs_(fmgs), database_(database), link_(link)
{
    setWindowTitle(QStringLiteral("MCDU"));
    fpln::startMcdu(fmgs_);
    scene::Node& root = model::sceneRoot(fmgs.scene, model::McduRootName);
    viewer_ = makeSceneViewer(this, {&root});
    viewer_->setGeometry(84, 22, McduViewerWidth, McduViewerHeight);
    addDragSource(viewer_);
    resize(671, 561);

    for (const McduButton& def : McduButtons) {
        auto* b = new QPushButton(QString::fromUtf8(def.caption), this);
        b->setGeometry(def.left, def.top, def.width, def.height);
        // Copied so that the click handler carries its own key value.
        const fpln::McduKey key = def.key;
        connect(b, &QPushButton::clicked, this,
                [this, key] { text::guarded("MCDU key", [&] { pressKey(key); }); });
        // Qt sends a key press to the widget with the focus, which can be a button just clicked.
        // The filter lets the window see it first.
        b->installEventFilter(this);
        // The enum value of the key is the index, so the array must reach the highest key in the
        // table.
        buttons_[static_cast<std::size_t>(key)] = b;
    }
    // Shown alone, the screen covers the keys.
    viewer_->raise();

    // A triggered checkable item has flipped its tick before the handler runs.
    displayOnly_ = addMenuItem(QStringLiteral("Display only"),
                               orNothing(std::move(actions.displayOnlyClicked)));
    displayOnly_->setCheckable(true);
    // A quarter turn makes the 671 by 561 window 561 by 671, and the next one turns it back.
    setRotationRoot(root, AngleRange::Unbounded, [this] { resize(height(), width()); });
    addRotateItems();
    addMenuItem(QStringLiteral("Show Main window"), orNothing(std::move(actions.showMainWindow)));
    addCloseItem();
}

// A key on a button types too, and never clicks it.
bool McduWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are taken over; mouse, paint and key release events go on to the base
    // class.
    if (event->type() != QEvent::KeyPress) return DisplayWindow::eventFilter(watched, event);
    typeKey(*static_cast<QKeyEvent*>(event));
    // Ends the event here, so Space does not push the focused button.
    return true;
}

void McduWindow::keyPressEvent(QKeyEvent* event)
{
    typeKey(*event);
}

void McduWindow::typeKey(const QKeyEvent& event)
{
    const int code = ui::windowsVirtualKey(event.key(), event.modifiers());
    // Code 0 stands for a key without a virtual-key code, which types nothing.
    if (code == 0) return;
    text::guarded("MCDU keyboard", [&] { keyDown(static_cast<std::uint16_t>(code)); });
}

// The aircraft values stay at their defaults until the simulator pass
// provides them; the position is the one the main cycle last converted.
fpln::McduContext McduWindow::context() const
{
    fpln::AircraftValues aircraft;
    aircraft.AircraftLat = fmgs_.cycle.AircraftLat;
    aircraft.AircraftLon = fmgs_.cycle.AircraftLon;
    aircraft.MagVar = fmgs_.core.MagVar;
    aircraft.CruiseDesignSpeed = fmgs_.core.CruiseDesignSpeed;
    aircraft.FuelRate = fmgs_.core.FuelRate;
    aircraft.LocApprArmInhibit = fmgs_.core.LocApprArmInhibit;
    aircraft.GroundSpeed = fmgs_.core.GroundSpeed;
    aircraft.Heading = fmgs_.core.Heading;
    aircraft.DriftAngle = fmgs_.cycle.DriftAngle;
    aircraft.UtcHour = fmgs_.core.UtcHour;
    aircraft.UtcMinute = fmgs_.core.UtcMinute;
    aircraft.Ap1Engaged = fmgs_.cycle.Ap1Engaged;
    return {fmgs_, database_, link_, aircraft};
}

void McduWindow::pressKey(fpln::McduKey key)
{
    // The aircraft values are copied at the moment of the press, not when the window was made.
    fpln::McduContext ctx = context();
    fpln::pressMcduKey(ctx, key);
    // The redraw is asked for after the key has acted, so the screen shows its result.
    viewer_->update();
}

void McduWindow::keyDown(std::uint16_t virtualKey)
{
    fpln::mcduKeyDown(fmgs_, virtualKey);
    viewer_->update();
}

} // namespace core
