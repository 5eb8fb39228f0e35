// One copy of nd-display as the program assembles it, offscreen: the seat by
// name, the window's scale and rotation, the options window, the layout
// restored 10 ms after start and written at close, the workers stopped before
// what they publish into goes.

#include "clients/nd/nd_program.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ndclient;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// At namespace scope because QApplication keeps referring to its arguments for as long as it
// lives.
int gArgc = 1;
char gName[] = "ndclient_tests";
char* gArgv[] = {gName, nullptr};

// The order is top, left, width, height, whereas Qt's QPoint and QRect take left first: record(60,
// 70, 600, 630, ...) is QRect(70, 60, 600, 630). Shown is set in each record made here.
ui::WindowLayout record(int top, int left, int width, int height, int aa, double rotation = 0)
{
    ui::WindowLayout r;
    r.Top = top;
    r.Left = left;
    r.Width = width;
    r.Height = height;
    r.AntiAliasing = aa;
    r.Rotation = rotation;
    r.Shown = 1;
    return r;
}

// The vector's size is the number of records wanted. A file that yields fewer than three fails the
// calling test.
std::vector<ui::WindowLayout> readBack(const fs::path& file)
{
    std::vector<ui::WindowLayout> records(3);
    EXPECT_EQ(ui::readLayoutFile(file, records), 3u);
    return records;
}

// Each test gets an empty temporary directory as its home, so there is no layout to restore unless
// the test writes one first. Time moves only when the test advances the clock.
class NdProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    fs::path home() const { return fs::path(dir.path().toStdString()); }
    // Builds the program and lets the 10 ms pass after which the layout is restored. A layout file
    // therefore has to be written before this call.
    std::unique_ptr<NdProgram> start(std::string_view name)
    {
        auto p = std::make_unique<NdProgram>(clock, sim, home(), name);
        clock.advance(10ms);
        return p;
    }
    QTemporaryDir dir;
    timing::ManualClock clock;
    simlink::MemoryLink sim;
};

} // namespace

TEST_F(NdProgramTest, SeatComesFromTheNameStartedUnder)
{
    struct Case
    {
        const char* name;
        const char* caption;
    };
    // Upper and lower case do not matter, and a name that says nothing about the seat, such as
    // PROJECT1.EXE, gets the captain's.
    const Case cases[] = {{"nd-display", "ND"},
                          {"PROJECT1.EXE", "ND"},
                          {"ND-Display", "ND"},
                          {"nd-display-fo", "FO ND"}};
    for (const Case& c : cases) {
        auto p = start(c.name);
        EXPECT_EQ(p->window.windowTitle().toStdString(), c.caption) << c.name;
        EXPECT_EQ(p->client.FirstOfficerMode, std::string(c.caption) == "FO ND") << c.name;
    }
}

TEST_F(NdProgramTest, MenuSizeAndScaleFollowingTheHeight)
{
    auto p = start("nd-display");
    QStringList items;
    for (QAction* a : p->window.popupMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Rotate clockwise", "Rotate counterclockwise", "Show options",
                                  "Close"}));
    EXPECT_EQ(p->window.size(), QSize(525, 525));
    p->window.show();
    EXPECT_FLOAT_EQ(p->window.viewer().camera().sceneScale, 1.5f);
    p->window.resize(700, 1050);
    // The scale is 1.5 at the height of 525 and grows in proportion: 1050 * 1.5 / 525 = 3.0. The
    // next resize gives 350 * 1.5 / 525 = 1.0.
    EXPECT_FLOAT_EQ(p->window.sceneScale(), 3.0f);
    EXPECT_FLOAT_EQ(p->window.viewer().camera().sceneScale, 3.0f);
    p->window.resize(1050, 350);
    EXPECT_FLOAT_EQ(p->window.sceneScale(), 1.0f) << "the width does not count";
}

TEST_F(NdProgramTest, FourQuarterTurnsComeBackAndTheArcTurnsAlong)
{
    auto p = start("nd-display");
    QAction* clockwise = p->window.menuItem("Rotate clockwise");
    ASSERT_NE(clockwise, nullptr);
    clockwise->trigger();
    EXPECT_EQ(p->window.rotation(), 90);
    EXPECT_EQ(p->client.scene.NDmodeARC.pitchAngle(), 90);
    p->window.menuItem("Rotate counterclockwise")->trigger();
    p->window.menuItem("Rotate counterclockwise")->trigger();
    EXPECT_EQ(p->client.scene.NDmodeARC.pitchAngle(), -90);
    for (int i = 0; i < 4; ++i)
        clockwise->trigger();
    // From -90, four quarter turns clockwise arrive at the same direction, whether the window
    // keeps it as 270 or as -90. Adding 360 before fmod brings both to 270: 270 + 360 = 630 leaves
    // 270, and -90 + 360 is 270 already.
    EXPECT_EQ(std::fmod(p->window.rotation() + 360, 360.0), 270);
    clockwise->trigger();
    EXPECT_EQ(std::fmod(p->window.rotation(), 360.0), 0);
    EXPECT_EQ(std::fmod(p->client.scene.NDmodeARC.pitchAngle(), 360.0f), 0);
}

