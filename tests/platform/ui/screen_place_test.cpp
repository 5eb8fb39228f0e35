/*
 * Checks that windows and dialogs are placed whole on the screen, with their size unchanged.
 * Expected places are computed from the primary screen's geometry, so no resolution is assumed
 * beyond room for the sizes used.
 */
#include "platform/ui/screen_place.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ScreenPlaceTest : public testsupport::QtApplicationTest<QApplication>
{
};

} // namespace

// Measured on the screen the test runs on, whatever its size.
TEST_F(ScreenPlaceTest, APlaceOffTheScreenComesBackWholeAtItsSize)
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    const QSize size(200, 100);
    struct Case
    {
        const char* what;
        QPoint wanted, placed;
    };
    // QRect's right and bottom are the last pixels inside, so a window 200 by 100 touching that
    // corner starts 199 and 99 before it.
    const Case cases[] = {
        {"inside: left as it is", s.topLeft() + QPoint(10, 20), s.topLeft() + QPoint(10, 20)},
        {"above the screen", QPoint(s.left(), s.top() - 600), s.topLeft()},
        {"over the bottom right corner", s.bottomRight() - QPoint(70, 20),
         s.bottomRight() - QPoint(199, 99)},
        {"far left", QPoint(s.left() - 5000, s.top() + 30), QPoint(s.left(), s.top() + 30)},
        {"far below", QPoint(s.left() + 40, s.bottom() + 5000),
         QPoint(s.left() + 40, s.bottom() - 99)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::placedOnScreen(c.wanted, size), c.placed) << c.what;
    // Larger than the screen: its top left corner shown.
    EXPECT_EQ(ui::placedOnScreen(s.bottomRight(), s.size() + QSize(300, 300)), s.topLeft());

    QWidget window;
    window.resize(size);
    ui::moveOnScreen(window, QPoint(s.left() - 100, s.bottom()));
    // The window's own size counts: its left edge is pulled in by 100 and its top raised by 99.
    EXPECT_EQ(window.pos(), QPoint(s.left(), s.bottom() - 99));
    EXPECT_EQ(window.size(), size);
}

TEST_F(ScreenPlaceTest, ADialogIsCentredOnItsWindowAndKeptOnItsScreen)
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    QWidget window, dialog;
    window.resize(400, 300);
    dialog.resize(200, 110);
    window.move(s.topLeft() + QPoint(100, 100));
    ui::centreOn(dialog, window);
    // Half the difference in size is added to the window's place: 100 + (400 - 200) / 2 = 200 and
    // 100 + (300 - 110) / 2 = 195.
    EXPECT_EQ(dialog.pos(), s.topLeft() + QPoint(200, 195));
    // A window in the corner: the dialog stays whole on the screen.
    window.resize(60, 40);
    window.move(s.topLeft());
    ui::centreOn(dialog, window);
    // Centring alone would give -70 and -35 from the corner, so both are held at the screen's
    // edge.
    EXPECT_EQ(dialog.pos(), s.topLeft());
}
