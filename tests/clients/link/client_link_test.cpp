// What a client program's link holds from its start: layout file by seat,
// the restore 10 ms later, and the layout written at the end.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace clientlink;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// QApplication keeps references to argc and argv for as long as it lives, so they stand at
// namespace scope and not inside the set-up function that creates it.
int gArgc = 1;
char gName[] = "clientlink_tests";
char* gArgv[] = {gName, nullptr};

// The fixed values are chosen so that a test can tell them from an all-zero record and see which
// ones a close rewrites: Shown starts at 1 and has to come back 0, while Width has to stay 500.
ui::WindowLayout record(int top, int left, int aa = 0)
{
    ui::WindowLayout r;
    r.Top = top;
    r.Left = left;
    r.Width = 500;
    r.Height = 400;
    r.Shown = 1;
    r.Rotation = 90;
    r.AntiAliasing = aa;
    return r;
}

// The tail goes in raw behind the whole records, so a file can end in the middle of one. Append
// mode keeps what writeLayoutFile has just put there.
void writeRecords(const fs::path& file, std::vector<ui::WindowLayout> records,
                  std::string tail = {})
{
    ui::writeLayoutFile(file, records);
    std::ofstream(file, std::ios::binary | std::ios::app) << tail;
}

// GoogleTest builds a new fixture for every test, so each one starts with an empty home directory
// and its own clock. Time stands still until a test calls advance, which makes the millisecond
// limits below exact.
class Home : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A process can hold only one QApplication, so it is created only if none exists yet. It
        // is not deleted here, and a later suite in the same process finds it through instance().
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    fs::path home() const { return fs::path(dir.path().toStdString()); }
    QTemporaryDir dir;
    timing::ManualClock clock;
};

} // namespace

TEST_F(Home, LayoutFileCases)
{
    // read is also what the restore timer is expected to be: an ND restores only if its layout
    // file could be read. In the short-file case one whole record is followed by 20 stray bytes;
    // record 0 has Top 1, and the incomplete record leaves Top 0 in the second place.
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> make; // null: no file
        bool read;
        std::vector<int> tops; // Top of each record after reading
    } const cases[] = {
        {"no file", nullptr, false, {0, 0, 0}},
        {"three records",
         [](const fs::path& f) {
             writeRecords(f, {record(1, 2), record(3, 4), record(5, 6)});
         },
         true,
         {1, 3, 5}},
        {"more records than the table: the rest unread",
         [](const fs::path& f) {
             writeRecords(f, {record(1, 2), record(3, 4), record(5, 6), record(7, 8)});
         },
         true,
         {1, 3, 5}},
        {"short file: what is there",
         [](const fs::path& f) { writeRecords(f, {record(1, 2)}, std::string(20, '\x7f')); },
         true,
         {1, 0, 0}},
        {"empty file",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary); },
         true,
         {0, 0, 0}},
        {"unreadable: as missing",
         [](const fs::path& f) { fs::create_directory(f); },
         false,
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Each case gets a directory of its own, so no file from the case before can be read by
        // mistake.
        QTemporaryDir d;
        const fs::path h(d.path().toStdString());
        // The file or directory has to be in place before the link is built, because layoutRead is
        // already settled when the constructor returns.
        if (c.make) c.make(h / "configND.cfg");
        ClientLink link(clock, ClientProgram::Nd, h, "nd-display");
        EXPECT_EQ(link.layoutRead(), c.read) << c.name;
        EXPECT_EQ(link.restoreTimer().enabled(), c.read) << c.name;
        // The table keeps its three records even with no file to read. This is an ASSERT because
        // the loop below indexes three of them.
        ASSERT_EQ(link.layout().records().size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(link.layout()[i].Top, c.tops[std::size_t(i)]) << c.name << " record " << i;
    }
}