TEST_F(NdProgramTest, OptionsWindowDisablesTheDisplayUntilItCloses)
{
    auto p = start("nd-display");
    p->window.show();
    EXPECT_FALSE(p->linkWindow.isVisible());
    // The menu entry must return while the options window is still open, as the test goes on to
    // close it. The display is held back by being disabled, not by a call that waits.
    p->window.menuItem("Show options")->trigger();
    EXPECT_TRUE(p->linkWindow.isVisible());
    EXPECT_FALSE(p->window.isEnabled());
    p->linkWindow.close();
    EXPECT_TRUE(p->window.isEnabled());
}

TEST_F(NdProgramTest, RestoreTurnsBothPicturesAndTheLevelComesFromRecordZero)
{
    // The three records disagree on purpose. Level 3 stands only in record zero, the captain's
    // place and rotation only in record one, and a place taken from record two would be 8, 7.
    ui::writeLayoutFile(home() / "configND.cfg",
                        std::vector{record(40, 50, 0, 0, 3), record(60, 70, 600, 630, 1, 180),
                                    record(7, 8, 9, 10, 1)});
    auto p = start("nd-display");
    EXPECT_TRUE(p->window.isVisible());
    EXPECT_EQ(p->window.geometry(), QRect(70, 60, 600, 630));
    EXPECT_EQ(p->link.antiAliasing()->position(), 3);
    EXPECT_EQ(p->window.rotation(), 180);
    EXPECT_EQ(p->client.scene.NDmodeARC.pitchAngle(), 180);
    // 630 * 1.5 / 525 = 1.8: the restored height sets the scale just as a resize by hand does.
    EXPECT_FLOAT_EQ(p->window.sceneScale(), 630 * 1.5f / 525);
}

// Each seat's first show places the display by its own record of its file,
// where the restore that follows puts it too.
TEST_F(NdProgramTest, TheFirstShowPlacesEachSeatByItsOwnRecord)
{
    // Both files hold the same records, so the place alone tells which one was used: 20, 10 is
    // record one for the captain and 40, 30 is record two for the first officer. Record zero would
    // give 2, 1.
    const std::vector layout{record(1, 2, 0, 0, 0), record(10, 20, 525, 525, 0),
                             record(30, 40, 525, 525, 0)};
    ui::writeLayoutFile(home() / "configND.cfg", layout);
    ui::writeLayoutFile(home() / "configFOND.cfg", layout);
    struct Case
    {
        const char* name;
        QPoint place;
    };
    for (const Case& c : {Case{"nd-display", {20, 10}}, Case{"nd-display-fo", {40, 30}}}) {
        // As the program starts: shown at once, restored 10 ms later.
        auto p = std::make_unique<NdProgram>(clock, sim, home(), c.name);
        p->show();
        EXPECT_EQ(p->window.pos(), c.place) << c.name;
        clock.advance(10ms);
        EXPECT_EQ(p->window.pos(), c.place) << c.name;
    }
}

TEST_F(NdProgramTest, FirstOfficerWritesItsOwnFileAtClose)
{
    // Only the captain's file exists at the start, with level 4 in each record. A first officer's
    // program that read it by mistake would show 4 instead of 0.
    const std::vector captain{record(1, 2, 0, 0, 4), record(10, 20, 640, 480, 4),
                              record(30, 40, 500, 400, 4)};
    ui::writeLayoutFile(home() / "configND.cfg", captain);
    auto p = start("fo-nd");
    EXPECT_EQ(p->link.antiAliasing()->position(), 0) << "nothing restored";
    p->window.show();
    p->window.move(15, 25);
    p->window.turnBy(90);
    p->window.close();

    EXPECT_EQ(readBack(home() / "configND.cfg"), captain) << "the captain's file is untouched";
    // Three records of 48 bytes each, written even though the program only had its own record to
    // change.
    ASSERT_EQ(fs::file_size(home() / "configFOND.cfg"), 144u);
    const auto written = readBack(home() / "configFOND.cfg");
    EXPECT_EQ(written[0].flag34, 1);
    // move() takes x first, so 15 is Left and 25 is Top. The quarter turn is stored as Rotation
    // and leaves width and height at 525.
    EXPECT_EQ(written[2].Top, 25);
    EXPECT_EQ(written[2].Left, 15);
    EXPECT_EQ(written[2].Width, 525);
    EXPECT_EQ(written[2].Height, 525);
    EXPECT_EQ(written[2].Rotation, 90);
    EXPECT_EQ(written[2].Shown, 1);
    EXPECT_EQ(written[1], ui::WindowLayout{}) << "the captain's record stays as read";
    EXPECT_FALSE(sim.isOpen());
}

TEST_F(NdProgramTest, WorkersRunAndStopBeforeTheClientGoes)
{
    // Set before the program starts, so that the value is already there when the simulator is
    // first polled.
    sim.set<std::uint8_t>(0x66CA, 0x20); // terrain on the ND
    auto p = start("nd-display");
    EXPECT_TRUE(p->client.StartMapThread) << "the map worker's hook";
    p->client.state.NdMode = 3;
    p->client.state.NdRange = 10;
    clock.advance(2500ms);
    // The test never sets this flag itself, so it shows that the link was opened and polled within
    // the 2500 ms.
    EXPECT_TRUE(p->client.state.TerrainOnNd);
    EXPECT_FALSE(p->workers.terrain.TerrainThreadDone) << "a terrain run under way";
    p.reset(); // the sanitiser sees a run that outlives the scene or state
}
