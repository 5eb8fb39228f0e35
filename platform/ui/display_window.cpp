/*
 * Gives a frameless window its dragging, edge resizing, pop-up menu and quarter turns. Mouse
 * events of the window itself arrive through event(), those of registered child widgets through
 * eventFilter(), and both end in handleMouse(). A right press is remembered there until its
 * release opens the menu or a long enough move turns it into a drag. Menu items call back into the
 * window to close it or turn its scene root.
 */
#include "platform/ui/display_window.h"

#include "platform/text/guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace ui {

DisplayWindow::DisplayWindow(CloseAction closeAction)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), closeAction_(closeAction),
      menu_(new QMenu(this))
{
    // Only the main window's close may end the program.
    setAttribute(Qt::WA_QuitOnClose, closeAction == CloseAction::EndProgram);
    // Without tracking, Qt sends moves only while a button is held, and the cursor would not
    // change on hovering over an edge.
    setMouseTracking(true);
}

DisplayWindow::~DisplayWindow() = default;

void DisplayWindow::addDragSource(QWidget* source)
{
    source->installEventFilter(this);
    source->setMouseTracking(true);
}

QAction* DisplayWindow::addMenuItem(const QString& text, std::function<void()> handler)
{
    QAction* action = menu_->addAction(text);
    // The lambda keeps its own copy of this label, so the pointer handed to the guard stays valid
    // for as long as the connection lives.
    const QByteArray where = "menu item " + text.toLatin1();
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler), where] { text::guarded(where.constData(), handler); });
    return action;
}

QAction* DisplayWindow::addCloseItem()
{
    return addMenuItem(QStringLiteral("Close"), [this] { close(); });
}

void DisplayWindow::setRotationRoot(scene::Node& root, AngleRange range,
                                    std::function<void()> afterTurn)
{
    rotationRoot_ = root;
    angleRange_ = range;
    afterTurn_ = std::move(afterTurn);
}

void DisplayWindow::addRotateItems()
{
    addMenuItem(QStringLiteral("Rotate clockwise"), [this] { turnBy(90); });
    addMenuItem(QStringLiteral("Rotate counterclockwise"), [this] { turnBy(-90); });
}

float DisplayWindow::rotation() const
{
    const scene::Node* root = rotationRoot_.get();
    return root ? root->pitchAngle() : 0.0f;
}

void DisplayWindow::fillPlacement(WindowLayout& record) const
{
    record.Top = pos().y();
    record.Left = pos().x();
    record.Width = width();
    record.Height = height();
    record.Rotation = rotation();
}

void DisplayWindow::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void DisplayWindow::turnBy(float degrees)
{
    scene::Node* root = rotationRoot_.get();
    // Without a root nothing happens at all; the after-turn step is skipped too.
    if (!root) return;
    float angle = root->pitchAngle() + degrees;
    // One correction is enough for a quarter turn from within the range: 180 + 90 = 270 becomes
    // -90. Exactly 180 and -180 are both left as they are.
    if (angleRange_ == AngleRange::Within180) {
        if (angle > 180)
            angle -= 360;
        else if (angle < -180)
            angle += 360;
    }
    root->setPitchAngle(angle);
    if (afterTurn_) afterTurn_();
}

QAction* DisplayWindow::menuItem(const QString& text) const
{
    for (QAction* a : menu_->actions())
        if (a->text() == text) return a;
    return nullptr;
}

Qt::Edges DisplayWindow::edgesAt(QPoint p) const
{
    // With a margin of 5 and a width of 200, x from 0 to 4 is the left edge and from 195 on the
    // right. A point in a corner sets two edges, which resizes both ways.
    Qt::Edges edges;
    if (p.x() < kResizeMargin) edges |= Qt::LeftEdge;
    if (p.x() >= width() - kResizeMargin) edges |= Qt::RightEdge;
    if (p.y() < kResizeMargin) edges |= Qt::TopEdge;
    if (p.y() >= height() - kResizeMargin) edges |= Qt::BottomEdge;
    return edges;
}

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    // Corners are tested before single edges, since a corner also satisfies the single-edge tests
    // below.
    if ((top && left) || (bottom && right)) return Qt::SizeFDiagCursor;
    if ((top && right) || (bottom && left)) return Qt::SizeBDiagCursor;
    if (left || right) return Qt::SizeHorCursor;
    if (top || bottom) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace

// Returns true when the event is used up, which keeps it from the widget's own handling. `source`
// is the widget that received the event, so its positions are mapped to the window before edges
// are looked up.
bool DisplayWindow::handleMouse(QWidget* source, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            rightPressPending_ = true;
            rightPressGlobal_ = e->globalPosition().toPoint();
            return true;
        }
        QWindow* w = windowHandle();
        // There is no native window to move or resize until the widget has been created on the
        // platform, so the press is passed on.
        if (!w) return false;
        const Qt::Edges edges = edgesAt(source->mapTo(this, e->position().toPoint()));
        if (edges && e->button() == Qt::LeftButton)
            w->startSystemResize(edges);
        else
            w->startSystemMove();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (rightPressPending_ && (e->buttons() & Qt::RightButton)) {
            // Measured in global coordinates, so the distance does not depend on which widget
            // reports the move.
            const QPoint moved = e->globalPosition().toPoint() - rightPressGlobal_;
            if (moved.manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the move starts, so the release that ends the drag does not open
                // the menu.
                rightPressPending_ = false;
                if (QWindow* w = windowHandle()) w->startSystemMove();
            }
            return true;
        }
        // The shape is set on the widget under the mouse, and only while no button is down, so it
        // stays put during a press.
        if (e->buttons() == Qt::NoButton)
            source->setCursor(cursorFor(edgesAt(source->mapTo(this, e->position().toPoint()))));
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::RightButton || !rightPressPending_) return false;
        rightPressPending_ = false;
        // popup() returns without waiting for a choice; the chosen item's handler runs later
        // through its triggered signal.
        if (!menu_->isEmpty()) menu_->popup(e->globalPosition().toPoint());
        return true;
    }
    case QEvent::ContextMenu: {
        // Mouse-made context events are handled by press and release above.
        auto* e = static_cast<QContextMenuEvent*>(event);
        // This leaves the keyboard's menu key, which has no press and release to go by.
        if (e->reason() != QContextMenuEvent::Mouse && !menu_->isEmpty())
            menu_->popup(e->globalPos());
        return true;
    }
    default:
        return false;
    }
}

bool DisplayWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && handleMouse(static_cast<QWidget*>(watched), event)) return true;
    return QWidget::eventFilter(watched, event);
}

bool DisplayWindow::event(QEvent* event)
{
    if (handleMouse(this, event)) return true;
    return QWidget::event(event);
}

void DisplayWindow::closeEvent(QCloseEvent* event)
{
    if (onClose_) text::guarded("window close", onClose_);
    event->accept();
    if (closeAction_ == CloseAction::EndProgram) QCoreApplication::quit();
}

} // namespace ui
