// The real overhead-panel beside the real fmgs-server: its records reach a
// raw client through the server's relay from start-up, and the aircraft's
// power and hydraulics follow the simulator once the offset space appears,
// without a restart of the panel; beside a busy bridge, what outside
// hardware puts in the byte the panel shares with it stays.

#include "tests/support/lock_holder.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::waitFor;

// A client that keeps every relayed "#OVHDelec@" record in arrival order,
// and the last "#OVHDsd1@" record.
struct ElecClient
{
    QTcpSocket socket;
    QByteArray pending;
    std::vector<std::string> records;
    std::string lastSd1;

    bool open(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { take(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(2000);
    }
    void take()
    {
        pending += socket.readAll();
        for (;;) {
            const qsizetype elec = pending.indexOf("#OVHDelec@");
            const qsizetype sd1 = pending.indexOf("#OVHDsd1@");
            const qsizetype start = elec < 0 ? sd1 : sd1 < 0 ? elec : std::min(elec, sd1);
            if (start < 0) {
                // Keep a tail that may begin a record.
                if (pending.size() > 16) pending.remove(0, pending.size() - 16);
                return;
            }
            const qsizetype end = pending.indexOf("fin#", start);
            if (end < 0) return;
            std::string record(pending.constData() + start, std::size_t(end + 4 - start));
            if (start == elec)
                records.push_back(std::move(record));
            else
                lastSd1 = std::move(record);
            pending.remove(0, end + 4);
        }
    }
    // Field `n` (from 1) of the last "#OVHDsd1@" record.
    std::string sd1Field(int n) const
    {
        const QList<QByteArray> fields = QByteArray::fromStdString(lastSd1).split('@');
        return n < fields.size() ? fields[n].toStdString() : std::string();
    }
};

} // namespace

TEST(OverheadPanel, PowersTheAircraftOnceTheSimulatorAppears)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(server.start(FMGS_SERVER));
    auto client = server.connect<ElecClient>();
    ASSERT_TRUE(client);

    // The panel, with an offset space that does not exist yet.
    QTemporaryDir panelHome;
    ASSERT_TRUE(panelHome.isValid());
    std::ofstream(panelHome.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << server.port << "\r\n";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("A320_SIM_SPACE", panelHome.filePath("offsets"));
    QProcess panel;
    testsupport::startProgram(panel, OVERHEAD_PANEL, panelHome.path(), env);
    ASSERT_TRUE(panel.waitForStarted());

    // Unpowered, tick after tick.
    ASSERT_TRUE(waitFor([&] { return client->records.size() >= 5; }, 60000));
    for (const auto& r : client->records)
        EXPECT_EQ(r, "#OVHDelec@0@0@0@fin#");

    // The cruise scenario: both engines run with their generators on.
    const std::filesystem::path space = panelHome.filePath("offsets").toStdString();
    ASSERT_TRUE(testsupport::runSimOffsets(SIM_OFFSETS, space, {"create"}).ok);
    ASSERT_TRUE(testsupport::runSimOffsets(SIM_OFFSETS, space, {"load", CRUISE_SCENARIO}).ok);
    QElapsedTimer loaded;
    loaded.start();
    const auto powered = [&] {
        return !client->records.empty() && client->records.back() == "#OVHDelec@-1@1@-1@fin#";
    };
    EXPECT_TRUE(waitFor(powered, 10000));
    EXPECT_LT(loaded.elapsed(), 2000);

    // The blue pump runs on AC BUS 1 in flight: 3000 psi in about 14 s.
    EXPECT_TRUE(
        waitFor([&] { return client->sd1Field(42) == "3000"; }, int(20000 - loaded.elapsed())))
        << client->lastSd1;
    EXPECT_EQ(panel.state(), QProcess::Running);

    testsupport::stopProgram(panel);
}

// The A/SKID bit of the hardware byte, flipped by an outside panel beside a
// bridge that holds the space's lock 45 ms of every 49: the panel takes each
// flip and writes it back, never the bit it had before.
TEST(OverheadPanel, HardwareFlipsBesideABusyBridgeStay)
{
    constexpr std::uint32_t kHardwareByte = 0x66D1;
    constexpr std::uint8_t kAntiSkid = 1 << 5;
    testsupport::ensureCoreApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A server nobody runs: the panel's systems run all the same.
    std::ofstream(home.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << testsupport::freePort() << "\r\n";
    const std::filesystem::path space = home.filePath("offsets").toStdString();
    ASSERT_TRUE(testsupport::runSimOffsets(SIM_OFFSETS, space, {"create"}).ok);
    ASSERT_TRUE(testsupport::runSimOffsets(SIM_OFFSETS, space, {"load", CRUISE_SCENARIO}).ok);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("A320_SIM_SPACE", QString::fromStdString(space.string()));
    QProcess panel;
    testsupport::startProgram(panel, OVERHEAD_PANEL, home.path(), env);
    ASSERT_TRUE(panel.waitForStarted());

    const int hardware = ::open(space.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(hardware, 0);
    const auto byte = [&] {
        std::uint8_t b = 0;
        EXPECT_EQ(::pread(hardware, &b, 1, kHardwareByte), 1);
        return b;
    };
    // The panel's own byte: A/SKID on.
    ASSERT_TRUE(waitFor([&] { return (byte() & kAntiSkid) != 0; }, 60000));
    testsupport::LockHolder bridge(space);
    waitFor([] { return false; }, 2000);

    int kept = 0;
    for (int flip = 0; flip < 6; ++flip) {
        // As a hardware bridge writes: under the lock, once it is free.
        ASSERT_EQ(::flock(hardware, LOCK_EX), 0);
        const std::uint8_t flipped = byte() ^ kAntiSkid;
        ASSERT_EQ(::pwrite(hardware, &flipped, 1, kHardwareByte), 1);
        ::flock(hardware, LOCK_UN);
        waitFor([] { return false; }, 1000);
        const bool stays = (byte() & kAntiSkid) == (flipped & kAntiSkid);
        std::printf("A/SKID %s from outside: %s 1 s later\n", flipped & kAntiSkid ? "on" : "off",
                    stays ? "kept" : "written over");
        kept += stays;
    }
    ::close(hardware);
    EXPECT_EQ(kept, 6);
    EXPECT_EQ(panel.state(), QProcess::Running);
    testsupport::stopProgram(panel);
}
