// The server's client link under load, on loopback, in one process: 50
// clients, one well-behaved (it reads every frame and times them), one
// flooding relayed records as fast as its socket takes them, one sending
// random bytes, and the rest connecting and going away again, half of them
// never reading. Frames come first: the well-behaved connection skips no
// frame, the flood costs the flooder its own relays, and memory stays bounded.
//
// A320_LOAD_SECONDS lengthens the run (default 4 s) for the frame-gap figures
// it prints.

#include "common/wire/keywords.h"
#include "platform/net/link_server.h"
#include "server/shell/client_link.h"
#include "tests/server/core/client_messages_fixture.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Freed memory the sanitizer holds back would count as the link's own.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
#endif

namespace {

using testsupport::waitFor;

constexpr int kClients = 50;
constexpr int kFrameIntervalMs = 50;
constexpr qint64 kFloodGraceMs = 20000;
// The frame of a busy pass is some tens of kilobytes.
constexpr int kFramePadding = 24 * 1024;
// Beyond what the link holds at most (every connection's backlog cap), the
// sockets' own buffers and the test's clients.
constexpr long kRssGrowthBoundKiB = 50 * 1024 + 64 * 1024;

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

QByteArray frame(int number)
{
    return "#FRAME@" + QByteArray::number(number) + "@" + QByteArray(kFramePadding, 'x') + "@fin#";
}

// Reads every frame, checks their numbers follow one another, times the gaps.
struct WellBehaved
{
    QTcpSocket socket;
    QByteArray pending;
    int last = -1;
    int frames = 0;
    int outOfOrder = 0;
    qint64 worstGapMs = 0;
    QElapsedTimer sinceLast;

    void take()
    {
        pending += socket.readAll();
        for (;;) {
            const qsizetype at = pending.indexOf("#FRAME@");
            if (at < 0) break;
            const qsizetype end = pending.indexOf("@fin#", at);
            if (end < 0) break;
            const qsizetype numberEnd = pending.indexOf('@', at + 7);
            const int number = pending.mid(at + 7, numberEnd - at - 7).toInt();
            if (last >= 0 && number != last + 1) ++outOfOrder;
            if (sinceLast.isValid()) worstGapMs = std::max(worstGapMs, sinceLast.elapsed());
            sinceLast.start();
            last = number;
            ++frames;
            pending.remove(0, end + 5);
        }
    }
};

} // namespace

TEST(LoadOnTheClientLink, AFloodCostsTheFlooderItsRelaysAndNoOneAFrame)
{
    testsupport::ensureCoreApplication();
    testsupport::Parser p;
    net::LinkServer server{testsupport::clientKeywords()};
    shell::attachClientMessages(p.messages, server);
    ASSERT_TRUE(server.listen(0));
    const quint16 port = server.port();
    const auto connectOne = [&](QTcpSocket& s) {
        const int before = server.connectionCount();
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(5000) &&
               waitFor([&] { return server.connectionCount() > before; });
    };

    // The three that stay, in this order: connections 0, 1 and 2 of the server.
    WellBehaved display;
    QObject::connect(&display.socket, &QTcpSocket::readyRead, &display.socket,
                     [&] { display.take(); });
    ASSERT_TRUE(connectOne(display.socket));
    QTcpSocket flooder;
    ASSERT_TRUE(connectOne(flooder));
    QTcpSocket noise;
    ASSERT_TRUE(connectOne(noise));
    QObject::connect(&flooder, &QTcpSocket::readyRead, &flooder, [&] { flooder.readAll(); });
    QObject::connect(&noise, &QTcpSocket::readyRead, &noise, [&] { noise.readAll(); });

    const QByteArray relay = "#OVHDelec@" + QByteArray(4096, '1') + "@fin#";
    std::mt19937 random(20240517);
    const auto randomBytes = [&] {
        QByteArray b(int(random() % 2048) + 1, '\0');
        for (char& c : b)
            c = char(random());
        return b;
    };

    // The rest come and go: each lives a few hundred milliseconds, then its
    // place is taken by a new one. Every other one never reads.
    struct Churner
    {
        std::unique_ptr<QTcpSocket> socket;
        qint64 endsAtMs = 0;
    };
    std::vector<Churner> churners(kClients - 3);
    QElapsedTimer clock;
    clock.start();
    int opened = 0;
    const auto renew = [&](Churner& c) {
        c.socket = std::make_unique<QTcpSocket>();
        if (opened++ % 2 == 0) {
            QTcpSocket* s = c.socket.get();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
        } else {
            c.socket->setReadBufferSize(4096);
        }
        c.socket->connectToHost(QHostAddress::LocalHost, port);
        c.endsAtMs = clock.elapsed() + 100 + qint64(random() % 600);
    };
    for (Churner& c : churners)
        renew(c);

    int sent = 0;
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, &frames, [&] { server.sendToAll(frame(sent++)); });
    frames.start(kFrameIntervalMs);

    const char* secondsText = std::getenv("A320_LOAD_SECONDS");
    const qint64 runMs = (secondsText ? std::atol(secondsText) : 4) * 1000;
    waitFor([] { return false; }, 300);
    const long rssBefore = residentKiB();
    long rssPeak = rssBefore;
    int maxConnections = 0;
    // A loaded machine fills the flooder's backlog more slowly: the flood goes
    // on past the run until it has cost the flooder a relay, within a bound.
    const auto flooding = [&] {
        return clock.elapsed() < runMs ||
               (server.droppedRelays(1) == 0 && clock.elapsed() < runMs + kFloodGraceMs);
    };
    while (flooding()) {
        // As fast as the socket takes them.
        while (flooder.bytesToWrite() < 64 * 1024)
            flooder.write(relay);
        if (noise.bytesToWrite() < 16 * 1024) noise.write(randomBytes());
        for (Churner& c : churners)
            if (clock.elapsed() >= c.endsAtMs) {
                c.socket->abort();
                renew(c);
            }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        rssPeak = std::max(rssPeak, residentKiB());
        maxConnections = std::max(maxConnections, server.connectionCount());
    }
    frames.stop();
    const qint64 floodedMs = clock.elapsed();
    // What is still on its way arrives however slowly a loaded machine passes it on.
    ASSERT_TRUE(waitFor([&] { return display.last == sent - 1; }))
        << display.last << " of " << sent - 1;

    std::printf("load: %.1f s, %d clients opened, at most %d connected; %d frames sent, %d "
                "received by the well-behaved client, worst gap %lld ms; flooder's relays "
                "dropped %llu; resident size %ld KiB more at its peak\n",
                double(floodedMs) / 1000, opened + 3, maxConnections, sent, display.frames,
                static_cast<long long>(display.worstGapMs),
                static_cast<unsigned long long>(server.droppedRelays(1)), rssPeak - rssBefore);

    EXPECT_EQ(server.skippedFrames(0), 0u) << "the well-behaved client skipped frames";
    EXPECT_EQ(display.frames, sent);
    EXPECT_EQ(display.outOfOrder, 0);
    EXPECT_GT(server.droppedRelays(1), 0u) << "the flooder kept every relay";
    EXPECT_EQ(server.droppedRelays(0), 0u);
    EXPECT_LT(rssPeak - rssBefore, kRssGrowthBoundKiB);
    EXPECT_GT(opened, kClients);
}
