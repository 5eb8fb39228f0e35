// The server started in a scratch home on a manual clock: what the saved
// layout does to the windows, and what the close writes back.

#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "platform/ui/window_layout.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/scene_roots.h"
#include "server/model/traffic_offsets.h"
#include "server/shell/fmgs_server.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

using shell::FmgsServer;
using shell::LayoutWindow;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the records back to back with no header or count, so a record's index times
// ui::kWindowLayoutSize is its place in the file. No records give an empty file.
Bytes encode(const std::vector<ui::WindowLayout>& records)
{
    Bytes bytes;
    for (const auto& r : records) {
        const auto b = ui::encodeWindowLayout(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

// The inverse of encode(). A tail shorter than one record is dropped without a word, so a test
// that cares about the exact length has to check the byte count itself.
std::vector<ui::WindowLayout> decode(const Bytes& bytes)
{
    std::vector<ui::WindowLayout> records;
    // The end of the record is compared, not its start: with 48-byte records, 100 bytes give
    // records at 0 and 48, and the last 4 bytes are left out.
    for (std::size_t at = 0; at + ui::kWindowLayoutSize <= bytes.size();
         at += ui::kWindowLayoutSize)
        records.push_back(
            ui::decodeWindowLayout(std::span<const std::uint8_t, ui::kWindowLayoutSize>(
                &bytes[at], ui::kWindowLayoutSize)));
    return records;
}

// A file that cannot be opened reads as no bytes, the same as an empty one, so a size check in
// checkWritten also proves that the close wrote something.
Bytes readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. Empty bytes still create the file, which is how a run tells an
// empty layout from none at all.
void writeBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A port of its own, so runs side by side do not contend for the default one.
void writeFreePort(const fs::path& home)
{
    // The temporary stream closes at the end of this statement, so the port is on disk before a
    // server is built on this home.
    std::ofstream(home / "network.cfg") << "Port=" << testsupport::freePort() << "\r\n";
}

// Top comes before Left, as in the record, while Qt takes x first: record(100, 200, 400, 300, 1)
// is expected on screen as QRect(200, 100, 400, 300). Fields not named here keep the defaults of
// ui::WindowLayout.
ui::WindowLayout record(int top, int left, int width, int height, int shown)
{
    ui::WindowLayout r;
    r.Top = top;
    r.Left = left;
    r.Width = width;
    r.Height = height;
    r.Shown = shown;
    return r;
}

// A display's rotation is read from the scene, as the pitch angle of its root, so the tests see
// what is drawn and not just what a menu or record claims.
float angle(FmgsServer& s, const char* root)
{
    return model::sceneRoot(s.fmgs().scene, root).pitchAngle();
}

// The order is PFD, ND, MCDU, EWD. Tests compare against std::vector<int>(4, n), which is four
// viewers at level n, not the two values 4 and n.
std::vector<int> viewerLevels(FmgsServer& s)
{
    return {s.pfdWindow().viewer().antiAliasing(), s.ndWindow().viewer().antiAliasing(),
            s.mcduWindow().viewer().antiAliasing(), s.ewdWindow().viewer().antiAliasing()};
}

// Chooses a popup item by its exact text. The assertion leaves this helper alone, so after a
// missing item the calling test records the failure and carries on.
void trigger(ui::DisplayWindow& w, const char* item)
{
    QAction* a = w.menuItem(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
}

// One run: the file the home holds at start (none when nullopt), what happens
// before the layout timer fires and after it, then the close.
struct ServerRun
{
    std::optional<Bytes> file;
    // run() calls this one without testing it, hence the default that does nothing. The other two
    // callbacks may stay empty.
    std::function<void(FmgsServer&)> beforeLayout = [](FmgsServer&) {};
    // Gets the clock as well, since most timing checks move it themselves. It starts 10 ms into
    // the server's life.
    std::function<void(FmgsServer&, timing::ManualClock&)> afterLayout;
    // Called after the close but while the server still exists, so a check may also look at the
    // state the close left behind.
    std::function<void(const Bytes& written)> checkWritten;
};

class FmgsServerTest : public testsupport::QtApplicationTest<QApplication>
{
protected:
    // Builds a server in its own scratch home, steps past the layout timer, closes the main window
    // and hands over the layout file. The directory is declared before the server so that it is
    // removed after the server is gone.
    void run(const ServerRun& r)
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path home = dir.path().toStdString();
        if (r.file) writeBytes(home / "configA320.cfg", *r.file);
        writeFreePort(home);
        auto clockOwner = std::make_unique<timing::ManualClock>();
        // The reference is taken before the pointer is moved into the server. Moving a unique_ptr
        // leaves the object where it is, so the test can go on driving the clock the server runs
        // on.
        timing::ManualClock& clock = *clockOwner;
        FmgsServer server(home, std::move(clockOwner), std::make_unique<simlink::MemoryLink>(),
                          std::make_unique<audio::RecordingSampleLibrary>(clock));
        r.beforeLayout(server);
        // Fires the layout timer. Every later time in afterLayout counts from here, so an advance
        // of 490 ms there ends 500 ms after the start.
        clock.advance(10ms);
        if (r.afterLayout) r.afterLayout(server, clock);
        // Closing the server window is what saves the layout, so the file must not be read before
        // this.
        server.serverWindow().close();
        if (r.checkWritten) r.checkWritten(readBytes(home / "configA320.cfg"));
    }
};

} // namespace

// With no file the windows keep their start state, yet the close still writes a full set of
// records. The Quartz font is checked both as registered with Qt and as a file in the home.
TEST_F(FmgsServerTest, WithoutALayoutFileOnlyTheServerWindowShowsAndEveryDisplayIsSavedHidden)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
        EXPECT_TRUE(s.serverWindow().isVisible());
        const QWidget* others[] = {&s.pfdWindow(),
                                   &s.ndWindow(),
                                   &s.fcuWindow(),
                                   &s.mcduWindow(),
                                   &s.throttleDetentWindow(),
                                   &s.ewdWindow(),
                                   &s.throttleSetupWindow()};
        for (const QWidget* w : others)
            EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(s.quartzFont()).contains("Quartz"));
        EXPECT_TRUE(fs::exists(s.home() / "Quartz.ttf"));
        EXPECT_EQ(viewerLevels(s), std::vector<int>(4, 4));
    };
    r.checkWritten = [](const Bytes& written) {
        // Six records of 48 bytes, whatever was read at the start. Record 0 is the server window;
        // the cases further down show 1 as the PFD, 2 as the ND and 4 as the MCDU.
        ASSERT_EQ(written.size(), 6u * 48u);
        const auto records = decode(written);
        EXPECT_EQ(records[0].Shown, 1);
        for (std::size_t i = 1; i < 6; ++i)
            EXPECT_EQ(records[i].Shown, 0) << "record " << i;
    };
    run(r);
}

