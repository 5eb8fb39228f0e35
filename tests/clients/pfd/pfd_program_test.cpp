// One copy of pfd-display as the program assembles it, offscreen: the seat
// by name, the layout file read, restored 10 ms later and written at close.

#include "clients/pfd/pfd_program.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/desktop_screen.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pfd;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// QApplication takes argc by reference and keeps using argv, so these stand at file scope, where
// they outlast the application object.
int gArgc = 1;
char gName[] = "pfd_tests";
char* gArgv[] = {gName, nullptr};

// The order is top, left, width, height, not x before y: record(200, 300, 600, 500) comes back as
// QRect(300, 200, 600, 500). Fields without a parameter, such as Shown and Option, keep their
// defaults.
ui::WindowLayout record(int top, int left, int width, int height, int aa, double rotation = 0)
{
    ui::WindowLayout r;
    r.Top = top;
    r.Left = left;
    r.Width = width;
    r.Height = height;
    r.AntiAliasing = aa;
    r.Rotation = rotation;
    return r;
}

// The vector is sized to three beforehand because the reader fills the records it is handed and
// returns how many it read. A short file fails the expectation but still returns the records, so
// the caller's comparisons run as well.
std::vector<ui::WindowLayout> readBack(const fs::path& file)
{
    std::vector<ui::WindowLayout> records(3);
    EXPECT_EQ(ui::readLayoutFile(file, records), 3u);
    return records;
}

class PfdProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, so an instance made by another suite is
        // reused. The screen is set up before the application is constructed, and the object is
        // left alive until the process ends.
        if (!QApplication::instance()) {
            testsupport::useDesktopSizedScreen();
            new QApplication(gArgc, gArgv);
        }
    }
    fs::path home() const { return fs::path(dir.path().toStdString()); }
    // The layout is restored by a timer, not in the constructor. Without the 10 ms step on the
    // manual clock a test would see the window before its file took effect.
    std::unique_ptr<PfdProgram> start(std::string_view name)
    {
        auto p = std::make_unique<PfdProgram>(clock, sim, home(), name);
        clock.advance(10ms);
        return p;
    }
    // Each test gets its own fixture and so an empty folder, which keeps a layout file written by
    // one test from being restored in another.
    QTemporaryDir dir;
    timing::ManualClock clock;
    simlink::MemoryLink sim;
};

} // namespace

TEST_F(PfdProgramTest, SeatComesFromTheNameStartedUnder)
{
    struct Case
    {
        const char* name;
        const char* caption;
    };
    // Letter case does not matter but the extension does: "project1.exe" is the captain's in
    // either case, while "project1" without it is the first officer's.
    const Case cases[] = {{"pfd-display", "PFD"},       {"PROJECT1.EXE", "PFD"},
                          {"project1.exe", "PFD"},      {"PFD-DISPLAY", "PFD"},
                          {"pfd-display-fo", "FO PFD"}, {"project1", "FO PFD"}};
    for (const Case& c : cases) {
        auto p = start(c.name);
        EXPECT_EQ(p->window.windowTitle().toStdString(), c.caption) << c.name;
        EXPECT_EQ(p->client.FirstOfficerMode, std::string(c.caption) == "FO PFD") << c.name;
    }
}

TEST_F(PfdProgramTest, MenuAndDesignSize)
{
    auto p = start("pfd-display");
    QStringList items;
    for (QAction* a : p->window.popupMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Rotate clockwise", "Rotate counterclockwise", "Show options",
                                  "Close"}));
    // With no layout file in the folder the window keeps the design size, at which the scene scale
    // is 5; the restored sizes below are measured against this.
    EXPECT_EQ(p->window.size(), QSize(822, 761));
    EXPECT_FLOAT_EQ(p->window.viewer().camera().sceneScale, 5);
}

TEST_F(PfdProgramTest, ZeroSizesRestoreTheDefaultsAndTheLevelComesFromRecordZero)
{
    // The captain's own display is record 1, whose zero width and height bring in the whole
    // default rectangle, position included. Its rotation of 90 still applies, while the level 3
    // can come from record 0 alone. Record 2 holds different values, so reading the wrong record
    // would show.
    ui::writeLayoutFile(
        home() / "configPFD.cfg",
        std::vector{record(40, 50, 0, 0, 3), record(0, 0, 0, 0, 0, 90), record(7, 8, 9, 10, 1)});
    auto p = start("pfd-display");
    EXPECT_EQ(p->window.geometry(), QRect(100, 100, 830, 795));
    EXPECT_EQ(p->link.antiAliasing()->position(), 3);
    EXPECT_EQ(p->window.rotation(), 90);
    // Turned a quarter: the width sets the scale.
    EXPECT_FLOAT_EQ(p->window.viewer().camera().sceneScale, 5.0f * 830 / 761);
}

