// The simulator link lost and found by the real programs: the real host over
// loopback stopped and restarted under fmgs-server and its five clients on
// the network link (fcu-panel among them, which exchanges once a second), and
// another process holding the space's lock under the server's frames.

#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/served_space.h"
#include "tests/support/server_process.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::waitFor;

// One program of the test, its output kept so the test can wait on its lines.
struct Program
{
    std::string name;
    QTemporaryDir home;
    QProcess process;
    std::string output;

    // Starts `path` with a private home whose network.cfg names `serverPort`
    // (as a client's, or as the server's own when `isServer`).
    void start(const char* path, quint16 serverPort, bool isServer, const QProcessEnvironment& env)
    {
        std::ofstream(home.filePath("network.cfg").toStdString())
            << (isServer ? "" : "IP=127.0.0.1\r\n") << "Port=" << serverPort << "\r\n";
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(path, {"--home", home.path()});
    }
    // How many lines so far hold `text`.
    int count(const std::string& text)
    {
        output += process.readAll().toStdString();
        int n = 0;
        for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++n;
        return n;
    }
    ~Program() { testsupport::stopProgram(process); }
};

std::string outputs(const std::vector<std::unique_ptr<Program>>& programs)
{
    std::string all;
    for (const auto& p : programs)
        all += "--- " + p->name + "\n" + p->output;
    return all;
}

// Runs the event loop until every program has logged `text` `times` times;
// the milliseconds that took, or -1 after 20 s.
qint64 untilEveryProgramSays(std::vector<std::unique_ptr<Program>>& programs,
                             const std::string& text, int times)
{
    QElapsedTimer t;
    t.start();
    const bool all = waitFor(
        [&] {
            return std::all_of(programs.begin(), programs.end(),
                               [&](auto& p) { return p->count(text) >= times; });
        },
        20000);
    return all ? t.elapsed() : -1;
}

// The server's frames as a display receives them: how many, and the longest
// gap between two.
struct FrameWatch
{
    QTcpSocket display;
    QByteArray received;
    int frames = 0;
    QElapsedTimer sinceFrame;
    qint64 worstGapMs = 0;

    // Those of 3 s after connecting: what this computer's load costs alone.
    int usualFrames = 0;
    qint64 usualGapMs = 0;

    bool connect(quint16 port)
    {
        if (!testsupport::connectAndCollect(display, port, received) || !waitFor([&] {
                watch(0);
                return frames >= 5;
            }))
            return false;
        restart();
        watch(3000);
        usualFrames = frames;
        usualGapMs = worstGapMs;
        return true;
    }
    // The frames of 3 s from now; then `end` is called, and the gap across
    // it counts too.
    int during(const std::function<void()>& end)
    {
        restart();
        watch(3000);
        const int n = frames;
        end();
        watch(300);
        return n;
    }
    // Counts from now on.
    void restart()
    {
        frames = 0;
        worstGapMs = 0;
        sinceFrame.start();
    }
    // Runs the event loop for `ms`, counting the frames and timing their gaps.
    void watch(int ms)
    {
        QElapsedTimer t;
        t.start();
        waitFor(
            [&] {
                const qsizetype end = received.lastIndexOf("#CONNECTED#fin#");
                if (end >= 0) {
                    frames += int(received.count("#CONNECTED#fin#"));
                    received.remove(0, end + 15);
                    if (sinceFrame.isValid())
                        worstGapMs = std::max(worstGapMs, sinceFrame.elapsed());
                    sinceFrame.start();
                }
                return t.elapsed() >= ms;
            },
            ms + 10000);
    }
};

} // namespace

