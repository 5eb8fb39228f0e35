// The real mcdu-terminal beside the real fmgs-server (no simulator, so no
// frame): an overhead record relayed by the server reaches the terminal,
// which logs what it receives; ended by a signal, it writes its layout file.

#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QFile>
#include <QTcpSocket>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(McduTerminal, LogsTheRelayedPowerRecordAndSavesItsLayoutWhenStopped)
{
    testsupport::ensureCoreApplication();

    testsupport::ServerProcess server;
    QTemporaryDir terminalHome;
    ASSERT_TRUE(terminalHome.isValid());
    ASSERT_TRUE(server.start(FMGS_SERVER));
    const quint16 port = server.port;
    std::ofstream(terminalHome.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << port << "\r\n";

    QProcess terminal;
    testsupport::startProgram(terminal, MCDU_TERMINAL, terminalHome.path(), server.env);
    ASSERT_TRUE(terminal.waitForStarted());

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

    testsupport::stopProgram(terminal);
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(readAll(terminalHome.filePath("configMCDU.cfg")).size(), 96);
    testsupport::stopProgram(server.process);
}