TEST_F(Home, SeatChoosesTheLayoutFile)
{
    // Only the captain's file exists, so layoutRead also shows which name was tried: true means
    // configND.cfg was opened, false that the link looked elsewhere.
    writeRecords(home() / "configND.cfg", {record(1, 1), record(2, 2), record(3, 3)});
    struct Case
    {
        // The program and the invoked name are separate inputs: the name decides the seat, and the
        // two together decide the file. Letter case does not count, so ND-DISPLAY is still the
        // captain's, whereas any other name for an ND or PFD gives the first officer.
        ClientProgram program;
        const char* invoked;
        bool firstOfficer;
        bool read;
    } const cases[] = {
        {ClientProgram::Nd, "nd-display", false, true},
        {ClientProgram::Nd, "ND-DISPLAY", false, true},
        {ClientProgram::Nd, "fo-nd", true, false}, // reads only configFOND.cfg, which is absent
        {ClientProgram::Pfd, "fo-pfd", true, false},
        {ClientProgram::Mcdu, "my-mcdu", false, false}, // no seat: a renamed MCDU is still one
    };
    for (const auto& c : cases) {
        ClientLink link(clock, c.program, home(), c.invoked);
        EXPECT_EQ(link.FirstOfficerMode, c.firstOfficer) << c.invoked;
        EXPECT_EQ(link.layoutRead(), c.read) << c.invoked;
    }
    // The file name is known even though no such file exists, since the table needs it for writing
    // at the close.
    ClientLink fo(clock, ClientProgram::Nd, home(), "fo-nd");
    EXPECT_EQ(fo.layout().file().filename(), "configFOND.cfg");
}

TEST_F(Home, RestoreRunsOnceTenMillisecondsAfterStart)
{
    writeRecords(home() / "configMCDU.cfg", {record(1, 1), record(2, 2)});
    int restores = 0;
    ClientLink mcdu(clock, ClientProgram::Mcdu, home(), "mcdu-terminal");
    mcdu.setOnRestore([&] { ++restores; });
    // 9 ms and then 1 ms pin the restore to the tenth millisecond: still 0 after the first step, 1
    // after the second.
    clock.advance(9ms);
    EXPECT_EQ(restores, 0);
    clock.advance(1ms);
    EXPECT_EQ(restores, 1);
    // A repeating timer of 10 ms would fire another hundred times in this second, so a count still
    // at 1 proves that the restore is a single shot.
    clock.advance(1000ms);
    EXPECT_EQ(restores, 1);

    // The panels restore without a layout file too; the displays do not.
    int panel = 0, display = 0;
    // The home directory holds only configMCDU.cfg, so neither of these two programs finds a
    // layout. Both share the clock, and one advance serves them both.
    ClientLink fcu(clock, ClientProgram::Fcu, home(), "fcu-panel");
    fcu.setOnRestore([&] { ++panel; });
    ClientLink ewd(clock, ClientProgram::Ewd, home(), "ewd-display");
    ewd.setOnRestore([&] { ++display; });
    clock.advance(100ms);
    EXPECT_EQ(panel, 1);
    EXPECT_EQ(display, 0);
    EXPECT_EQ(fcu.antiAliasing(), nullptr) << "panels have no anti-aliasing";
}

TEST_F(Home, CloseWritesTheLinkRecordAndKeepsTheOtherSeatsRecord)
{
    // The third record is touched neither by the link window nor by the callback at the close, so
    // it is compared whole at the end.
    ui::WindowLayout other = record(30, 40, 2);
    other.unused41[3] = 0x5a; // bytes nobody uses stay as read
    writeRecords(home() / "configPFD.cfg", {record(1, 1), record(2, 2), other});
    // Well-formed settings make the link open at once, so there is something active for the close
    // sequence to shut down. An attempt under way is enough; no server has to answer.
    std::ofstream(home() / "network.cfg", std::ios::binary) << "IP=127.0.0.1\r\nPort=9\r\n";
    ClientLink link(clock, ClientProgram::Pfd, home(), "pfd-display");
    ASSERT_TRUE(link.connection().isActive());
    LinkWindow window(link);
    window.restorePlace(link.layout()[0]);
    link.antiAliasing()->selector().setPosition(3);

    bool simulatorClosed = false;
    // This overrides the place just restored from record 0, Top 1 and Left 1. The x of 120 must be
    // written as Left and the y of 80 as Top.
    window.move(120, 80);
    // The two callbacks run at different stages. The first already finds the link inactive; the
    // second gets the table before it is written, so the 222 it sets in record 1 reaches the file.
    // Writing the file earlier would lose that change.
    window.closeSequence([&] { simulatorClosed = !link.connection().isActive(); },
                         [&](LayoutTable& t) { t[1].Top = 222; });
    EXPECT_TRUE(simulatorClosed) << "the link is closed first";

    // There is room for four records although three are expected, so a file that had grown by one
    // would show in the returned count.
    std::vector<ui::WindowLayout> written(4);
    ASSERT_EQ(ui::readLayoutFile(home() / "configPFD.cfg", written), 3u);
    EXPECT_EQ(written[0].Top, 80);
    EXPECT_EQ(written[0].Left, 120);
    EXPECT_EQ(written[0].Shown, 0) << "the link window was hidden";
    EXPECT_EQ(written[0].flag34, 1);
    EXPECT_EQ(written[0].AntiAliasing, 3);
    EXPECT_EQ(written[0].Width, 500) << "fields the link does not set stay as read";
    EXPECT_EQ(written[1].Top, 222);
    EXPECT_EQ(written[2], other);
}