TEST(SimulatorLost, EveryProgramOnTheNetworkLinkComesBackWithItsHost)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess spaceOwner;
    ASSERT_TRUE(spaceOwner.loadScenario(SIM_OFFSETS,
                                        A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    testsupport::ServedSpace served;
    ASSERT_TRUE(served.start(SIM_OFFSETS, spaceOwner.env)) << served.log;

    auto env = spaceOwner.env;
    env.insert("A320_SIM_SPACE", served.address());
    const quint16 serverPort = testsupport::freePort();
    ASSERT_NE(serverPort, 0);
    std::vector<std::unique_ptr<Program>> programs;
    for (auto [name, path] : {std::pair{"fmgs-server", FMGS_SERVER},
                              {"nd-display", ND_DISPLAY},
                              {"pfd-display", PFD_DISPLAY},
                              {"overhead-panel", OVERHEAD_PANEL},
                              {"ewd-display", EWD_DISPLAY},
                              {"fcu-panel", FCU_PANEL}}) {
        programs.push_back(std::make_unique<Program>());
        programs.back()->name = name;
        programs.back()->start(path, serverPort, programs.size() == 1, env);
    }
    // Every program's link open: as many connections open at the host, for
    // a second (an open that failed closes its connection again).
    const auto openAtHost = [&] {
        served.waitForLog("\n");
        const auto count = [&](const std::string& text) {
            int n = 0;
            for (auto at = served.log.find(text); at != std::string::npos;
                 at = served.log.find(text, at + 1))
                ++n;
            return n;
        };
        return count(" connected") - count(" disconnected") - count(" closed:");
    };
    QElapsedTimer steady;
    ASSERT_TRUE(waitFor(
        [&] {
            if (openAtHost() < int(programs.size()))
                steady.invalidate();
            else if (!steady.isValid())
                steady.start();
            return steady.isValid() && steady.elapsed() >= 1000;
        },
        90000))
        << served.log;

    // The server's frames as a display sees them.
    FrameWatch frames;
    ASSERT_TRUE(frames.connect(serverPort));

    // Stopped for longer than a reply may stay away: every program loses its
    // connection, and opens it again once the host answers; the server's
    // frames go on meanwhile.
    const pid_t host = pid_t(served.process.processId());
    ASSERT_EQ(::kill(host, SIGSTOP), 0);
    const int stoppedFrames = frames.during([&] { EXPECT_EQ(::kill(host, SIGCONT), 0); });
    std::printf("in 3 s with the host stopped: %d frames, worst gap %lld ms; running: %d frames, "
                "worst gap %lld ms\n",
                stoppedFrames, static_cast<long long>(frames.worstGapMs), frames.usualFrames,
                static_cast<long long>(frames.usualGapMs));
    // Half the 2 s a pass that waited out the host would gap them by: room
    // for a loaded machine's hiccups, which a bound drawn from a calmer
    // moment's gaps would take for the fault.
    EXPECT_LE(frames.worstGapMs, 1000) << "frames stopped while the host was";
    const qint64 afterContinue = untilEveryProgramSays(programs, " back", 1);
    EXPECT_GE(afterContinue, 0) << outputs(programs) << served.log;
    // The links are opened again about once a second.
    EXPECT_LE(afterContinue, 5000) << outputs(programs);
    std::printf("every link back %lld ms after the host went on\n",
                static_cast<long long>(afterContinue));
    for (auto& p : programs)
        EXPECT_EQ(p->count("simulator link"), 2) << "one line lost, one back\n" << p->output;
    for (auto& p : programs)
        EXPECT_EQ(p->count("lost: no reply"), 1) << p->name << ": " << p->output;
    // The server's values come from the host again: the nose gear moved up
    // in the space shows as the gear no longer down and locked.
    ASSERT_TRUE(spaceOwner.runSimOffsets(SIM_OFFSETS, {"set", "0x0BEC", "s32", "0"}));
    EXPECT_TRUE(waitFor([&] {
        const auto athr = testsupport::lastRecord(frames.received, "#ATHR@");
        return athr.size() >= 2 && athr[athr.size() - 2] == "0";
    })) << frames.received.right(2000).toStdString();

    // Restarted on the same port.
    ASSERT_TRUE(served.stop());
    ::usleep(1'000'000);
    ASSERT_TRUE(served.start(SIM_OFFSETS, served.process.processEnvironment(),
                             QString::number(served.port)))
        << served.log;
    // Each program opens its link again about once a second: every one is
    // back well within the 20 s waited, however loaded the machine.
    const qint64 afterRestart = untilEveryProgramSays(programs, " back", 2);
    EXPECT_GE(afterRestart, 0) << outputs(programs);
    std::printf("every link back %lld ms after the host restarted\n",
                static_cast<long long>(afterRestart));
    for (auto& p : programs) {
        EXPECT_EQ(p->count("lost: host closed"), 1) << p->name << ": " << p->output;
        EXPECT_EQ(p->count("simulator link"), 4) << p->output;
        EXPECT_EQ(p->process.state(), QProcess::Running) << p->name;
    }
}

TEST(SimulatorLost, ALockHeldByAnotherProcessCostsNoFrame)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    Program program;
    program.name = "fmgs-server";
    const quint16 port = testsupport::freePort();
    program.start(FMGS_SERVER, port, true, server.env);

    // A display that times the gaps between the frames it receives.
    FrameWatch frames;
    ASSERT_TRUE(frames.connect(port));
    const qint64 unlockedGapMs = frames.usualGapMs;
    const int unlockedFrames = frames.usualFrames;

    // A bridge that holds the space's lock for 3 s.
    const int bridge = ::open(server.space().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(bridge, 0);
    ASSERT_EQ(::flock(bridge, LOCK_EX), 0);
    const int framesWhileHeld = frames.during([&] {
        ::flock(bridge, LOCK_UN);
        ::close(bridge);
    });
    std::printf("in 3 s with the lock held: %d frames, worst gap %lld ms; without: %d frames, "
                "worst gap %lld ms\n",
                framesWhileHeld, static_cast<long long>(frames.worstGapMs), unlockedFrames,
                static_cast<long long>(unlockedGapMs));
    // A pass that waited for the lock gaps them by the whole 3 s hold; a
    // third of it leaves room for a loaded machine's hiccups.
    EXPECT_LE(frames.worstGapMs, 1000) << "frames stopped while the lock was held";
    EXPECT_GE(framesWhileHeld, unlockedFrames * 3 / 4) << "passes slowed by the lock";

    // Said once while held, and once when let go.
    EXPECT_TRUE(waitFor([&] { return program.count(" back") >= 1; }, 5000)) << program.output;
    EXPECT_EQ(program.count("lost: space locked"), 1) << program.output;
    EXPECT_EQ(program.count("simulator link"), 2) << program.output;
}
