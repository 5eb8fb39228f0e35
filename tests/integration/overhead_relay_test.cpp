// fmgs-server run as its own process: the records the overhead panel sends
// come back unchanged, to the panel and to a display alike, all but the one
// the server keeps for itself.

#include "clients/link/server_connection.h"
#include "clients/overhead/overhead_frame.h"
#include "clients/overhead/overhead_records.h"
#include "platform/timing/qt_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/qt_wait.h"

namespace {

int gArgc = 1;
char gName[] = "overhead_relay_test";
char* gArgv[] = {gName, nullptr};

using testsupport::waitFor;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TEST(OverheadRelay, ServerRelaysTheDisplayRecordsUnchanged)
{
    QCoreApplication app(gArgc, gArgv);
    QTemporaryDir home;
    const quint16 port = freePort();
    QFile cfg(home.filePath("network.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("Port=" + QByteArray::number(port) + "\r\n");
    cfg.close();

    QProcess server;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("A320_SIM_SPACE", home.filePath("no-simulator"));
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    server.start(FMGS_SERVER, {"--home", home.path()});
    ASSERT_TRUE(server.waitForStarted(10000));

    timing::QtClock clock;
    const auto connect = [&](clientlink::ClientProgram program, std::vector<std::string>& parts) {
        auto link = std::make_unique<clientlink::ServerConnection>(
            clock, clientlink::clientLinkParams(program),
            clientlink::LinkSettings{"127.0.0.1", port, true});
        link->setPartReader([&parts](std::string_view part) {
            if (part.starts_with("#OVHD")) parts.emplace_back(part);
        });
        return link;
    };
    std::vector<std::string> atPanel, atDisplay;
    auto panel = connect(clientlink::ClientProgram::Overhead, atPanel);
    auto display = connect(clientlink::ClientProgram::Ewd, atDisplay);
    ASSERT_TRUE(waitFor([&] { return panel->isConnected() && display->isConnected(); }, 30000));

    overhead::OverheadState s;
    s.AcEssPowered = true;
    s.AcEssSource = 2;
    s.AcBus2Powered = true;
    s.Bat1Volts = 25.104;
    s.PtuState = 3;
    s.CabinVs = -1.5;
    s.GpwsSysOn = true;
    ASSERT_TRUE(panel->send(overhead::BuildOverheadFrame(s)));

    std::vector<std::string> expected(4);
    overhead::buildOvhdSd1(s, expected[0]);
    overhead::buildOvhdSd2(s, expected[1]);
    overhead::buildOvhdEwd(s, expected[2]);
    overhead::buildOvhdElec(s, expected[3]);
    EXPECT_TRUE(waitFor([&] { return atPanel.size() >= 4 && atDisplay.size() >= 4; }, 10000));
    waitFor([] { return false; }, 100);
    EXPECT_EQ(atDisplay, expected);
    EXPECT_EQ(atPanel, expected);

    // What a display reads of it.
    ASSERT_EQ(atDisplay.size(), 4u);
    const auto elec = overhead::readOverheadElec(atDisplay[3]);
    ASSERT_TRUE(elec);
    EXPECT_TRUE(elec->AcEssPowered && elec->AcBus2Powered);
    EXPECT_EQ(elec->AcEssSource, 2);

    panel->close();
    display->close();
    server.terminate();
    EXPECT_TRUE(server.waitForFinished(20000));
}
