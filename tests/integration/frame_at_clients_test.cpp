// The real fmgs-server on a private offset space loaded with the parked
// scenario, and raw client sockets: the frames every connection receives,
// whole and in time, and a connection that never reads costing bounded memory.

#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::waitFor;

constexpr std::string_view kFrameEnd = "#CONNECTED#fin#";

// A client that reads everything and keeps each whole frame with the time
// its end arrived.
struct FrameClient
{
    QTcpSocket socket;
    QByteArray pending;
    qint64 receivedBytes = 0;
    std::vector<QByteArray> frames;
    std::vector<qint64> arrivedMs;
    QElapsedTimer clock;

    bool open(quint16 port)
    {
        clock.start();
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { take(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(2000);
    }
    void take()
    {
        const QByteArray chunk = socket.readAll();
        receivedBytes += chunk.size();
        pending += chunk;
        for (qsizetype end; (end = pending.indexOf(kFrameEnd.data())) >= 0;) {
            const qsizetype size = end + qsizetype(kFrameEnd.size());
            frames.push_back(pending.left(size));
            arrivedMs.push_back(clock.elapsed());
            pending.remove(0, size);
        }
    }
    void send(const QByteArray& text)
    {
        socket.write(text);
        socket.flush();
    }
};

// The fields of the "#FCU@" record of a frame; empty when there is none.
std::vector<std::string> fcuFields(const QByteArray& frame)
{
    const std::string_view text(frame.constData(), std::size_t(frame.size()));
    for (std::string_view part : wire::SplitMessageParts(text, wire::Incomplete::Blank)) {
        if (!part.starts_with("#FCU@")) continue;
        wire::FieldWalk walk(part, 5, wire::kNoCut);
        std::vector<std::string> fields;
        while (!walk.atFin() && walk.hasField())
            fields.emplace_back(walk.next());
        return fields;
    }
    return {};
}

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

// The bytes waiting in the kernel on the loopback connection from
// `localPort` to `remotePort`, as /proc/net shows them: sent and not yet
// taken by the peer (tx), received and not yet read (rx); nullopt when there
// is no such connection.
struct Queues
{
    qint64 tx = 0, rx = 0;
};
std::optional<Queues> tcpQueues(quint16 localPort, quint16 remotePort)
{
    const auto port = [](const QByteArray& address) {
        return address.mid(address.lastIndexOf(':') + 1).toUInt(nullptr, 16);
    };
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // sl local_address rem_address st tx_queue:rx_queue ...
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 5 || port(f[1]) != localPort || port(f[2]) != remotePort) continue;
            const QList<QByteArray> q = f[4].split(':');
            if (q.size() != 2) continue;
            return Queues{q[0].toLongLong(nullptr, 16), q[1].toLongLong(nullptr, 16)};
        }
    }
    return std::nullopt;
}