TEST_F(Home, AntiAliasingLevelComesBackTenMillisecondsAfterTheRestore)
{
    {
        // The inner scope ends the first session, window before link, before the next link is
        // built. The next link reads its layout while being constructed, so the file must be
        // complete by then.
        ClientLink first(clock, ClientProgram::Pfd, home(), "fo-pfd");
        LinkWindow window(first);
        first.antiAliasing()->selector().setPosition(3);
        // Both callbacks may be empty; the layout is written all the same.
        window.closeSequence({}, {});
    }
    // The level was saved under the first officer's name, so the captain's file must not have
    // appeared.
    ASSERT_FALSE(std::filesystem::exists(home() / "configPFD.cfg"));

    ClientLink next(clock, ClientProgram::Pfd, home(), "fo-pfd");
    LinkWindow window(next);
    std::vector<std::pair<std::int64_t, int>> applied;
    // The time is stored with the level, so the comparison at the end checks when it was applied,
    // which level it was and that it happened just once.
    next.antiAliasing()->setOnApply([&](int level) { applied.push_back({clock.nowMs(), level}); });
    const std::int64_t start = clock.nowMs();
    // Two delays follow each other: the restore runs 10 ms after the start, and the level is
    // applied 10 ms after that, hence start + 20. The callback is set before the clock moves, or
    // the restore would pass without it.
    next.setOnRestore(
        [&] { window.restoreWithAntiAliasing(next.layout()[0], next.layout()[0].AntiAliasing); });
    EXPECT_EQ(window.antiAliasingSlider()->value(), 0) << "until the restore";
    clock.advance(20ms);
    EXPECT_EQ(window.antiAliasingSlider()->value(), 3);
    EXPECT_EQ(applied, (std::vector<std::pair<std::int64_t, int>>{{start + 20, 3}}));
}

