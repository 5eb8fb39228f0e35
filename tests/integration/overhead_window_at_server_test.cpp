// The overhead panel in-process, offscreen, beside the real fmgs-server on
// the parked scenario: EXT PWR and BUS TIE pressed with the mouse, or by an
// outside panel's key codes written with sim-offsets, power the aircraft, the
// server relays the powered record, and an MCDU terminal's reader on its own
// connection takes its cover away.

#include "clients/link/server_connection.h"
#include "clients/mcdu/mcdu_reader.h"
#include "clients/mcdu/mcdu_screen.h"
#include "clients/overhead/overhead_program.h"
#include "platform/scene/scene.h"
#include "platform/simlink/choose_link.h"
#include "platform/simlink/exchange.h"
#include "platform/timing/qt_clock.h"
#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QApplication>
#include <QTcpSocket>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

// QApplication keeps a reference to the argument count and uses the argument array for as long as
// it lives, so both have static storage rather than sitting on a test's stack.
int gArgc = 1;
char gName[] = "overhead_window_at_server_tests";
char* gArgv[] = {gName, nullptr};

// The last whole "#OVHDelec@" record received.
std::string lastElec(const QByteArray& received)
{
    const qsizetype end = received.lastIndexOf("fin#");
    // Walks back from the newest start mark, because the socket may have delivered the last record
    // in part. With "#OVHDelec@0@0@0@fin##OVHDelec@-1@" the start at 20 has no "fin#" after it, so
    // the search goes on from 19, finds the start at 0 with its end mark at 16, and returns the
    // first 20 characters.
    for (qsizetype at = received.lastIndexOf("#OVHDelec@"); at >= 0;
         at = received.lastIndexOf("#OVHDelec@", at - 1)) {
        const qsizetype fin = received.indexOf("fin#", at);
        if (fin >= 0 && fin <= end) return received.mid(at, fin + 4 - at).toStdString();
        // A start at 0 has nothing before it, and searching on from -1 would mean from the end of
        // the buffer, finding the same records again without end.
        if (at == 0) break;
    }
    return {};
}

} // namespace

// The panel, the MCDU reader and the raw watcher live in this process and meet through the
// separate server process. The unpowered state is established first, on the panel, in the relayed
// record and on the cover, so that the change seen afterwards comes from the two clicks.
TEST(OverheadAtServer, ExtPwrAndBusTiePowerTheAircraftAndUncoverTheMcdu)
{
    // A process can have one application object, so whichever test runs first creates it, and it
    // is left alive for the other.
    if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    ASSERT_TRUE(server.start(FMGS_SERVER));
    QTcpSocket watcher;
    QByteArray received;
    ASSERT_TRUE(testsupport::connectAndCollect(watcher, server.port, received));

    // The MCDU terminal's reader, covered until the AC ESS bus has power.
    timing::QtClock clock;
    scene::Scene scene;
    mcdu::McduScreen screen = mcdu::buildMcduScreen(scene.root());
    mcdu::McduReader reader(screen);
    // Puts the cover up before the link can deliver a record, which gives the later uncovering a
    // known starting point.
    reader.applyCover();
    clientlink::ServerConnection mcduLink(
        clock, clientlink::clientLinkParams(clientlink::ClientProgram::Mcdu),
        clientlink::LinkSettings{"127.0.0.1", server.port, true});
    mcduLink.setPartReader([&](std::string_view part) { return reader.readPart(part); });
    ASSERT_TRUE(screen.NOELEC->visible);

    // The panel on the server's offset space.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::ofstream(home.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << server.port << "\r\n";
    std::string error;
    // The path comes from the server's own environment, so the panel and the server work on one
    // offset space.
    const auto simulator =
        simlink::makeLink(server.env.value("A320_SIM_SPACE").toStdString(), error);
    ASSERT_TRUE(simulator) << error;
    overhead::OverheadProgram panel(clock, *simulator, home.path().toStdString(), "overhead-panel");
    panel.show();

    // Unpowered at the gate, with external power available once the
    // simulator is read.
    ASSERT_TRUE(waitFor([&] { return panel.state().ExtPwrAvailable; }, 20000));
    // Seeing this record at the watcher also shows that the panel has reached the server and that
    // the relay works before anything is pressed.
    ASSERT_TRUE(waitFor([&] { return lastElec(received) == "#OVHDelec@0@0@0@fin#"; }, 20000))
        << lastElec(received);
    EXPECT_TRUE(screen.NOELEC->visible);

    overhead::OverheadWindow& lower = panel.lowerWindow();
    // The click is delivered within the call, which is why ExtPwrOn is checked right after the two
    // clicks without a wait, while the record and the cover, which depend on the server, are
    // waited for.
    QTest::mouseClick(lower.control("ElecExtPwrKorry"), Qt::LeftButton);
    QTest::mouseClick(lower.control("BusTieKorry"), Qt::LeftButton);
    EXPECT_TRUE(panel.state().ExtPwrOn);
    EXPECT_TRUE(waitFor([&] { return lastElec(received) == "#OVHDelec@-1@1@-1@fin#"; }, 20000))
        << lastElec(received);
    EXPECT_TRUE(waitFor([&] { return !screen.NOELEC->visible; }, 20000));
    EXPECT_EQ(panel.cycle().pictures().frame(overhead::PanelWindow::Lower, "ElecExtPwrKorry"), 1);

    testsupport::stopProgram(server.process);
}

// Takes the same path to power without the mouse: the panel's windows are not shown, and the
// presses arrive as codes in one byte of the offset space.
TEST(OverheadAtServer, TheHardwareKeyCodesOfExtPwrAndBusTiePowerTheAircraft)
{
    if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    ASSERT_TRUE(server.start(FMGS_SERVER));
    QTcpSocket watcher;
    QByteArray received;
    ASSERT_TRUE(testsupport::connectAndCollect(watcher, server.port, received));

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::ofstream(home.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << server.port << "\r\n";
    std::string error;
    const auto simulator =
        simlink::makeLink(server.env.value("A320_SIM_SPACE").toStdString(), error);
    ASSERT_TRUE(simulator) << error;
    timing::QtClock clock;
    overhead::OverheadProgram panel(clock, *simulator, home.path().toStdString(), "overhead-panel");
    ASSERT_TRUE(waitFor([&] { return panel.state().ExtPwrAvailable; }, 20000));

    const auto keyByte = [&] {
        // Starts from a value other than 0, so that a read which leaves it untouched is not
        // mistaken for a cleared byte.
        std::uint8_t key = 0xFF;
        simlink::readNow(*simulator, 0x66D2, key);
        return key;
    };
    ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, {"set", "0x66D2", "u8", "78"}));
    // The byte holds one code at a time. It must read 0 again before 79 is written, or the second
    // code could replace 78 before it was taken.
    ASSERT_TRUE(waitFor([&] { return keyByte() == 0; }, 20000));
    EXPECT_TRUE(panel.state().ExtPwrOn);
    ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, {"set", "0x66D2", "u8", "79"}));
    ASSERT_TRUE(waitFor([&] { return keyByte() == 0; }, 20000));
    // Both codes together must give the same powered record as the two mouse clicks do.
    EXPECT_TRUE(waitFor([&] { return lastElec(received) == "#OVHDelec@-1@1@-1@fin#"; }, 20000))
        << lastElec(received);

    testsupport::stopProgram(server.process);
}