TEST_F(PfdProgramTest, FirstOfficerRestoresItsLevelFromRecordZeroToo)
{
    // Record 1 of a first officer's file is never written by that copy: zero.
    ui::writeLayoutFile(home() / "configFOPFD.cfg",
                        std::vector{record(40, 50, 0, 0, 2), record(0, 0, 0, 0, 0),
                                    record(200, 300, 600, 500, 2, 180)});
    auto p = start("fo-pfd");
    EXPECT_EQ(p->link.antiAliasing()->position(), 2);
    // The first officer's own display is record 2, with top 200 and left 300, hence x 300 and y
    // 200.
    EXPECT_EQ(p->window.geometry(), QRect(300, 200, 600, 500));
    EXPECT_EQ(p->window.rotation(), 180);
}

TEST_F(PfdProgramTest, FirstOfficerIgnoresTheCaptainsFileAndWritesItsOwn)
{
    // Level 4 stands in all three records, so taking any of them would show as something other
    // than 0 below.
    const std::vector captain{record(1, 2, 0, 0, 4), record(10, 20, 640, 480, 4),
                              record(30, 40, 500, 400, 4)};
    ui::writeLayoutFile(home() / "configPFD.cfg", captain);
    auto p = start("fo-pfd");
    EXPECT_EQ(p->link.antiAliasing()->position(), 0) << "nothing restored";
    EXPECT_EQ(p->window.size(), QSize(822, 761));
    p->window.move(15, 25);
    p->window.close();

    EXPECT_EQ(readBack(home() / "configPFD.cfg"), captain) << "the captain's file is untouched";
    // Three records of 48 bytes each. The assertion stops the test here if the file is missing or
    // of another size, before its records are examined.
    ASSERT_EQ(fs::file_size(home() / "configFOPFD.cfg"), 144u);
    const auto written = readBack(home() / "configFOPFD.cfg");
    EXPECT_EQ(written[0].flag34, 1);
    EXPECT_EQ(written[2].Top, 25);
    EXPECT_EQ(written[2].Left, 15);
    EXPECT_EQ(written[2].Width, 822);
    EXPECT_EQ(written[2].Height, 761);
    EXPECT_EQ(written[2].Shown, 1);
    EXPECT_EQ(written[1], [] {
        ui::WindowLayout r;
        r.Shown = 1;
        return r;
    }()) << "the other display record as read (zero), shown";
}

TEST_F(PfdProgramTest, CloseWritesOwnRecordAndTheOtherAsReadWithShown)
{
    // Every field that could be lost on the way is given a value here, even a byte of the unused
    // area, because the record is later compared whole.
    ui::WindowLayout other = record(30, 40, 500, 400, 1, 270);
    other.Option = 1;
    other.unused41[3] = 0x5a;
    ui::writeLayoutFile(home() / "configPFD.cfg",
                        std::vector{record(5, 6, 0, 0, 2), record(60, 70, 700, 650, 2), other});
    auto p = start("pfd-display");
    // From 0 the turn gives -90, and it is written like that, not wrapped to 270.
    p->window.turnBy(-90);
    // The new level goes to record 0 and to the display's own record; record 2 keeps its level 1.
    p->link.antiAliasing()->selector().setPosition(4);
    p->window.close();

    const auto written = readBack(home() / "configPFD.cfg");
    EXPECT_EQ(written[0].Top, 5);
    EXPECT_EQ(written[0].Left, 6);
    EXPECT_EQ(written[0].AntiAliasing, 4);
    EXPECT_EQ(written[1].Top, 60);
    EXPECT_EQ(written[1].Width, 700);
    EXPECT_EQ(written[1].Rotation, -90);
    EXPECT_EQ(written[1].AntiAliasing, 4);
    EXPECT_EQ(written[1].Shown, 1);
    // Shown is the one field of the other display's record that closing may change.
    other.Shown = 1;
    EXPECT_EQ(written[2], other);
    EXPECT_FALSE(sim.isOpen());
}
