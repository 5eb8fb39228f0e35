#pragma once
// The chrome every display window shares: no caption or border of its own, an
// own task-bar entry, dragged by a press anywhere on the window or on its
// picture, resized from its edges, and a pop-up menu on the right button.
// "Close" hides the window where it is not the program's main window and ends
// the program where it is. "Rotate clockwise" and "Rotate counterclockwise"
// turn the window's scene root by a quarter turn (its pitch angle).

#include "platform/scene/node.h"
#include "platform/ui/window_layout.h"

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QMouseEvent;

namespace ui {

class DisplayWindow : public QWidget
{
    Q_OBJECT
public:
    enum class CloseAction { Hide, EndProgram };
    // Whether the root's angle runs freely (270, 360, ...) or is kept within
    // -180..180 (a quarter turn counter-clockwise from 180 gives 90, clockwise
    // -90).
    enum class AngleRange { Unbounded, Within180 };

    explicit DisplayWindow(CloseAction closeAction);
    ~DisplayWindow() override;

    CloseAction closeAction() const { return closeAction_; }

    // Presses on `source` (the picture, a background image, a panel) drag the
    // window like presses on the window itself, and its right button opens the
    // pop-up menu.
    void addDragSource(QWidget* source);

    // Appends an item to the pop-up menu; its handler runs inside the handler
    // guard. Items appear in the order they are added.
    QAction* addMenuItem(const QString& text, std::function<void()> handler);
    // Appends "Close", which closes the window.
    QAction* addCloseItem();
    QMenu* popupMenu() const { return menu_; }
    // The first item with that text, or nullptr.
    QAction* menuItem(const QString& text) const;

    // The scene root the rotate items turn; `afterTurn` runs after each turn
    // (other roots take the same angle, a window exchanges its sides, ...).
    void setRotationRoot(scene::Node& root, AngleRange range = AngleRange::Unbounded,
                         std::function<void()> afterTurn = {});
    // Appends "Rotate clockwise" (+90 degrees) and "Rotate counterclockwise" (-90).
    void addRotateItems();
    // Adds `degrees` to the root's angle, then runs the after-turn step.
    void turnBy(float degrees);
    // The rotation root's angle; 0 without a root.
    float rotation() const;
    // The window's place, size and turn into `record`; the rest of it is
    // each window's own.
    void fillPlacement(WindowLayout& record) const;
    // Centred on the primary screen: a display's place without a layout.
    void centreOnScreen();

    // Runs when the window closes, before it hides or the program ends.
    void setOnClose(std::function<void()> f) { onClose_ = std::move(f); }

    // Width of the band along the edges that resizes instead of dragging.
    static constexpr int kResizeMargin = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool handleMouse(QWidget* source, QEvent* event);
    Qt::Edges edgesAt(QPoint windowPos) const;

    CloseAction closeAction_;
    QMenu* menu_;
    std::function<void()> onClose_;
    scene::Handle<scene::Node> rotationRoot_;
    AngleRange angleRange_ = AngleRange::Unbounded;
    std::function<void()> afterTurn_;
    // A right press opens the menu on release, unless the mouse moved far
    // enough to make it a drag.
    bool rightPressPending_ = false;
    QPoint rightPressGlobal_;
};

} // namespace ui
