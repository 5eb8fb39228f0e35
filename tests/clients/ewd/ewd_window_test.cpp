// The E/WD window offscreen: its menu, the quarter turns, the scale that
// follows the height, the layout record it saves and restores, and the
// simulator connection that starts the display cycle.

#include "clients/ewd/ewd_window.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace ewd;

namespace {

// QApplication keeps references to argc and argv, so they must outlive it and cannot be locals of
// the setup function.
int gArgc = 1;
char gName[] = "ewd_window_tests";
char* gArgv[] = {gName, nullptr};

class EwdWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, and widgets need it before they are built.
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    // Time moves when a test advances it, so timers run without real waiting.
    timing::ManualClock clock;
    simlink::MemoryLink link;
};

TEST_F(EwdWindowTest, DesignSizeMenuAndQuarterTurnsWithin180)
{
    EwdDisplayWindow window(clock, link);
    EXPECT_EQ(window.windowTitle(), "E/WD");
    EXPECT_EQ(window.size(), QSize(539, 539));
    EXPECT_FLOAT_EQ(window.displayScale(), 1);
    EXPECT_TRUE(window.picture().NOELEC->visible);
    ASSERT_NE(window.menuItem("Rotate clockwise"), nullptr);
    // Three turns of 90 make 270, which is kept as -90; two turns back make -270, which is kept as
    // 90.
    for (int i = 0; i < 3; ++i)
        window.menuItem("Rotate clockwise")->trigger();
    EXPECT_FLOAT_EQ(window.rotation(), -90);
    window.menuItem("Rotate counterclockwise")->trigger();
    window.menuItem("Rotate counterclockwise")->trigger();
    EXPECT_FLOAT_EQ(window.rotation(), 90);
    EXPECT_EQ(window.size(), QSize(539, 539));
    window.resize(700, 1078);
    // The scale comes from the height alone: 1078 / 539 = 2, whatever the width of 700.
    EXPECT_FLOAT_EQ(window.displayScale(), 2);
}

TEST_F(EwdWindowTest, CentredAtFirstStartAndTheRecordRestoresPlaceSizeAndRotation)
{
    EwdDisplayWindow first(clock, link);
    first.centre();
    const QRect area = first.screen()->availableGeometry();
    // Halving both centres lets pixels such as 100 and 101 compare equal, since the centre of an
    // even width has to be rounded.
    EXPECT_EQ(first.geometry().center().x() / 2, area.center().x() / 2);
    first.move(40, 60);
    first.resize(600, 620);
    first.turnBy(90);
    ui::WindowLayout record;
    first.fillLayoutRecord(record, 3);
    EXPECT_EQ(record.Left, 40);
    EXPECT_EQ(record.Top, 60);
    EXPECT_EQ(record.Width, 600);
    EXPECT_EQ(record.Height, 620);
    EXPECT_EQ(record.Rotation, 90);
    EXPECT_EQ(record.AntiAliasing, 3);
    EXPECT_EQ(record.Shown, 1);

    // A second window starts from its defaults, so matching values must have come through the
    // record.
    EwdDisplayWindow next(clock, link);
    next.restoreLayout(record);
    EXPECT_EQ(next.pos(), QPoint(40, 60));
    EXPECT_EQ(next.size(), QSize(600, 620));
    EXPECT_FLOAT_EQ(next.rotation(), 90);
    EXPECT_FLOAT_EQ(next.displayScale(), 620.0f / 539);
}

TEST_F(EwdWindowTest, SimulatorRetriedEvery500MsThenTheCycleRunsEvery50)
{
    link.setOpenFails(true);
    EwdDisplayWindow window(clock, link);
    // With power already on, the cover can stay only because no cycle has run yet.
    window.state().DisplayPowered = true;
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_FALSE(window.cycleTimer().enabled());
    EXPECT_TRUE(window.picture().NOELEC->visible);
    link.setOpenFails(false);
    // The second attempt opens the link, which stops the retry timer and starts the cycle timer;
    // the first cycle comes 50 ms later.
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(window.cycleTimer().enabled());
    EXPECT_FALSE(window.connectTimer().enabled());
    clock.advance(std::chrono::milliseconds(50));
    EXPECT_FALSE(window.picture().NOELEC->visible);
}

} // namespace