// Each case is a whole ServerRun with its own home and server, so no state passes from one to the
// next. The callbacks run long after the block that made them has ended, so they must capture by
// value whatever they need from it.
TEST_F(FmgsServerTest, LayoutEdgeCases)
{
    struct Case
    {
        const char* name;
        ServerRun run;
    };
    std::vector<Case> cases;

    {
        ServerRun r;
        // An empty file, not a missing one: the layout is applied, with zeros for all the records
        // it lacks.
        r.file = Bytes{};
        r.beforeLayout = [](FmgsServer& s) {
            // The window is moved and two displays are shown first, so that the position (0, 0)
            // and the hidden displays can be put down to the zero records and not to the start
            // state.
            s.serverWindow().move(60, 40);
            s.pfdWindow().show();
            s.ndWindow().show();
        };
        r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
            EXPECT_EQ(s.serverWindow().pos(), QPoint(0, 0));
            EXPECT_TRUE(s.serverWindow().isVisible());
            for (LayoutWindow w : {LayoutWindow::Pfd, LayoutWindow::Nd, LayoutWindow::Fcu,
                                   LayoutWindow::Mcdu, LayoutWindow::Ewd})
                EXPECT_FALSE(s.isShown(w)) << static_cast<int>(w);
            // A saved size of zero does not shrink the MCDU: it gets its full panel size, with the
            // screen set at (84, 21) inside it.
            EXPECT_EQ(s.mcduWindow().size(), QSize(679, 595));
            EXPECT_EQ(s.mcduWindow().viewer().pos(), QPoint(84, 21));
        };
        cases.push_back({"an empty file applies six zero records", r});
    }
    {
        ServerRun r;
        // Half of a full file. The server, PFD and ND records are given; the FCU, MCDU and EWD
        // have none and are treated as zero records.
        r.file = encode({record(10, 20, 0, 0, 1), record(100, 200, 400, 300, 1),
                         record(110, 210, 500, 450, 1)});
        r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
            EXPECT_EQ(s.pfdWindow().geometry(), QRect(200, 100, 400, 300));
            EXPECT_TRUE(s.pfdWindow().isVisible());
            EXPECT_EQ(s.ndWindow().geometry(), QRect(210, 110, 500, 450));
            EXPECT_TRUE(s.ndWindow().isVisible());
            EXPECT_FALSE(s.fcuWindow().isVisible());
            EXPECT_FALSE(s.mcduWindow().isVisible());
            EXPECT_FALSE(s.ewdWindow().isVisible());
            EXPECT_EQ(s.mcduWindow().size(), QSize(679, 595));
            // Shown again, the PFD goes back to its saved place.
            s.pfdWindow().hide();
            // Moved away while hidden, so that coming back to (200, 100) shows that the button
            // uses the saved record and not the window's last position.
            s.pfdWindow().move(5, 5);
            s.serverWindow().button(shell::ServerWindow::Button::ShowPfd).click();
            EXPECT_EQ(s.pfdWindow().pos(), QPoint(200, 100));
        };
        r.checkWritten = [](const Bytes& written) {
            ASSERT_EQ(written.size(), 6u * 48u);
            const auto records = decode(written);
            EXPECT_EQ(records[0].Top, 10);
            EXPECT_EQ(records[0].Left, 20);
            EXPECT_EQ(records[1], record(100, 200, 400, 300, 1));
            EXPECT_EQ(records[2], record(110, 210, 500, 450, 1));
        };
        cases.push_back({"three records leave the other windows hidden", r});
    }
    {
        ServerRun r;
        // The saved 1000 by 900 matches no size the MCDU takes, which shows that the display-only
        // option overrides it.
        auto mcdu = record(30, 40, 1000, 900, 1);
        mcdu.Option = 1;
        r.file = encode({{}, {}, {}, {}, mcdu, {}});
        r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
            EXPECT_TRUE(s.mcduWindow().isVisible());
            EXPECT_TRUE(s.mcduWindow().displayOnlyItem().isChecked());
            EXPECT_EQ(s.mcduWindow().viewer().pos(), QPoint(0, 0));
            // In this mode the screen sits at the window's corner and fills it. The saved position
            // still holds: top 30 and left 40 become QPoint(40, 30).
            EXPECT_EQ(s.mcduWindow().size(), s.mcduWindow().viewer().size());
            EXPECT_EQ(s.mcduWindow().size(), QSize(483, 362));
            EXPECT_EQ(s.mcduWindow().pos(), QPoint(40, 30));
        };
        r.checkWritten = [](const Bytes& written) {
            const auto records = decode(written);
            EXPECT_EQ(records[4].Option, 1);
            // The size written is the one the window ended up with, not the 1000 by 900 that was
            // read.
            EXPECT_EQ(records[4].Width, 483);
            EXPECT_EQ(records[4].Height, 362);
        };
        cases.push_back({"the MCDU's display-only option sizes it to its screen", r});
    }
    {
        ServerRun r;
        auto nd = record(0, 0, 525, 525, 1);
        nd.Rotation = 90;
        r.file = encode({{}, {}, nd, {}, {}, {}});
        r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
            // The ND has two scene roots, and both must turn together or switching between rose
            // and arc would change the orientation. The PFD's root is checked to show that the
            // turn stays with the ND.
            EXPECT_EQ(angle(s, model::NdRootName), 90.0f);
            EXPECT_EQ(angle(s, model::NdArcRootName), 90.0f);
            EXPECT_EQ(angle(s, model::PfdRootName), 0.0f);
            // The menu turns both again.
            trigger(s.ndWindow(), "Rotate counterclockwise");
            EXPECT_EQ(angle(s, model::NdArcRootName), 0.0f);
            // Goes from 0 back to 90, so that the rotation saved at the close is again the one
            // that was loaded.
            trigger(s.ndWindow(), "Rotate clockwise");
        };
        r.checkWritten = [](const Bytes& written) {
            EXPECT_EQ(decode(written)[2].Rotation, 90.0L);
        };
        cases.push_back({"an ND rotation of 90 turns the rose and the arc", r});
    }
    {
        ServerRun r;
        r.file = encode({{}, {}, {}, {}, record(0, 0, 0, 0, 1), {}});
        r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
            EXPECT_EQ(s.mcduWindow().size(), QSize(679, 595));
            trigger(s.mcduWindow(), "Rotate clockwise");
            // A quarter turn swaps width and height, 679 by 595 becoming 595 by 679, and the next
            // one swaps them back while the angle adds up to 180.
            EXPECT_EQ(s.mcduWindow().size(), QSize(595, 679));
            trigger(s.mcduWindow(), "Rotate clockwise");
            EXPECT_EQ(s.mcduWindow().size(), QSize(679, 595));
            EXPECT_EQ(angle(s, model::McduRootName), 180.0f);
        };
        r.checkWritten = [](const Bytes& written) {
            EXPECT_EQ(decode(written)[4].Rotation, 180.0L);
        };
        cases.push_back({"two MCDU rotations give back its width and height", r});
    }
    {
        ServerRun r;
        auto server = record(0, 0, 0, 0, 1);
        // The server window's record holds the level for the anti-aliasing control. The PFD's
        // record is given the same value here; the next case sets the two apart.
        server.AntiAliasing = 3;
        auto pfd = record(0, 0, 400, 400, 0);
        pfd.AntiAliasing = 3;
        r.file = encode({server, pfd, {}, {}, {}, {}});
        r.afterLayout = [](FmgsServer& s, timing::ManualClock& clock) {
            EXPECT_EQ(s.antiAliasing().position(), 3);
            // The label is not the position: position 3 reads as 4x.
            EXPECT_EQ(s.antiAliasing().label(), "Anti Aliasing 4x");
            // The viewers change a full second after the layout is applied. At 999 ms they still
            // have their built-in level of 4, and 1 ms later all four have 3.
            clock.advance(999ms);
            EXPECT_EQ(viewerLevels(s), std::vector<int>(4, 4));
            clock.advance(1ms);
            EXPECT_EQ(viewerLevels(s), std::vector<int>(4, 3));
        };
        r.checkWritten = [](const Bytes& written) {
            const auto records = decode(written);
            EXPECT_EQ(records[0].AntiAliasing, 3);
            EXPECT_EQ(records[1].AntiAliasing, 3);
        };
        cases.push_back({"a saved level of 3 reaches the viewers a second later", r});
    }
    {
        ServerRun r;
        auto pfd = record(0, 0, 400, 400, 0);
        // A level in the PFD's record alone has no effect: the control follows the server's
        // record, which holds 0. The viewers stay at 4 even after the delay, and the 3 is replaced
        // by 0 on the close.
        pfd.AntiAliasing = 3;
        r.file = encode({{}, pfd, {}, {}, {}, {}});
        r.afterLayout = [](FmgsServer& s, timing::ManualClock& clock) {
            clock.advance(2s);
            EXPECT_EQ(s.antiAliasing().position(), 0);
            EXPECT_EQ(viewerLevels(s), std::vector<int>(4, 4));
        };
        r.checkWritten = [](const Bytes& written) {
            EXPECT_EQ(decode(written)[1].AntiAliasing, 0);
        };
        cases.push_back({"a saved level of 0 leaves the built-in anti-aliasing", r});
    }
    {
        // Every byte the server does not use holds a value of its own.
        std::vector<ui::WindowLayout> records(6);
        for (std::size_t i = 0; i < records.size(); ++i) {
            auto& r = records[i];
            // Starts at 1 so that no record's marker is zero, and differs per record so that bytes
            // written back into the wrong record would show up.
            const auto k = static_cast<std::uint8_t>(i + 1);
            r.unused20 = {k, 0x20, 0x21, 0x22};
            r.flag34 = k;
            r.unused35 = 0x35;
            r.unused41 = {k, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46};
            r.Width = 0;
            r.Height = 0;
        }
        // Sizes and angles that no window here could have taken by itself. They come back
        // unchanged, which shows that these fields of the server's record are carried through and
        // not read off the window.
        records[0].Width = 1234;
        records[0].Height = -5;
        records[0].Rotation = 45.5L;
        records[3].Width = 77;
        records[3].Height = 88;
        records[3].Rotation = -90;
        records[3].AntiAliasing = 2;
        records[3].Option = 9;
        // The anti-aliasing level and option of the ND's record are carried through as well,
        // unlike the PFD's level, which the close rewrites.
        records[2].AntiAliasing = 4;
        records[2].Option = 7;
        records[5].Option = 3;
        ServerRun r;
        r.file = encode(records);
        // Captures a copy, because the local records are gone by the time the loop at the end runs
        // this case.
        r.checkWritten = [records](const Bytes& written) {
            const auto back = decode(written);
            ASSERT_EQ(back.size(), 6u);
            for (std::size_t i = 0; i < back.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(back[i].unused20, records[i].unused20);
                EXPECT_EQ(back[i].flag34, records[i].flag34);
                EXPECT_EQ(back[i].unused35, records[i].unused35);
                EXPECT_EQ(back[i].unused41, records[i].unused41);
            }
            EXPECT_EQ(back[0].Width, 1234);
            EXPECT_EQ(back[0].Height, -5);
            EXPECT_EQ(back[0].Rotation, 45.5L);
            EXPECT_EQ(back[3].Width, 77);
            EXPECT_EQ(back[3].Height, 88);
            EXPECT_EQ(back[3].Rotation, -90.0L);
            EXPECT_EQ(back[3].AntiAliasing, 2);
            EXPECT_EQ(back[3].Option, 9);
            EXPECT_EQ(back[2].AntiAliasing, 4);
            EXPECT_EQ(back[2].Option, 7);
            EXPECT_EQ(back[5].Option, 3);
        };
        cases.push_back({"bytes the server does not use are written back as read", r});
    }
    {
        // Records past the sixth have no place; a short tail is not read.
        Bytes bytes = encode(std::vector<ui::WindowLayout>(7, record(5, 6, 300, 200, 0)));
        // Seven records and 20 stray bytes make 7 * 48 + 20 = 356 bytes on the way in; 6 * 48 =
        // 288 are expected on the way out.
        bytes.insert(bytes.end(), 20, 0xAB);
        ServerRun r;
        r.file = bytes;
        r.checkWritten = [](const Bytes& written) { EXPECT_EQ(written.size(), 6u * 48u); };
        cases.push_back({"a longer file is written back as six records", r});
    }

    for (const Case& c : cases) {
        // Names the case in every failure below it, since the checks themselves are shared or look
        // alike.
        SCOPED_TRACE(c.name);
        run(c.run);
    }
}

