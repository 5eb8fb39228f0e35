#pragma once
// Where a window goes when it is placed for its user rather than by them: a
// place read from a layout file (saved off the screen, or for a screen that is
// gone) and a dialog opened for a window. Without a window manager nothing
// else brings a window back from off the screen.

#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

// `topLeft` moved the least so that a screen shows a window of `size` whole:
// the screen it overlaps most, else the one nearest its centre. A window
// larger than that screen keeps its size and is put at the screen's top left
// edge (or edges) it overflows. `topLeft` as given when there is no screen.
QPoint placedOnScreen(QPoint topLeft, QSize size);

// Moves `window` to `topLeft` (its frame's top left corner), put on a screen
// as placedOnScreen says at its size now (the size it will show at, for a
// window never shown).
void moveOnScreen(QWidget& window, QPoint topLeft);

// Centres `dialog` on `over` (its frame on the other's), kept whole on the
// screen of `over` where it fits.
void centreOn(QWidget& dialog, const QWidget& over);

} // namespace ui
