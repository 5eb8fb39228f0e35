// The real nd-display against a test server on loopback, with a private
// offset space so its simulator link opens: the captain's copy sends its
// terrain flags on every display cycle tick; a copy started under another
// name (the first officer's) sends nothing and writes its own layout file.

#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

struct NdRun
{
    explicit NdRun(const QString& name)
    {
        testsupport::ensureCoreApplication();
        EXPECT_TRUE(home.isValid());
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        std::ofstream(home.filePath("network.cfg").toStdString())
            << "IP=127.0.0.1\r\nPort=" << server.serverPort() << "\r\n";
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("A320_SIM_SPACE", home.filePath("offsets"));
        const auto made = testsupport::runSimOffsets(SIM_OFFSETS, space(), {"create"});
        EXPECT_TRUE(made.ok) << made.errors;
        program = home.filePath(name);
        std::filesystem::create_symlink(ND_DISPLAY, program.toStdString());
        testsupport::startProgram(process, program.toUtf8().constData(), home.path(), env);
        EXPECT_TRUE(process.waitForStarted());
    }
    ~NdRun() { testsupport::stopProgram(process); }
    std::filesystem::path space() const { return env.value("A320_SIM_SPACE").toStdString(); }

    // The client's connection, once it connected.
    QTcpSocket* accept()
    {
        if (!waitFor([&] { return server.hasPendingConnections(); })) return nullptr;
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll(); });
        return s;
    }

    QTemporaryDir home;
    QTcpServer server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString program;
    QProcess process;
    QByteArray received;
};

} // namespace

TEST(NdDisplay, CaptainSendsItsTerrainFlagsEveryTick)
{
    NdRun nd("nd-display");
    ASSERT_NE(nd.accept(), nullptr);
    const QByteArray record = "#EGPWS@0@0@0@fin#";
    ASSERT_TRUE(waitFor([&] { return nd.received.count(record) >= 5; }))
        << nd.received.left(200).toStdString();
    // Nothing but whole terrain records, back to back.
    EXPECT_EQ(nd.received.size() % record.size(), 0);
    EXPECT_EQ(QByteArray(nd.received).replace(record, ""), QByteArray());
}

TEST(NdDisplay, FirstOfficersCopySendsNothingAndWritesItsOwnLayout)
{
    NdRun nd("nd-display-fo");
    ASSERT_NE(nd.accept(), nullptr);
    // Its simulator link opens within 500 ms: a second of cycles without a word.
    const auto end = QDateTime::currentMSecsSinceEpoch() + 1500;
    waitFor([&] { return QDateTime::currentMSecsSinceEpoch() > end; });
    EXPECT_EQ(nd.received, QByteArray());

    testsupport::stopProgram(nd.process);
    EXPECT_EQ(nd.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(nd.process.exitCode(), 0);
    const auto home = std::filesystem::path(nd.home.path().toStdString());
    ASSERT_TRUE(std::filesystem::exists(home / "configFOND.cfg"));
    EXPECT_EQ(std::filesystem::file_size(home / "configFOND.cfg"), 144u);
    EXPECT_FALSE(std::filesystem::exists(home / "configND.cfg"));
}