// Built by hand instead of through run(), which would write and read the layout as an ordinary
// file.
TEST_F(FmgsServerTest, AnUnreadableLayoutIsNotAppliedAndTheRunGoesOn)
{
    QTemporaryDir dir;
    const fs::path home = dir.path().toStdString();
    // A directory under the file's name can be neither read nor written as a file, so one obstacle
    // covers both the load and the save.
    fs::create_directory(home / "configA320.cfg");
    writeFreePort(home);
    auto clockOwner = std::make_unique<timing::ManualClock>();
    timing::ManualClock& clock = *clockOwner;
    FmgsServer server(home, std::move(clockOwner), std::make_unique<simlink::MemoryLink>());
    // Moved before the layout timer fires. Had the failed read been taken for an empty file, the
    // window would have gone to (0, 0).
    server.serverWindow().move(70, 80);
    clock.advance(1s);
    EXPECT_EQ(server.serverWindow().pos(), QPoint(70, 80));
    EXPECT_FALSE(server.mcduWindow().isVisible());
    // The size the MCDU is built with. Applying any layout, even a zero record, would have made it
    // 679 by 595.
    EXPECT_EQ(server.mcduWindow().size(), QSize(671, 561));
    // Writing fails too; the close still ends the run.
    server.serverWindow().close();
    EXPECT_TRUE(fs::is_directory(home / "configA320.cfg"));
}

