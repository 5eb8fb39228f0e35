// fmgs-server on the network link to a host far away: `sim-offsets serve`
// behind a relay that holds each of its replies D ms. The server's frames
// keep their pace and carry the host's values, older by D; a host whose
// replies all come seconds late is said lost once and back once.

#include "tests/support/delay_relay.h"
#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/served_space.h"
#include "tests/support/server_process.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace std::chrono_literals;
using testsupport::waitFor;

namespace {

// The server's frames as a display receives them.
struct Frames
{
    QTcpSocket display;
    QByteArray received;
    QElapsedTimer sinceFrame;

    // Runs the event loop for `ms`; the frames that came meanwhile, and the
    // longest gap between two in `worstGapMs`.
    int count(int ms, qint64& worstGapMs)
    {
        int frames = 0;
        worstGapMs = 0;
        sinceFrame.start();
        QElapsedTimer t;
        t.start();
        waitFor(
            [&] {
                const qsizetype end = received.lastIndexOf("#CONNECTED#fin#");
                if (end >= 0) {
                    frames += int(received.count("#CONNECTED#fin#"));
                    received.remove(0, end + 15);
                    worstGapMs = std::max(worstGapMs, sinceFrame.elapsed());
                    sinceFrame.start();
                }
                return t.elapsed() >= ms;
            },
            ms + 10000);
        return frames;
    }
    // The milliseconds until a frame holds `text` (-1 after `limitMs`).
    qint64 until(const QByteArray& text, int limitMs)
    {
        received.clear();
        QElapsedTimer t;
        t.start();
        return waitFor([&] { return received.contains(text); }, limitMs) ? t.elapsed() : -1;
    }
};

} // namespace

TEST(ServerOnASlowHost, KeepsItsPaceAndGetsTheHostsValuesLate)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess spaceOwner;
    ASSERT_TRUE(
        spaceOwner.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt"));
    testsupport::ServedSpace served;
    ASSERT_TRUE(served.start(SIM_OFFSETS, spaceOwner.env)) << served.log;
    // Far away from the start: the server's first values come 40 ms late.
    testsupport::DelayRelay relay;
    ASSERT_TRUE(relay.start(served.port, 40ms));

    QTemporaryDir home;
    const quint16 port = testsupport::freePort();
    ASSERT_NE(port, 0);
    std::ofstream(home.filePath("network.cfg").toStdString()) << "Port=" << port << "\r\n";
    auto env = spaceOwner.env;
    env.insert("A320_SIM_SPACE", QString("tcp:127.0.0.1:%1").arg(relay.port()));
    QProcess server;
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(FMGS_SERVER, {"--home", home.path()});
    std::string output;
    const auto said = [&](const std::string& text) {
        output += server.readAll().toStdString();
        int n = 0;
        for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++n;
        return n;
    };

    Frames frames;
    ASSERT_TRUE(testsupport::connectAndCollect(frames.display, port, frames.received));
    // The FCU windows are taken from the aircraft at the first values read.
    EXPECT_GE(frames.until("#FCU@0.78@135@35000@", 20000), 0)
        << frames.received.right(3000).toStdString();

    // The pace on a quick link, then on slow ones; a value set in the space
    // shows in the frames within a few passes and the delay.
    relay.setDelay(0ms);
    qint64 quickGap = 0;
    const int quick = frames.count(3000, quickGap);
    int knots = 250;
    for (const auto delay : {0ms, 5ms, 20ms, 40ms}) {
        relay.setDelay(delay);
        qint64 gap = 0;
        frames.count(500, gap);
        const int n = frames.count(3000, gap);
        ++knots;
        ASSERT_TRUE(spaceOwner.runSimOffsets(SIM_OFFSETS,
                                             {"set", "0x07E2", "u16", QString::number(knots)}));
        const qint64 shown =
            frames.until(QByteArray("#APIAS@") + QByteArray::number(knots) + "#", 10000);
        std::printf("D %lld ms: %d frames in 3 s (quick link %d), worst gap %lld ms; the value "
                    "showed after %lld ms\n",
                    static_cast<long long>(delay.count()), n, quick, static_cast<long long>(gap),
                    static_cast<long long>(shown));
        EXPECT_GE(n, quick * 3 / 4) << "passes slowed by a slow link, D " << delay.count();
        EXPECT_GE(shown, 0) << "the value never showed, D " << delay.count();
        // Passes that wait on each exchange take D each time; a few hiccups
        // of a loaded machine stay well under that.
        EXPECT_LT(shown, 3000) << "D " << delay.count();
    }
    EXPECT_EQ(said("simulator link"), 0) << output;

    // Replies held 2.5 s, for 6 s: lost once after 2 s without one, back once
    // the first late one comes; the frames go on.
    relay.setDelay(2500ms);
    qint64 gap = 0;
    const int n = frames.count(6000, gap);
    EXPECT_GE(n, quick) << "passes waited on the slow host";
    EXPECT_TRUE(waitFor([&] { return said(" back") >= 1; }, 10000)) << output;
    EXPECT_EQ(said("lost: no reply"), 1) << output;
    EXPECT_EQ(said("simulator link"), 2) << output;
    relay.setDelay(0ms);
    ++knots;
    ASSERT_TRUE(
        spaceOwner.runSimOffsets(SIM_OFFSETS, {"set", "0x07E2", "u16", QString::number(knots)}));
    EXPECT_GE(frames.until(QByteArray("#APIAS@") + QByteArray::number(knots) + "#", 10000), 0);
    EXPECT_EQ(said("simulator link"), 2) << output;
    testsupport::stopProgram(server);
}
