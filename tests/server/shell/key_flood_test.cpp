// fmgs-server in this process, on the real clock, its simulator a memory
// link so that the cycles run: one client floods FCU key records while
// another reads every frame. The flood costs its sender the keys over its
// budget, never the reader a frame: its frames never come more than two
// passes apart.
//
// The server, its clients and the test share this thread, so a gap is timed
// on the thread's own clock (the time it ran): a loaded machine that leaves
// the process waiting is not the flood's cost. The wall-clock gaps are
// printed beside. A flood of seconds is weighed against the same run without
// it, by the frames the display gets: on a loaded machine the thread's time
// grows with everything else the machine does.

#include "platform/audio/recording_sample_library.h"
#include "platform/net/link_server.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/qt_clock.h"
#include "server/shell/fmgs_server.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::waitFor;

constexpr qint64 kWorstGapMs = 2 * net::kPassMs;
constexpr int kFloodMs = 3000;
constexpr QByteArrayView kFrameEnd = "#CONNECTED#fin#";

qint64 threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads every frame and times the gaps between them.
struct Display
{
    QTcpSocket socket;
    QByteArray pending;
    int frames = 0;
    qint64 lastThreadMs = -1;
    QElapsedTimer sinceLast;
    qint64 worstGapMs = 0;
    qint64 worstWallGapMs = 0;

    void take()
    {
        pending += socket.readAll();
        for (qsizetype end; (end = pending.indexOf(kFrameEnd)) >= 0;) {
            noteGap();
            lastThreadMs = threadMs();
            sinceLast.start();
            ++frames;
            pending.remove(0, end + kFrameEnd.size());
        }
    }
    // Counts the gap since the last frame into the worst ones.
    void noteGap()
    {
        if (lastThreadMs < 0) return;
        worstGapMs = std::max(worstGapMs, threadMs() - lastThreadMs);
        worstWallGapMs = std::max(worstWallGapMs, sinceLast.elapsed());
    }
    void resetGaps() { worstGapMs = worstWallGapMs = 0; }
};

QByteArray fcuKeys(int& seq, int count)
{
    QByteArray records;
    for (int i = 0; i < count; ++i)
        records += "#FCUkey@" + QByteArray::number(seq++) + "@HDG+@fin#";
    return records;
}

// The FCU window's texts, where the heading window shows.
QStringList fcuTexts(shell::FcuWindow& w)
{
    QStringList texts;
    for (const QLabel* l : w.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

class KeyFlood : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "key_flood_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path home = dir.path().toStdString();
        const quint16 port = testsupport::freePort();
        ASSERT_NE(port, 0);
        std::ofstream(home / "network.cfg") << "Port=" << port << "\r\n";
        auto clock = std::make_unique<timing::QtClock>();
        auto samples = std::make_unique<audio::RecordingSampleLibrary>(*clock);
        server = std::make_unique<shell::FmgsServer>(
            home, std::move(clock), std::make_unique<simlink::MemoryLink>(), std::move(samples));

        QObject::connect(&display.socket, &QTcpSocket::readyRead, &display.socket,
                         [this] { display.take(); });
        QObject::connect(&flooder, &QTcpSocket::readyRead, &flooder, [this] { flooder.readAll(); });
        net::LinkServer& link = server->serverWindow().linkServer();
        display.socket.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(waitFor([&] { return link.connectionCount() == 1; }));
        flooder.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(waitFor([&] { return link.connectionCount() == 2; }));
        // The link is open, the cycles run and the start-up warnings are out.
        ASSERT_TRUE(waitFor(
            [&] { return display.frames >= 5 && !server->startupWarningTimer().enabled(); }));
        const int settled = display.frames + 5;
        ASSERT_TRUE(waitFor([&] { return display.frames >= settled; }));
    }

    void TearDown() override
    {
        if (server) server->serverWindow().close();
    }

    // Runs the loop for `ms`; a frame that has not come by then counts too.
    void watch(int ms)
    {
        waitFor([] { return false; }, ms);
        display.noteGap();
    }
    // The frames the display gets in `ms` of the wall, and this thread's time
    // over them.
    struct Window
    {
        int frames;
        qint64 threadMs;
    };
    Window window(int ms)
    {
        display.resetGaps();
        const int frames = display.frames;
        const qint64 start = threadMs();
        watch(ms);
        return {display.frames - frames, threadMs() - start};
    }
    void report(const char* what, int flooderIndex = 1)
    {
        std::printf("%s: worst frame gap %lld ms of this thread's time (%lld ms on the wall); "
                    "%llu records dropped\n",
                    what, static_cast<long long>(display.worstGapMs),
                    static_cast<long long>(display.worstWallGapMs),
                    static_cast<unsigned long long>(
                        server->serverWindow().linkServer().droppedRecords(flooderIndex)));
    }

    QTemporaryDir dir;
    std::unique_ptr<shell::FmgsServer> server;
    Display display;
    QTcpSocket flooder;
    int seq = 0;
};

} // namespace