// The clock is handed over and never advanced, so no timer fires here: the layout is not applied,
// and everything seen comes from the buttons and menus alone.
TEST_F(FmgsServerTest, ServerWindowAndDisplayMenusShowTheirWindows)
{
    QTemporaryDir dir;
    writeFreePort(dir.path().toStdString());
    FmgsServer server(dir.path().toStdString(), std::make_unique<timing::ManualClock>(),
                      std::make_unique<simlink::MemoryLink>());
    // Holds the exact texts in menu order, because trigger() and the users of the menus depend on
    // both. The capital M in the MCDU's "Show Main window" is part of its text, and the FCU's menu
    // is empty.
    const struct
    {
        ui::DisplayWindow& window;
        QStringList items;
    } menus[] = {
        {server.pfdWindow(),
         {"Rotate clockwise", "Rotate counterclockwise", "Save FMGS situation",
          "Load FMGS situation", "Throttle axis setup", "Show main window", "Close"}},
        {server.ndWindow(),
         {"Rotate clockwise", "Rotate counterclockwise", "Show main window", "Close"}},
        {server.mcduWindow(),
         {"Display only", "Rotate clockwise", "Rotate counterclockwise", "Show Main window",
          "Close"}},
        {server.ewdWindow(),
         {"N1", "EPR", "Rotate clockwise", "Rotate counterclockwise", "Show main window", "Close"}},
        {server.fcuWindow(), {}},
    };
    for (const auto& m : menus) {
        QStringList items;
        for (const QAction* a : m.window.popupMenu()->actions())
            items << a->text();
        EXPECT_EQ(items, m.items) << m.window.windowTitle().toStdString();
    }

    using B = shell::ServerWindow::Button;
    // isVisibleTo asks whether the button would show if its window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(
        server.serverWindow().button(B::ShowThrottleSetup).isVisibleTo(&server.serverWindow()));
    for (B hidden : {B::ShowPfd, B::ShowNd, B::ShowFcu, B::ShowEwd, B::ShowMcdu})
        EXPECT_FALSE(server.serverWindow().button(hidden).isVisibleTo(&server.serverWindow()));

    server.serverWindow().showMinimized();
    trigger(server.ndWindow(), "Show main window");
    EXPECT_TRUE(server.serverWindow().isVisible());
    EXPECT_FALSE(server.serverWindow().isMinimized());

    trigger(server.pfdWindow(), "Throttle axis setup");
    EXPECT_TRUE(server.throttleSetupWindow().isVisible());

    // "Close" only hides a display window; the program goes on.
    server.ewdWindow().show();
    trigger(server.ewdWindow(), "Close");
    EXPECT_FALSE(server.ewdWindow().isVisible());
    EXPECT_TRUE(server.serverWindow().isVisible());

    // "Display only" arranges the MCDU as the layout does.
    trigger(server.mcduWindow(), "Display only");
    // Switching the option on and off again ends at the full panel size, not at the 671 by 561 the
    // window was built with.
    EXPECT_EQ(server.mcduWindow().size(), QSize(483, 362));
    trigger(server.mcduWindow(), "Display only");
    EXPECT_EQ(server.mcduWindow().size(), QSize(679, 595));
    EXPECT_EQ(server.mcduWindow().viewer().pos(), QPoint(84, 21));
    server.serverWindow().close();
}

