// The MCDU window offscreen: "Display only", the quarter turns and the
// layout record it saves and restores.

#include "clients/mcdu/mcdu_window.h"
#include "clients/mcdu/screen_placement.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

using namespace mcdu;

namespace {

// QApplication keeps references to argc and argv for as long as it lives, so they are globals and
// not locals of the setup.
int gArgc = 1;
char gName[] = "mcdu_tests";
char* gArgv[] = {gName, nullptr};

// The keypad belongs to the fixture, so it outlives the windows that the test bodies build on it.
class McduWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Widgets need a QApplication, and a process may have only one, so an instance made by
        // another test is reused.
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    McduKeypad keypad;
};

} // namespace

// At 0 and 180 the scale comes from the width, 966 / 483 = 2. At 90 and -90 the screen's width
// runs along the window's height, so 966 by 483 gives 483 / 483 = 1. With the keypad shown, the
// rotation and size passed in do not matter.
TEST(ScreenPlacement, DisplayOnlyScalesByTheSideAlongTheScreenWidth)
{
    struct Case
    {
        float rotation;
        int w, h;
        float scale;
    };
    const Case cases[] = {
        {0, 966, 362, 2.0f},  {180, 966, 362, 2.0f}, {-180, 483, 1000, 1.0f},
        {90, 966, 483, 1.0f}, {-90, 362, 966, 2.0f}, {90, 362, 483, 1.0f},
    };
    for (const Case& c : cases) {
        const ScreenPlacement p = placeScreen(true, c.rotation, c.w, c.h);
        EXPECT_FLOAT_EQ(p.displayScale, c.scale) << c.rotation << " " << c.w << "x" << c.h;
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        // Zero means the placement asks for no window size; only the keypad layout brings its own.
        EXPECT_EQ(p.windowWidth, 0);
    }
    const ScreenPlacement keypad = placeScreen(false, 90, 1000, 1000);
    EXPECT_EQ(keypad.left, 84);
    EXPECT_EQ(keypad.top, 21);
    EXPECT_EQ(keypad.width, 483);
    EXPECT_EQ(keypad.height, 362);
    EXPECT_FLOAT_EQ(keypad.displayScale, 1);
    EXPECT_EQ(keypad.windowWidth, 679);
    EXPECT_EQ(keypad.windowHeight, 595);
}

TEST_F(McduWindowTest, DisplayOnlyShowsTheScreenAloneAndBack)
{
    McduWindow w(keypad);
    w.setDisplayOnly(true);
    EXPECT_EQ(w.size(), QSize(483, 362));
    EXPECT_EQ(w.viewer().geometry(), QRect(0, 0, 483, 362));
    EXPECT_EQ(w.childAt(10, 75), &w.viewer()); // not the line key beneath
    EXPECT_TRUE(w.menuItem("Display only")->isChecked());
    w.resize(966, 724);
    // Qt holds back the resize event of a window that is not shown, so the placement is asked for
    // directly.
    w.placeScreenNow();
    EXPECT_EQ(w.viewer().geometry(), QRect(0, 0, 966, 724));
    EXPECT_FLOAT_EQ(w.viewer().camera().sceneScale, 2);

    w.menuItem("Display only")->trigger();
    EXPECT_FALSE(w.displayOnly());
    EXPECT_EQ(w.size(), QSize(679, 595));
    EXPECT_EQ(w.viewer().geometry(), QRect(84, 21, 483, 362));
    EXPECT_FLOAT_EQ(w.viewer().camera().sceneScale, 1);
}

// The first turn makes 600 by 400 into 400 by 600 at -90. Four clockwise turns then pass 0, 90 and
// 180, and the last wraps from 270 to -90. Four exchanges of the sides cancel out, so the size is
// 400 by 600 again.
TEST_F(McduWindowTest, QuarterTurnsStayWithin180AndExchangeTheSides)
{
    McduWindow w(keypad);
    w.setDisplayOnly(true);
    w.resize(600, 400);
    w.menuItem("Rotate counterclockwise")->trigger();
    EXPECT_FLOAT_EQ(w.rotation(), -90);
    EXPECT_EQ(w.size(), QSize(400, 600));
    EXPECT_FLOAT_EQ(w.viewer().camera().sceneScale, 600.0f / 483);
    const float expected[] = {0, 90, 180, -90};
    for (const float angle : expected) {
        w.menuItem("Rotate clockwise")->trigger();
        EXPECT_FLOAT_EQ(w.rotation(), angle);
    }
    EXPECT_EQ(w.size(), QSize(400, 600));
}

// The window is 500 by 700 before the turn and 700 by 500 after it, and the latter is saved.
// Restoring must set the rotation without exchanging the sides a second time.
TEST_F(McduWindowTest, LayoutRecordReopensDisplayOnlyAtItsSizeRotationAndPlace)
{
    ui::WindowLayout saved;
    {
        McduWindow w(keypad);
        w.setDisplayOnly(true);
        w.resize(500, 700);
        w.turnBy(90);
        w.move(40, 30);
        w.show();
        w.fillLayoutRecord(saved);
    }
    EXPECT_EQ(saved.Option, 1);
    EXPECT_EQ(saved.Shown, 1);
    EXPECT_EQ(saved.Width, 700);
    EXPECT_EQ(saved.Height, 500);
    EXPECT_EQ(saved.Rotation, 90);

    McduWindow again(keypad);
    again.restoreLayout(saved);
    EXPECT_TRUE(again.displayOnly());
    EXPECT_TRUE(again.menuItem("Display only")->isChecked());
    EXPECT_FLOAT_EQ(again.rotation(), 90);
    EXPECT_EQ(again.size(), QSize(700, 500));
    EXPECT_EQ(again.viewer().geometry(), QRect(0, 0, 700, 500));
    EXPECT_FLOAT_EQ(again.viewer().camera().sceneScale, 500.0f / 483);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.pos(), QPoint(40, 30));

    // The record still holds 700 by 500, but with Option 0 the keypad layout's fixed size wins.
    saved.Option = 0;
    saved.Shown = 0;
    McduWindow keypadLayout(keypad);
    keypadLayout.restoreLayout(saved);
    EXPECT_EQ(keypadLayout.size(), QSize(679, 595));
    EXPECT_FALSE(keypadLayout.isVisible());
}

namespace {

// Returning false passes each event on, so the viewer still paints while its paints are counted.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

TEST_F(McduWindowTest, APartTellsWhetherItChangedTheScreenAndARedrawPaintsIt)
{
    McduWindow w(keypad);
    w.show();
    // Lets the paints caused by show() happen before the counter is installed.
    QCoreApplication::processEvents();
    PaintCounter counter;
    w.viewer().installEventFilter(&counter);

    EXPECT_TRUE(w.readPart("#OVHDelec@-1@1@-1@fin#"));
    EXPECT_FALSE(w.screen().NOELEC->visible);
    // The same record again changes nothing, so the reader answers false.
    EXPECT_FALSE(w.readPart("#OVHDelec@-1@1@-1@fin#"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "reading alone paints nothing";

    w.redraw();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}
