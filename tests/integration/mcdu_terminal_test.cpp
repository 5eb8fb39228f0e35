// The real mcdu-terminal beside the real fmgs-server (no simulator, so no
// frame): an overhead record relayed by the server reaches the terminal,
// which logs what it receives; ended by a signal, it writes its layout file.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/qt_wait.h"

namespace {

using testsupport::waitFor;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void start(QProcess& p, const char* program, const QTemporaryDir& home, const QTemporaryDir& sim)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("A320_SIM_SPACE", sim.filePath("no-simulator"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, {"--home", home.path()});
}

void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(20000)) p.kill();
}

} // namespace

TEST(McduTerminal, LogsTheRelayedPowerRecordAndSavesItsLayoutWhenStopped)
{
    static int argc = 1;
    static char name[] = "mcdu_terminal_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);

    QTemporaryDir serverHome, terminalHome, sim;
    ASSERT_TRUE(serverHome.isValid() && terminalHome.isValid() && sim.isValid());
    const quint16 port = freePort();
    std::ofstream(serverHome.filePath("network.cfg").toStdString()) << "Port=" << port << "\r\n";
    std::ofstream(terminalHome.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << port << "\r\n";

    QProcess server, terminal;
    start(server, FMGS_SERVER, serverHome, sim);
    start(terminal, MCDU_TERMINAL, terminalHome, sim);
    ASSERT_TRUE(server.waitForStarted() && terminal.waitForStarted());

    // The test stands in for the overhead panel; it sends until the
    // terminal's log shows the record (the terminal may connect later).
    QTcpSocket overhead;
    const QByteArray power = "#OVHDelec@-1@1@-1@fin#";
    const QString log = terminalHome.filePath("log.txt");
    const bool logged = waitFor([&] {
        if (overhead.state() != QAbstractSocket::ConnectedState) {
            overhead.abort();
            overhead.connectToHost(QHostAddress::LocalHost, port);
            overhead.waitForConnected(500);
        } else {
            overhead.write(power);
            overhead.flush();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        return readAll(log).contains(power + "\r\n\r\n");
    });
    EXPECT_TRUE(logged) << readAll(log).left(300).toStdString();

    stop(terminal);
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(readAll(terminalHome.filePath("configMCDU.cfg")).size(), 96);
    stop(server);
}