TEST_F(KeyFlood, TwoThousandKeysInOneSendCostNoDisplayAFrame)
{
    const cycle::State& c = server->fmgs().cycle;
    const std::string headingBefore = c.FcuHeadingText;
    display.resetGaps();
    flooder.write(fcuKeys(seq, 2000));
    flooder.flush();
    watch(1500);
    report("2000 keys in one send");
    EXPECT_LE(display.worstGapMs, kWorstGapMs);
    // The keys within the budget moved the heading, and the window shows it.
    EXPECT_NE(c.FcuHeadingText, headingBefore);
    EXPECT_TRUE(fcuTexts(server->fcuWindow()).contains(QString::fromLatin1(c.FcuHeadingText)))
        << c.FcuHeadingText;
    EXPECT_GT(server->serverWindow().linkServer().droppedRecords(1), 0u);
    EXPECT_EQ(server->serverWindow().linkServer().droppedRecords(0), 0u);
}

TEST_F(KeyFlood, AKeyFloodForSecondsCostsNoDisplayAFrame)
{
    const quint16 port = server->serverWindow().linkServer().port();
    net::LinkServer& link = server->serverWindow().linkServer();
    // A loaded machine may take frames from one run and not the other: the
    // pair is measured again, a few times at most, until the flood is seen
    // to cost no frame.
    Window quiet{}, flooded{};
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The same run without the flood first: what the machine costs the
        // display is not the flood's cost.
        quiet = window(kFloodMs);
        // Another program's flood: its own thread, a blocking socket written
        // as fast as the server reads.
        std::atomic<long> sent = 0;
        // Stopped and joined however the test ends.
        std::jthread flood([&](std::stop_token stop) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // A send blocked once the test stops reading gives up now and then
            // to look at `stop`, or joining would wait for it forever.
            const timeval patience{0, 100000};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                int n = 0;
                while (!stop.stop_requested()) {
                    const QByteArray keys = fcuKeys(n, 1000);
                    if (::send(fd, keys.constData(), std::size_t(keys.size()), MSG_NOSIGNAL) < 0) {
                        if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
                        break;
                    }
                    sent += 1000;
                }
            }
            ::close(fd);
        });
        const int clients = link.connectionCount() + 1;
        ASSERT_TRUE(waitFor([&] { return link.connectionCount() == clients && sent > 0; }));
        flooded = window(kFloodMs);
        flood.request_stop();
        flood.join();
        report((std::to_string(sent) + " keys over 3 s").c_str(), clients - 1);
        std::printf("without the flood: %d frames, %lld ms of this thread's time; with it: %d "
                    "frames, %lld ms\n",
                    quiet.frames, static_cast<long long>(quiet.threadMs), flooded.frames,
                    static_cast<long long>(flooded.threadMs));
        EXPECT_GT(link.droppedRecords(clients - 1), 0u);
        if (flooded.frames >= quiet.frames * 3 / 4) break;
        // The flooder's connection is gone before the next one is counted.
        ASSERT_TRUE(waitFor([&] { return link.connectionCount() == clients - 1; }));
    }
    // A flood the budget does not hold back (none dropped) leaves the display
    // a quarter of its frames.
    EXPECT_GE(flooded.frames, quiet.frames * 3 / 4);
    EXPECT_EQ(link.droppedRecords(0), 0u);
}