// The layout step has used 10 ms, so 489 ms more ends at 499 ms with the link still closed, and
// one more opens it at 500 ms.
TEST_F(FmgsServerTest, TheLinkOpensHalfASecondAfterStartWithTheNdOnNav)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock& clock) {
        // Casting to a reference throws if the link is of another type, so a wrong link fails the
        // test at once.
        auto& link = dynamic_cast<simlink::MemoryLink&>(s.link());
        EXPECT_EQ(s.fmgs().cycle.NdMode, 3) << "the FCU window comes after the PFD's start";
        clock.advance(489ms);
        EXPECT_FALSE(link.isOpen());
        clock.advance(1ms);
        EXPECT_TRUE(link.isOpen());
        EXPECT_TRUE(s.core().linkStarter().mainCycleTimer().enabled());
        // The link's value is one below the cycle's: NdMode 3 inside the server is written to the
        // simulator as 2.
        EXPECT_EQ(link.get<std::uint8_t>(model::NdModeOffset), 2) << "NAV, not ILS";
        EXPECT_EQ(link.get<std::uint16_t>(model::FcuAltitudeWordOffset), 5000);
    };
    run(r);
}

// The timer runs from the server's start and not from the opening of the link, so the first read
// falls at 2,000 ms.
TEST_F(FmgsServerTest, TheTrafficTableIsReadEveryTwoSecondsFromTheStart)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock& clock) {
        auto& link = dynamic_cast<simlink::MemoryLink&>(s.link());
        EXPECT_EQ(s.trafficTimer().name(), "TCAStimer");
        EXPECT_TRUE(s.trafficTimer().enabled());
        // Entries of the table are 40 bytes apart, so entry 5 starts 200 bytes in. It is filled in
        // well before the first read, which leaves the timer as the one thing the test waits for.
        link.set<std::uint32_t>(model::TrafficTableOffset + 40 * 5, 0x100);
        link.set<float>(model::TrafficTableOffset + 40 * 5 + model::TrafficAltAt, 9000);
        clock.advance(1989ms); // 1,999 ms from the start
        EXPECT_FALSE(s.fmgs().cycle.TrafficUsed[5]);
        clock.advance(1ms);
        EXPECT_TRUE(s.fmgs().cycle.TrafficUsed[5]);
        EXPECT_EQ(s.fmgs().cycle.TrafficAlt[5], 9000);
    };
    run(r);
}