quint16 localPortOf(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

class ParkedServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void SetUp() override
    {
        // Freed blocks go back at once, so the resident size shows what is held.
        server.env.insert("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=1");
        ASSERT_TRUE(server.loadScenario(SIM_OFFSETS,
                                        A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
        ASSERT_TRUE(server.start(FMGS_SERVER));
    }

    std::unique_ptr<FrameClient> connect() { return server.connect<FrameClient>(); }

    testsupport::ServerProcess server;
};

// Every received byte belongs to a whole frame: each begins with "#FCU@" and
// ends "#CONNECTED#fin#", its FCU record has its 22 fields.
void expectWholeFrames(const FrameClient& c, const char* who)
{
    for (const QByteArray& f : c.frames) {
        EXPECT_TRUE(f.startsWith("#FCU@")) << who << ": " << f.left(80).toStdString();
        EXPECT_EQ(fcuFields(f).size(), 22u) << who;
    }
}

} // namespace

TEST_F(ParkedServer, AFrameArrivesEveryFiftyMillisecondsAtEveryConnection)
{
    std::vector<std::unique_ptr<FrameClient>> clients;
    for (int i = 0; i < 6; ++i) {
        clients.push_back(connect());
        ASSERT_TRUE(clients.back()) << "client " << i << " could not connect";
    }
    FrameClient& first = *clients.front();
    ASSERT_TRUE(waitFor([&] { return !first.frames.empty(); })) << "no frame arrived";

    // Two seconds of frames: about forty, one per 50 ms pass.
    const std::size_t before = first.frames.size();
    const qint64 start = first.arrivedMs.back();
    waitFor([] { return false; }, 2000);
    std::size_t inWindow = 0;
    for (std::size_t k = before; k < first.frames.size(); ++k)
        if (first.arrivedMs[k] <= start + 2000) ++inWindow;
    EXPECT_GE(inWindow, 15u);
    EXPECT_LE(inWindow, 45u);

    for (std::size_t i = 0; i < clients.size(); ++i) {
        EXPECT_GE(clients[i]->frames.size(), 10u) << "client " << i;
        expectWholeFrames(*clients[i], "client");
    }
}

TEST_F(ParkedServer, AConnectionThatNeverReadsCostsNoMoreThanItsCap)
{
    auto reader = connect();
    ASSERT_TRUE(reader);
    ASSERT_TRUE(waitFor([&] { return reader->frames.size() >= 5; }));

    // A peer with a small receive window that never reads.
    const int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(stalled, 0);
    const int small = 4096;
    ::setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(stalled, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);

    // A pump floods relayed overhead records, 48 MiB of them, as fast as the
    // server reads them: over its relay budget they are dropped at once, and
    // what is relayed fills the connection that never reads only up to its
    // relay share; the frames fill that queue up to its cap.
    auto pump = connect();
    ASSERT_TRUE(pump);
    const QByteArray record = "#OVHDsd1@" + QByteArray(3000, 'x') + "@fin#";
    QByteArray burst;
    for (int i = 0; i < 30; ++i)
        burst += record;
    // The baseline once the server holds both: frames reach the pump and wait
    // in the kernel for the connection that never reads.
    const quint16 stalledPort = localPortOf(stalled);
    ASSERT_TRUE(waitFor([&] {
        const auto toStalled = tcpQueues(server.port, stalledPort);
        return pump->frames.size() >= 2 && toStalled && toStalled->tx > 0;
    }));
    const qint64 baseline = residentKiB(server.process.processId());
    ASSERT_GT(baseline, 0);
    qint64 peak = baseline;
    qint64 sent = 0;
    while (sent < 48 * 1024 * 1024) {
        pump->send(burst);
        sent += burst.size();
        // The next burst once the server has read all but 1 MiB: what it has
        // not read would otherwise pile up in the kernel buffers (tens of MiB
        // on loopback) while a loaded machine holds the server back, and come
        // in as one read.
        ASSERT_TRUE(waitFor([&] {
            pump->pending.clear(); // what comes back is only counted
            pump->frames.clear();
            if (pump->socket.bytesToWrite() != 0) return false;
            const auto out = tcpQueues(pump->socket.localPort(), server.port);
            const auto in = tcpQueues(server.port, pump->socket.localPort());
            return out && in && out->tx + in->rx <= 1024 * 1024;
        }));
        peak = std::max(peak, residentKiB(server.process.processId()));
    }
    ::close(stalled);

    // Each of the three queues stops at 1 MiB (the rest is allocator and
    // sanitizer overhead, and the server's windows' text covers, which the
    // renderer keeps up to 16 MiB while the pictures change); keeping every
    // skipped record or frame would have cost more than the 48 MiB sent.
    EXPECT_LT(peak - baseline, (12 + 16) * 1024)
        << "resident KiB grew from " << baseline << " to " << peak;
    // The flood cost the pump most of its own relays.
    EXPECT_LT(pump->receivedBytes, sent / 4);
    // The reading connection still gets whole frames.
    reader->frames.clear();
    ASSERT_TRUE(waitFor([&] { return reader->frames.size() >= 3; }));
    for (const QByteArray& f : reader->frames)
        EXPECT_EQ(fcuFields(f).size(), 22u);
}

TEST_F(ParkedServer, AnFcuKeyShowsInTheHeadingWindowOfTheNextFrames)
{
    auto client = connect();
    ASSERT_TRUE(client);
    ASSERT_TRUE(waitFor([&] { return !client->frames.empty(); }));
    // The start selected the present heading: 090 true under 1.16 W.
    EXPECT_EQ(fcuFields(client->frames.back()).at(1), "091");

    client->send("#FCUkey@0@HDG+@fin#");
    ASSERT_TRUE(waitFor([&] {
        return !client->frames.empty() && fcuFields(client->frames.back()).at(1) != "091";
    })) << "the heading window field never changed";
    const auto fields = fcuFields(client->frames.back());
    EXPECT_EQ(fields.at(1), "092");
    EXPECT_EQ(fields.size(), 22u);
}
