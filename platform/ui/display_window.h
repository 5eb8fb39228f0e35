#pragma once
// The chrome every display window shares: no caption or border of its own, an
// own task-bar entry, dragged by a press anywhere on the window or on its
// picture, resized from its edges, and a pop-up menu on the right button.
// "Close" hides the window where it is not the program's main window and ends
// the program where it is.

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
    // A right press opens the menu on release, unless the mouse moved far
    // enough to make it a drag.
    bool rightPressPending_ = false;
    QPoint rightPressGlobal_;
};

} // namespace ui