TEST_F(FmgsServerTest, EverySlotTheRunningServerNeedsIsInstalledAtStart)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
        // Compared with an empty list instead of testing for emptiness, so that a failure prints
        // the names of the slots left open.
        EXPECT_EQ(s.core().emptySlots(), std::vector<std::string>{});
    };
    run(r);
}

TEST_F(FmgsServerTest, TheInputOutputPassRunsEvery50msOnceTheLinkIsOpen)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock& clock) {
        auto& link = dynamic_cast<simlink::MemoryLink&>(s.link());
        // The simulator's airspeed is in units of 1/128, so 180 is stored as 23040 and the pass
        // has to divide it back.
        link.set<std::int32_t>(model::IasOffset, 180 * 128);
        link.set<std::int16_t>(model::AileronAxisOffset, 4000); // the stick moved
        s.fmgs().cycle.EcamPhase = 2;
        // Opens the link at 500 ms. The first pass comes 50 ms after that, so the control
        // disconnect byte is still 0 here and the pass tick is 550 once it has run.
        clock.advance(490ms);
        ASSERT_TRUE(link.isOpen());
        EXPECT_EQ(link.get<std::uint8_t>(model::ControlDisconnectOffset), 0) << "no pass yet";
        clock.advance(50ms);
        EXPECT_EQ(link.get<std::uint8_t>(model::ControlDisconnectOffset), 255);
        EXPECT_EQ(s.fmgs().core.Ias, 180);
        EXPECT_EQ(s.fmgs().core.PassTick, 550u);
        EXPECT_TRUE(s.core().fctlPageTimer().enabled());

        // The timer keeps its first count while the stick keeps moving.
        link.set<std::int32_t>(model::IasOffset, 200 * 128);
        clock.advance(50ms);
        EXPECT_EQ(s.fmgs().core.Ias, 200);
        link.set<std::int16_t>(model::AileronAxisOffset, 0);
        // The clock stands at 600 ms and the timer was started by the pass at 550. This stops 10
        // ms short of its end. Had the second pass at 600 restarted it, it would still be running
        // after the next 10 ms.
        clock.advance(std::chrono::milliseconds(core::ServerCore::FctlPageTimerMs - 60));
        EXPECT_TRUE(s.core().fctlPageTimer().enabled());
        clock.advance(10ms);
        EXPECT_FALSE(s.core().fctlPageTimer().enabled());
    };
    run(r);
}

