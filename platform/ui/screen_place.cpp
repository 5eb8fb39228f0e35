/*
 * Places windows in two steps: pick a screen, then push the wanted rectangle into that screen's
 * geometry. A plain move picks the screen from the rectangle itself, while centring a dialog takes
 * the screen of the window below it. Both measure the window first, since one not yet shown may
 * not have its final size.
 */
#include "platform/ui/screen_place.h"

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace ui {

namespace {

long long area(const QRect& r)
{
    // Widened before multiplying, so that large sides don't overflow an int.
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

// The distance along one axis from `value` to [low, high].
long long outside(int value, int low, int high)
{
    return value < low ? low - value : value > high ? value - high : 0;
}

// Null only when there are no screens. The comparisons are strict, so the screen listed first wins
// a tie.
const QScreen* screenFor(const QRect& wanted)
{
    const QScreen* best = nullptr;
    long long bestArea = 0;
    long long nearest = std::numeric_limits<long long>::max();
    const QPoint centre = wanted.center();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const long long shared = area(g.intersected(wanted));
        if (shared > bestArea) {
            best = screen;
            bestArea = shared;
            continue;
        }
        // Once some screen overlaps, distance no longer counts; an overlap found later still
        // replaces a screen chosen by distance.
        if (bestArea > 0) continue;
        const long long dx = outside(centre.x(), g.left(), g.right());
        const long long dy = outside(centre.y(), g.top(), g.bottom());
        if (dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            best = screen;
        }
    }
    return best;
}

// `start` moved into [low, low + room - length], else at `low`.
int within(int start, int length, int low, int room)
{
    // On a screen from 0 to 1920, a start of 1800 with length 400 becomes 1520. With length 2000
    // the inner result is -80, and the outer max, applied last, brings it back to 0.
    return std::max(std::min(start, low + room - length), low);
}

QPoint keptOn(const QRect& screen, QPoint topLeft, QSize size)
{
    return {within(topLeft.x(), size.width(), screen.left(), screen.width()),
            within(topLeft.y(), size.height(), screen.top(), screen.height())};
}

// The size `window` shows at: a window never shown nor resized takes its
// layout's size then.
QSize shownSize(const QWidget& window)
{
    if (window.testAttribute(Qt::WA_WState_Visible) || window.testAttribute(Qt::WA_Resized) ||
        !window.layout())
        return window.frameGeometry().size();
    return window.sizeHint().expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
}

} // namespace

QPoint placedOnScreen(QPoint topLeft, QSize size)
{
    const QScreen* screen = screenFor(QRect(topLeft, size));
    return screen ? keptOn(screen->geometry(), topLeft, size) : topLeft;
}

void moveOnScreen(QWidget& window, QPoint topLeft)
{
    window.move(placedOnScreen(topLeft, shownSize(window)));
}

void centreOn(QWidget& dialog, const QWidget& over)
{
    const QSize size = shownSize(dialog);
    const QRect around = over.frameGeometry();
    // The offset is negative when the dialog is larger than the window, so it sticks out evenly on
    // both sides before being clamped.
    const QPoint topLeft = around.topLeft() + QPoint((around.width() - size.width()) / 2,
                                                     (around.height() - size.height()) / 2);
    const QScreen* screen = over.screen();
    dialog.move(screen ? keptOn(screen->geometry(), topLeft, size) : topLeft);
}

} // namespace ui
