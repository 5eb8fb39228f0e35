/*
 * Drives display windows through their popup menus: items are found by text and triggered, and the
 * effect is read from the scene nodes, from counters or from the exit code of the event loop.
 * Rotation is tested with an unbounded angle and with one kept within half a turn. The two close
 * tests run a real event loop, since whether the program ends shows only in what exec() returns.
 */
#include "platform/scene/scene.h"
#include "platform/ui/display_window.h"
#include "tests/support/qt_application.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using ui::DisplayWindow;

namespace {

class DisplayWindowTest : public testsupport::QtApplicationTest<QApplication>
{
protected:
};

QStringList itemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    return texts;
}

} // namespace

TEST_F(DisplayWindowTest, IsAFramelessTopLevelWindowOfItsOwn)
{
    DisplayWindow w(DisplayWindow::CloseAction::Hide);
    EXPECT_TRUE(w.isWindow());
    EXPECT_EQ(w.parentWidget(), nullptr);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(DisplayWindowTest, MenuItemsKeepTheirOrderAndAFailingHandlerDoesNotEscape)
{
    DisplayWindow w(DisplayWindow::CloseAction::Hide);
    int shown = 0;
    w.addMenuItem("Show main window", [&] { ++shown; });
    // Trigger() is called directly by the test, so an exception that got out of the handler would
    // end the test here.
    w.addMenuItem("Fails", [] { throw std::runtime_error("bad"); });
    w.addCloseItem();
    EXPECT_EQ(itemTexts(w.popupMenu()), QStringList({"Show main window", "Fails", "Close"}));
    w.menuItem("Show main window")->trigger();
    w.menuItem("Fails")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.menuItem("None"), nullptr);
}

TEST_F(DisplayWindowTest, RotateItemsTurnTheSceneRootByQuarterTurns)
{
    scene::Scene s;
    scene::Node& rose = s.root().addChild("rose");
    scene::Node& arc = s.root().addChild("arc");
    DisplayWindow w(DisplayWindow::CloseAction::Hide);
    // The arc picture follows the rose, as a second root that takes its angle.
    w.setRotationRoot(rose, DisplayWindow::AngleRange::Unbounded,
                      [&] { arc.setPitchAngle(rose.pitchAngle()); });
    w.addRotateItems();
    w.addCloseItem();
    EXPECT_EQ(itemTexts(w.popupMenu()),
              QStringList({"Rotate clockwise", "Rotate counterclockwise", "Close"}));
    QAction* clockwise = w.menuItem("Rotate clockwise");
    QAction* counter = w.menuItem("Rotate counterclockwise");

    // The vectors before any turn are kept, to compare with after a full circle.
    const scene::Vec3f direction = rose.direction(), up = rose.up();
    clockwise->trigger();
    EXPECT_EQ(rose.pitchAngle(), 90);
    EXPECT_EQ(arc.pitchAngle(), 90);
    EXPECT_NE(rose.up(), up);
    counter->trigger();
    counter->trigger();
    // One turn forward and two back: 90 - 90 - 90 = -90.
    EXPECT_EQ(rose.pitchAngle(), -90);
    // Five turns on from -90 give -90 + 450 = 360.
    for (int i = 0; i < 5; ++i)
        clockwise->trigger();
    // Not brought back into a range; four quarter turns face the start again.
    EXPECT_EQ(rose.pitchAngle(), 360);
    EXPECT_EQ(arc.pitchAngle(), 360);
    // Compared with a tolerance, as turning a vector in floating point need not restore it bit for
    // bit.
    EXPECT_NEAR(rose.up().x, up.x, 1e-5);
    EXPECT_NEAR(rose.up().y, up.y, 1e-5);
    EXPECT_NEAR(rose.up().z, up.z, 1e-5);
    EXPECT_NEAR(rose.direction().z, direction.z, 1e-5);
}

TEST_F(DisplayWindowTest, RotationCanBeKeptWithinHalfATurn)
{
    scene::Scene s;
    scene::Node& screen = s.root().addChild("screen");
    DisplayWindow w(DisplayWindow::CloseAction::EndProgram);
    int swaps = 0;
    w.setRotationRoot(screen, DisplayWindow::AngleRange::Within180, [&] { ++swaps; });
    w.addRotateItems();
    // The third turn would reach 270, which is brought back by 360 to -90.
    const float expected[] = {90, 180, -90, 0};
    for (float angle : expected) {
        w.menuItem("Rotate clockwise")->trigger();
        EXPECT_EQ(screen.pitchAngle(), angle);
    }
    // Starting from 0, the third turn back would reach -270 and becomes 90. Both 180 and -180 are
    // kept as they are, so half a turn has two spellings depending on the way it was reached.
    const float expectedBack[] = {-90, -180, 90};
    for (float angle : expectedBack) {
        w.menuItem("Rotate counterclockwise")->trigger();
        EXPECT_EQ(screen.pitchAngle(), angle);
    }
    // The callback runs once for each turn, also where the angle wraps: four clockwise and three
    // back.
    EXPECT_EQ(swaps, 7);
}

TEST_F(DisplayWindowTest, CloseHidesWhereTheWindowIsNotTheMainOne)
{
    DisplayWindow main(DisplayWindow::CloseAction::EndProgram); // keeps the program alive
    DisplayWindow w(DisplayWindow::CloseAction::Hide);
    int closing = 0;
    w.setOnClose([&] { ++closing; });
    w.addCloseItem();
    main.show();
    w.show();

    // Queued before exec() so that it fires once the loop is running.
    QTimer::singleShot(0, [&] { w.menuItem("Close")->trigger(); });
    // Ends the loop later with a code of its own. Had closing the window made the program quit,
    // exec() would have returned before this with another code.
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 7); // the program went on: nothing asked it to quit
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(closing, 1);
}

TEST_F(DisplayWindowTest, CloseEndsTheProgramWhereTheWindowIsTheMainOne)
{
    // While this window stays visible, Qt's quitting on the last closed window cannot account for
    // the end of the loop, so it must come from the close action.
    DisplayWindow options(DisplayWindow::CloseAction::Hide); // another window still shown
    DisplayWindow w(DisplayWindow::CloseAction::EndProgram);
    int closing = 0;
    w.setOnClose([&] { ++closing; });
    w.addCloseItem();
    options.show();
    w.show();

    QTimer::singleShot(0, [&] { w.menuItem("Close")->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // only if it failed to end
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(closing, 1);
    EXPECT_FALSE(w.isVisible());
}