TEST_F(FmgsServerTest, TheMainCycleLaunchesTheNdMapWorkerAndTheCloseStopsARunUnderWay)
{
    // Atomic because the worker's thread sets these while the test's thread reads them.
    std::atomic<bool> computing{false};
    std::atomic<bool> published{false};
    FmgsServer* server = nullptr;
    ServerRun r;
    r.afterLayout = [&](FmgsServer& s, timing::ManualClock& clock) {
        server = &s;
        // Works on a copy of the steps, swaps two of them by name and sets the list back before
        // the clock reaches the first launch.
        nd::MapSteps steps = s.ndMapWorker().steps();
        for (nd::MapStep& step : steps) {
            // Holds the run inside this step until it is told to stop, so the close is sure to
            // meet a worker still busy. Nothing else ends the loop.
            if (step.name == std::string("classifyTraffic"))
                step.run = [&](nd::MapRun& run) {
                    computing = true;
                    while (!run.worker->stopRequested())
                        std::this_thread::sleep_for(1ms);
                };
            // Stands in for the last stage to record whether a stopped run still got as far as
            // publishing.
            if (step.name == std::string("publish"))
                step.run = [&](nd::MapRun&) { published = true; };
        }
        s.ndMapWorker().setSteps(std::move(steps));
        // From 10 ms this ends at 650 ms: the link opens at 500 and the passes fall at 550, 600
        // and 650.
        clock.advance(490ms + 3 * 50ms);
        EXPECT_FALSE(s.fmgs().ndmap.MapThreadDone) << "launched on the third pass";
        // Waits in real time, since the worker is a real thread that the manual clock does not
        // move.
        ASSERT_TRUE(testsupport::waitFor([&] { return computing.load(); }, 10000));
    };
    r.checkWritten = [&](const Bytes&) {
        // The pointer is still good because run() checks the written file before its server goes
        // out of scope.
        ASSERT_NE(server, nullptr);
        EXPECT_TRUE(server->fmgs().ndmap.MapThreadDone);
        EXPECT_FALSE(published);
        EXPECT_FALSE(server->fmgs().hooks.launchNdMapWorker) << "no launch after the close";
    };
    run(r);
}