TEST_F(Home, LinkWindowMirrorsTheModelAndDisablesTheDisplayWhileShown)
{
    ClientLink link(clock, ClientProgram::Nd, home(), "nd-display");
    LinkWindow window(link);
    EXPECT_EQ(window.windowTitle(), "ND options");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.connectionLabel()->text(), "Not Connected to FMGS server.");
    EXPECT_EQ(window.antiAliasingLabel()->text(), "No Anti Aliasing");

    // The slider and the selector are tested in both directions: moving the slider changes the
    // model, and setting the model moves the slider. The label has to follow either way.
    window.antiAliasingSlider()->setValue(4); // the user
    EXPECT_EQ(link.antiAliasing()->position(), 4);
    EXPECT_EQ(window.antiAliasingLabel()->text(), "Anti Aliasing 4x HQ");
    link.antiAliasing()->selector().setPosition(1); // a restore
    EXPECT_EQ(window.antiAliasingSlider()->value(), 1);
    EXPECT_EQ(window.antiAliasingLabel()->text(), "Anti Aliasing 2x");

    // Setting the flag by hand does what a received marker would do. The label changes only with
    // the refresh 500 ms later, not with the flag itself.
    link.connection().ConnectedFlag = 1;
    clock.advance(500ms);
    EXPECT_EQ(window.connectionLabel()->text(), "Connected to FMGS server.");

    QWidget display;
    display.show();
    // The windows in the list are disabled while the options are open, and whichever way the
    // options close has to enable them again. A path that forgot this would leave the display dead
    // to input, so each of the three ways is checked.
    window.showOptions({&display});
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(display.isEnabled());
    window.close();
    EXPECT_TRUE(display.isEnabled());
    EXPECT_FALSE(window.isVisible());
    // Without a title bar: Escape and the window's own button close it too.
    window.showOptions({&display});
    // The event is sent straight to the window, so this check does not depend on which window has
    // the keyboard.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(display.isEnabled());
    window.showOptions({&display});
    window.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(display.isEnabled());

    // Without a layout file the display goes to the corner when first shown.
    QWidget nd;
    nd.move(300, 200);
    // No layout file was read, so record 1 is all zeros and its Top and Left give the corner. The
    // move to (300, 200) comes first so that (0, 0) cannot be just where the window happened to
    // be.
    placeOnFirstShow(nd, link.layout()[1]);
    nd.show();
    EXPECT_EQ(nd.pos(), QPoint(0, 0));
    // A second show must not place the window again, or the user's own move would be undone each
    // time the display was hidden and shown.
    nd.hide();
    nd.move(50, 60);
    nd.show();
    EXPECT_EQ(nd.pos(), QPoint(50, 60)) << "only the first show";
}

TEST_F(Home, TheOptionsWindowTakesTheKeyboardAndTakesItBackFromTheWindowsItDisabled)
{
    ClientLink link(clock, ClientProgram::Fcu, home(), "fcu-panel");
    LinkWindow window(link);
    QWidget panel;
    panel.show();
    // The panel has to be active first; otherwise the options becoming active would not show that
    // they took the keyboard from it.
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    window.showOptions({&panel});
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "active when it opens";
    // A click on the disabled panel gives it the keyboard without a window
    // manager; Escape must still reach the options, once the panel has had it.
    QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
    // The spy keeps every focus change, and its first argument is the window that gained the
    // focus. Looking back through the list catches the panel's turn even if it was over before the
    // wait looked.
    const auto panelHadIt = [&] {
        return std::any_of(focus.begin(), focus.end(), [&](const QList<QVariant>& args) {
            return args.at(0).value<QWindow*>() == panel.windowHandle();
        });
    };
    panel.activateWindow();
    // Both conditions are needed. The options window is still active until the panel's activation
    // is processed, so asking only for the active window could succeed before anything had
    // happened.
    const bool back = testsupport::waitFor(
        [&] { return panelHadIt() && QApplication::activeWindow() == &window; });
    ASSERT_TRUE(back) << (panelHadIt() ? "the panel kept it" : "the panel never had it");
    // Escape goes where the keyboard is.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(panel.isEnabled());
    // Closed, it leaves the panel the keyboard, also once what the panel's
    // activation set going has run (a timer of no delay, the activation it
    // asks for): two such timers in turn run after it.
    panel.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { QTimer::singleShot(0, qApp, [&] { ran = true; }); });
    ASSERT_TRUE(testsupport::waitFor([&] { return ran; }));
    EXPECT_EQ(QApplication::activeWindow(), &panel);
}

TEST_F(Home, PanelsHaveNoSelector)
{
    ClientLink link(clock, ClientProgram::Overhead, home(), "overhead-panel");
    LinkWindow window(link);
    EXPECT_EQ(window.antiAliasingSlider(), nullptr);
    EXPECT_EQ(window.windowTitle(), "OVHD options");
    // The record comes in with level 3. A panel has no selector to take a level from, so filling
    // the record must leave that 3 alone and not write a 0 over it, while flag34 is still set.
    ui::WindowLayout r0 = record(0, 0, 3);
    window.fillLayoutRecord(r0);
    EXPECT_EQ(r0.AntiAliasing, 3) << "left as it stands";
    EXPECT_EQ(r0.flag34, 1);
}
