// The PFD window's situation menu items on a real server in a scratch home,
// over a private offset space that the simulator stand-in host reads back.

#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"
#include "server/shell/fmgs_server.h"
#include "tests/support/frame_records.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_wait.h"
#include "tests/support/sim_offsets.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Saves and loads a situation through the PFD window's menu actions, and checks the result in the
// files of the home folder, in the offset space and in the records sent to a network client. The
// SIM_OFFSETS tool plays the simulator's side of the space, and the server reads what it sets when
// the manual clock is advanced. So each load follows the same order: set the offset, advance the
// clock, trigger the item.
void trigger(ui::DisplayWindow& w, const char* item)
{
    QAction* a = w.menuItem(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
}

// Must run before the server is constructed, so that the client and the server agree on the port.
quint16 writeFreePort(const fs::path& home)
{
    const quint16 port = testsupport::freePort();
    std::ofstream(home / "network.cfg") << "Port=" << port << "\r\n";
    return port;
}

QMessageBox* shownMessage()
{
    // A dialog is a top-level window even when it has a parent, so this finds the box whichever
    // window owns it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

TEST(SituationMenu, ALoadWritesTheSavedRadiosAndShowsTheSavedPageAMissingFileChangesNothing)
{
    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "situation_menu_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path home = dir.path().toStdString();
    const fs::path space = home / "offsets";
    const quint16 port = writeFreePort(home);
    const auto sim = [&space](const QStringList& args) {
        return testsupport::runSimOffsets(SIM_OFFSETS, space, args);
    };
    ASSERT_TRUE(sim({"create"}).ok);
    // The digits after the leading 1 are packed four bits each: 0x1110 is 4368. The 4096 set later
    // is 0x1000, or 110.00, so the two values cannot be confused.
    ASSERT_TRUE(sim({"set", "0x0350", "u16", "4368"}).ok); // NAV1 111.10

    auto clockOwner = std::make_unique<timing::ManualClock>();
    timing::ManualClock& clock = *clockOwner;
    shell::FmgsServer server(home, std::move(clockOwner),
                             std::make_unique<simlink::SharedSpace>(space),
                             std::make_unique<audio::RecordingSampleLibrary>(clock));
    clock.advance(550ms); // the link opens, the first passes run
    ASSERT_TRUE(server.link().isOpen());
    QTcpSocket client;
    QByteArray received;
    ASSERT_TRUE(testsupport::connectAndCollect(client, port, received));

    fpln::State& s = server.fmgs().fpln;
    s.McduPage = fpln::page::RadNav;
    trigger(server.pfdWindow(), "Save FMGS situation");
    for (const char* f : {"FMGS.sav1", "FMGS.sav2", "FMGSfpln.sav", "FMGShold.sav"})
        EXPECT_TRUE(fs::exists(home / f)) << f;
    EXPECT_EQ(shownMessage(), nullptr);

    // Differs from the saved page, so that RADIO NAV can only come back through the load.
    s.McduPage = fpln::page::InitA;
    // The simulator's own radio, read by a pass before the crew loads: a
    // value written after the server's last read would stand.
    ASSERT_TRUE(sim({"set", "0x0350", "u16", "4096"}).ok);
    clock.advance(50ms);
    trigger(server.pfdWindow(), "Load FMGS situation");
    // Read without advancing the clock: the load itself writes the radio.
    EXPECT_EQ(sim({"get", "0x0350", "u16"}).output, "4368");
    EXPECT_EQ(shownMessage(), nullptr);
    // Drops the titles sent before the load, which could otherwise satisfy the check.
    received.clear();
    clock.advance(50ms);
    // The wait is for delivery over the socket; the manual clock stands still meanwhile.
    EXPECT_TRUE(testsupport::waitFor([&] {
        const auto title = testsupport::lastRecord(received, "#TITLE@");
        return !title.empty() && title[0] == "RADIO NAV";
    })) << received.right(300).toStdString();

    // Without FMGS.sav2: the message, and nothing restored or written.
    fs::remove(home / "FMGS.sav2");
    // Page and radio both differ from the saved ones, so even a partial load would show, although
    // the other save files are still there.
    s.McduPage = fpln::page::Prog;
    ASSERT_TRUE(sim({"set", "0x0350", "u16", "4096"}).ok);
    clock.advance(50ms);
    trigger(server.pfdWindow(), "Load FMGS situation");
    // The trigger has returned with the box still up, so the box does not block and can be
    // examined here.
    QMessageBox* box = shownMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Cannot find save files,check\n-'FMGS.sav1'\n-'FMGS.sav2'\n"
                           "-'FMGSfpln.sav'\nare in PFD folder");
    EXPECT_EQ(s.McduPage, fpln::page::Prog);
    EXPECT_EQ(sim({"get", "0x0350", "u16"}).output, "4096");
    box->close();
    server.serverWindow().close();
}

} // namespace