TEST_F(FmgsServerTest, FcuKeysPullHooksAndTheMainCycleReachTheFcuPanel)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock& clock) {
        auto& link = dynamic_cast<simlink::MemoryLink&>(s.link());
        cycle::State& c = s.fmgs().cycle;
        model::Hooks::call(s.fmgs().hooks.pullSpeedKnob);
        EXPECT_TRUE(c.SpdSelected);
        model::Hooks::call(s.fmgs().hooks.pullAltitudeKnob);
        EXPECT_TRUE(c.AltSelected);
        // Clears the selection first, so that the pull after it has something to change.
        s.core().keyPresses().pressFcuKey(cycle::FcuKey::HDGMANAGED);
        EXPECT_FALSE(c.HdgSelected);
        model::Hooks::call(s.fmgs().hooks.pullHeadingKnob);
        EXPECT_TRUE(c.HdgSelected);
        s.core().keyPresses().pressFcuKey(cycle::FcuKey::HDGplus);
        EXPECT_EQ(c.FcuHdgWindow, 1);

        // The window's controls go to the same panel, and it mirrors it.
        for (QPushButton* b : s.fcuWindow().findChildren<QPushButton*>())
            if (b->text() == "AP1") b->click();
        EXPECT_TRUE(c.Ap1Engaged);
        for (QRadioButton* b : s.fcuWindow().findChildren<QRadioButton*>())
            if (b->text() == "ARC") b->click();
        EXPECT_EQ(c.NdMode, 4);
        for (QRadioButton* b : s.fcuWindow().findChildren<QRadioButton*>()) {
            if (b->text() == "ARC" || b->text() == "NAV") {
                EXPECT_EQ(b->isChecked(), b->text() == "ARC");
            }
        }

        // Heading 123 (true, no variation) in the simulator.
        link.set<std::uint32_t>(model::TrueHeadingOffset,
                                static_cast<std::uint32_t>(123.0 / 360 * 4294967296.0));
        // In the air at 5,000 ft: the start selects the present altitude.
        link.set<std::int32_t>(model::AltitudeOffset, 5000);
        clock.advance(540ms); // the link opens, then the first passes run
        ASSERT_TRUE(link.isOpen());
        EXPECT_EQ(c.FcuAltitudeText, "05000");
        // The start selected the present heading; the panel's word shows it.
        EXPECT_EQ(c.FcuHdgWindow, 123);
        EXPECT_EQ(link.get<std::int16_t>(model::FcuHeadingWordOffset), 123);
        // Keys after the start still reach the panel, and the word follows:
        // with AP1 on the first press starts from the heading flown, the
        // next one steps.
        s.core().keyPresses().pressFcuKey(cycle::FcuKey::HDGplus);
        s.core().keyPresses().pressFcuKey(cycle::FcuKey::HDGplus);
        // The key changes the panel at once, but the word in the simulator is written by a pass,
        // so one more 50 ms step is needed before it is read.
        clock.advance(50ms);
        EXPECT_EQ(c.FcuHdgWindow, 124);
        EXPECT_EQ(link.get<std::int16_t>(model::FcuHeadingWordOffset), 124);
    };
    run(r);
}

TEST_F(FmgsServerTest, TheEwdWindowOpensOnTheThrustReferenceAndAChoiceTakesOnce)
{
    ServerRun r; // no AIRCRAFT.cfg: the thrust reference is EPR
    r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
        shell::EwdWindow& w = s.ewdWindow();
        QAction* n1 = w.menuItem("N1");
        QAction* epr = w.menuItem("EPR");
        const scene::Scene& sc = s.fmgs().scene;
        EXPECT_FALSE(n1->isChecked());
        EXPECT_TRUE(epr->isChecked());
        EXPECT_TRUE(sc.find("EPRLdisk")->visible);
        EXPECT_FLOAT_EQ(sc.find("N1Ldisk")->position.y, -0.5f);

        // The checked item again: it stays checked, and nothing moves.
        sc.find("N1Ldisk")->position.y = 9;
        trigger(w, "EPR");
        EXPECT_TRUE(epr->isChecked());
        EXPECT_FALSE(n1->isChecked());
        EXPECT_FLOAT_EQ(sc.find("N1Ldisk")->position.y, 9);

        trigger(w, "N1");
        EXPECT_TRUE(n1->isChecked());
        EXPECT_FALSE(epr->isChecked());
        // A real change does move the parts: the N1 disk goes from the mark to 4 and the EPR disk
        // is hidden.
        EXPECT_FLOAT_EQ(sc.find("N1Ldisk")->position.y, 4);
        EXPECT_FALSE(sc.find("EPRLdisk")->visible);
    };
    run(r);
}

TEST_F(FmgsServerTest, FcuWindowLampsShowTheOkOrCancelGlyphAndKeepTheirCaptions)
{
    ServerRun r;
    r.afterLayout = [](FmgsServer& s, timing::ManualClock&) {
        // Sets the lamp directly on the panel, so the window does not know of it until refresh().
        // ILS is left unlit to give the other glyph.
        s.core().fcuPanel().lamps().fd = true;
        s.fcuWindow().refresh();
        // Icons have no comparison of their own, so both sides are drawn at 16 pixels and compared
        // as images, using the window's own style.
        const auto glyph = [&](QStyle::StandardPixmap p) {
            return s.fcuWindow().style()->standardIcon(p).pixmap(16).toImage();
        };
        int seen = 0;
        for (QPushButton* b : s.fcuWindow().findChildren<QPushButton*>()) {
            if (b->text() != "FD" && b->text() != "ILS") continue;
            ++seen;
            EXPECT_EQ(b->icon().pixmap(16).toImage(),
                      glyph(b->text() == "FD" ? QStyle::SP_DialogOkButton
                                              : QStyle::SP_DialogCancelButton))
                << b->text().toStdString();
        }
        // Without this count the loop would pass unnoticed if no button carried these captions. It
        // is also what proves that the glyphs did not replace the text.
        EXPECT_EQ(seen, 2);
    };
    run(r);
}
