// The real nd-display against a test server on loopback, with a private
// offset space so its simulator link opens: the captain's copy sends its
// terrain flags on every display cycle tick; a copy started under another
// name (the first officer's) sends nothing and writes its own layout file;
// over the sample terrain's ridge the captain's copy sends the warning its
// own terrain worker found, and "0" again once terrain is deselected.

#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

using testsupport::waitFor;

struct NdRun
{
    // `prepare` runs once the home and its offset space are made, before the
    // program starts.
    explicit NdRun(const QString& name, const std::function<void(NdRun&)>& prepare = {})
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
        if (prepare) prepare(*this);
        program = home.filePath(name);
        std::filesystem::create_symlink(ND_DISPLAY, program.toStdString());
        testsupport::startProgram(process, program.toUtf8().constData(), home.path(), env);
        EXPECT_TRUE(process.waitForStarted());
    }
    ~NdRun() { testsupport::stopProgram(process); }
    std::filesystem::path space() const { return env.value("A320_SIM_SPACE").toStdString(); }
    std::filesystem::path homePath() const { return home.path().toStdString(); }
    void set(const char* offset, const char* type, const QString& value)
    {
        const auto r =
            testsupport::runSimOffsets(SIM_OFFSETS, space(), {"set", offset, type, value});
        EXPECT_TRUE(r.ok) << offset << ": " << r.errors;
    }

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

namespace {

// A whole frame of the real fmgs-server on the cruise scenario after the FCU
// keys set NAV at 10 NM; no plan.
QByteArray recordedNav10Frame()
{
    std::ifstream in(A320_FIXTURES "/nd/cruise-nav10-frame.txt", std::ios::binary);
    const std::string frame{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(frame);
}

// The simulator's values in its raw units: 4 NM south of the sample ridge's
// crest (44.15 N, 7.2 E) at 3,000 ft, 250 kt, heading north.
void overTheRidge(NdRun& nd)
{
    const long double lat = 44.15L - 4.0L / 60, lon = 7.2L;
    nd.set("0x0560", "s64",
           QString::number(static_cast<qint64>(lat / 90 * 10001750.0L * 65536 * 65536)));
    nd.set("0x0568", "s64",
           QString::number(static_cast<qint64>(lon / 360 * 65536.0L * 65536 * 65536 * 65536)));
    nd.set("0x3324", "s32", "3000");
    nd.set("0x02B4", "s32", QString::number(static_cast<qint32>(250 / 1.943844492L * 65536)));
    nd.set("0x0580", "u32", "0");
    nd.set("0x66CA", "u8", "32"); // terrain on the ND
}

} // namespace

TEST(NdDisplay, CaptainSendsItsTerrainWarningOverTheRidge)
{
    const QByteArray frame = recordedNav10Frame();
    ASSERT_TRUE(frame.contains("#modeND@3#scaleND@10#")) << "the fixture is NAV at 10 NM";
    NdRun nd("nd-display", [](NdRun& run) {
        overTheRidge(run);
        std::filesystem::create_directory_symlink(A320_SOURCE_DIR "/data/sample/EGPWS data",
                                                  run.homePath() / "EGPWS data");
        std::filesystem::copy(A320_SOURCE_DIR "/data/sample/navdata", run.homePath() / "navdata",
                              std::filesystem::copy_options::recursive);
    });
    QTcpSocket* client = nd.accept();
    ASSERT_NE(client, nullptr);
    QTimer replay;
    QObject::connect(&replay, &QTimer::timeout, [&] { client->write(frame); });
    replay.start(80);

    // The first terrain run starts 2.5 s after start, once the frame gave a range.
    const QByteArray clear = "#EGPWS@0@0@0@fin#";
    ASSERT_TRUE(waitFor([&] { return nd.received.contains("#EGPWS@-1@"); }, 90000))
        << nd.received.right(200).toStdString();

    nd.set("0x66CA", "u8", "0");
    const qsizetype deselected = nd.received.size();
    ASSERT_TRUE(waitFor([&] { return nd.received.indexOf(clear, deselected) >= 0; }, 30000))
        << nd.received.mid(deselected, 200).toStdString();
    // And it stays "0": a second of ticks later, nothing but cleared records.
    const qsizetype cleared = nd.received.indexOf(clear, deselected) + clear.size();
    const auto end = QDateTime::currentMSecsSinceEpoch() + 1000;
    waitFor([&] { return QDateTime::currentMSecsSinceEpoch() > end; });
    const QByteArray after = nd.received.mid(cleared);
    EXPECT_GE(after.count(clear), 3);
    // (a record may still be arriving at the end)
    EXPECT_TRUE(clear.startsWith(QByteArray(after).replace(clear, "")))
        << after.left(200).toStdString();
}
