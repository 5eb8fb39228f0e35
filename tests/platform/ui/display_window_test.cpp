#include "platform/ui/display_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using ui::DisplayWindow;

namespace {

class DisplayWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "display_window_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }
    static QApplication* app_;
};

QApplication* DisplayWindowTest::app_ = nullptr;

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
    w.addMenuItem("Fails", [] { throw std::runtime_error("bad"); });
    w.addCloseItem();
    EXPECT_EQ(itemTexts(w.popupMenu()), QStringList({"Show main window", "Fails", "Close"}));
    w.menuItem("Show main window")->trigger();
    w.menuItem("Fails")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.menuItem("None"), nullptr);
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

    QTimer::singleShot(0, [&] { w.menuItem("Close")->trigger(); });
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 7); // the program went on: nothing asked it to quit
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(closing, 1);
}

TEST_F(DisplayWindowTest, CloseEndsTheProgramWhereTheWindowIsTheMainOne)
{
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
