// The network link behind a slow network: a host on its own thread serving a
// space file, reached through a relay that holds each of its replies D ms.
// What a pass costs is counted in waits on the network, never timed.

#include "platform/simlink/exchange.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "tests/support/delay_relay.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace simlink;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

long long ms(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

class SlowHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SharedSpace::create(file, error)) << error;
        ASSERT_TRUE(sim.open());
        ASSERT_TRUE(host.listen("127.0.0.1", 0, error)) << error;
        serving = std::thread([this] { host.run(); });
        ASSERT_TRUE(relay.start(host.port(), 0ms));
    }
    void TearDown() override
    {
        if (link) link->close();
        relay.stop();
        host.stop();
        if (serving.joinable()) serving.join();
    }
    // The link of a program on another computer, through the relay.
    NetworkLink& connect()
    {
        link = std::make_unique<NetworkLink>("127.0.0.1", relay.port());
        link->setLog([this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
        EXPECT_TRUE(link->open());
        return *link;
    }
    // One pass as the programs make it: a read exchange, ten one-value
    // writes of `written`, another read exchange. True when every exchange
    // went through.
    bool pass(std::uint32_t written, std::uint32_t& first, std::uint32_t& second)
    {
        const HeldWrites held(*link);
        bool ok = link->read(0x0100, 4, &first) && link->process();
        for (std::uint32_t i = 0; i < 10; ++i)
            ok = writeNow(*link, 0x0200 + 4 * i, written) && ok;
        return link->read(0x0104, 4, &second) && link->process() && ok;
    }
    std::uint32_t peek(std::uint32_t offset)
    {
        std::uint32_t v = 0;
        EXPECT_TRUE(readNow(sim, offset, v));
        return v;
    }
    std::vector<std::string> said()
    {
        std::lock_guard lock(mutex);
        return lines;
    }

    QTemporaryDir dir;
    std::filesystem::path file = dir.path().toStdString() + "/space";
    // The simulator's side: a program on the host's computer.
    SharedSpace sim{file};
    SpaceHost host{file, [](const std::string&) {}};
    std::thread serving;
    testsupport::DelayRelay relay;
    std::unique_ptr<NetworkLink> link;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(SlowHost, APassWaitsOnceAtMostAndLateValuesStillArrive)
{
    std::uint32_t round = 0;
    for (const auto delay : {5ms, 20ms, 40ms, 150ms}) {
        SCOPED_TRACE(std::to_string(delay.count()) + " ms");
        relay.setDelay(delay);
        NetworkLink& remote = connect();
        // The first pass learns what the program reads.
        std::uint32_t first = 0, second = 0;
        pass(0, first, second);

        ++round;
        ASSERT_TRUE(writeNow(sim, 0x0100, round));
        const auto set = Clock::now();
        std::uint32_t passes = 0, failed = 0, mostWaits = 0;
        auto shown = Clock::duration::max();
        while (Clock::now() - set < 3s && (shown == Clock::duration::max() || passes < 20)) {
            const auto waits = remote.counts().waits;
            const bool ok = pass(++passes, first, second);
            mostWaits = std::max(mostWaits, std::uint32_t(remote.counts().waits - waits));
            // Fails only until the copy holds the reads: within D.
            if (!ok && Clock::now() - set > delay + 1s) ++failed;
            if (ok && first == round && shown == Clock::duration::max()) shown = Clock::now() - set;
            std::this_thread::sleep_for(50ms);
        }
        std::printf("D %lld ms: the value showed after %lld ms, %u passes\n",
                    static_cast<long long>(delay.count()), ms(shown), passes);
        EXPECT_LT(shown, 3s) << "the value set never showed";
        EXPECT_LE(mostWaits, 1u) << "a pass waited on the network more than once";
        EXPECT_EQ(failed, 0u) << "of " << passes;
        // The writes of the last pass reach the host, none left behind.
        EXPECT_TRUE(remote.drain(5s));
        EXPECT_EQ(peek(0x0224), passes);
        link->close();
    }
    EXPECT_TRUE(said().empty()) << said().front();
}

// Replies to reads sent before a write come after it: none takes the write
// back, and a later change by another program still shows.
TEST_F(SlowHost, AWriteIsNeverUndoneByTheReplyToAnEarlierRead)
{
    relay.setDelay(40ms);
    NetworkLink& remote = connect();
    ASSERT_TRUE(writeNow(sim, 0x0300, std::uint32_t(7)));
    std::uint32_t v = 0;
    const auto start = Clock::now();
    while (!(readNow(remote, 0x0300, v) && v == 7) && Clock::now() - start < 5s)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(v, 7u);

    // Written, then read every 10 ms while the replies of the reads sent
    // before it come in.
    ASSERT_TRUE(writeNow(remote, 0x0300, std::uint32_t(5)));
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(readNow(remote, 0x0300, v));
        EXPECT_EQ(v, 5u) << "read " << i;
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(remote.drain(5s));
    EXPECT_EQ(peek(0x0300), 5u);
    ASSERT_TRUE(writeNow(sim, 0x0300, std::uint32_t(9)));
    const auto changed = Clock::now();
    while (!(readNow(remote, 0x0300, v) && v == 9) && Clock::now() - changed < 5s)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(v, 9u) << "another program's change never showed";
}

// Key codes written one a pass reach the host each once and in order, as
// another program there sees them.
TEST_F(SlowHost, WritesReachTheHostOnceAndInOrder)
{
    relay.setDelay(40ms);
    NetworkLink& remote = connect();
    std::atomic<std::uint32_t> last{0};
    std::vector<std::uint32_t> seen;
    // Stopped and joined however the test ends.
    std::jthread watcher([&](std::stop_token stop) {
        SharedSpace other(file);
        if (!other.open()) return;
        while (!stop.stop_requested()) {
            std::uint32_t v = 0;
            if (readNow(other, 0x0400, v) && (seen.empty() || seen.back() != v)) {
                seen.push_back(v);
                last = v;
            }
        }
    });
    for (std::uint32_t code = 1; code <= 30; ++code) {
        std::uint32_t first = 0, second = 0;
        const HeldWrites held(remote);
        (void)(remote.read(0x0100, 4, &first) && remote.process());
        EXPECT_TRUE(writeNow(remote, 0x0400, code)) << code;
        (void)(remote.read(0x0104, 4, &second) && remote.process());
    }
    ASSERT_TRUE(remote.drain(5s));
    // The watcher may be slow to look on a busy machine: wait for it, boundedly.
    const auto drained = Clock::now();
    while (last != 30 && Clock::now() - drained < 5s)
        std::this_thread::sleep_for(5ms);
    watcher.request_stop();
    watcher.join();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 30u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "a write was applied out of order";
}

// Two ranges read in one exchange come from one moment of the host, however
// late, while another program changes both in one exchange again and again.
TEST_F(SlowHost, AnExchangeReadsOneMomentOfTheHost)
{
    relay.setDelay(20ms);
    NetworkLink& remote = connect();
    // Stopped and joined however the test ends.
    std::jthread writer([&](std::stop_token stop) {
        SharedSpace other(file);
        if (!other.open()) return;
        std::vector<std::uint8_t> block(2048);
        for (std::uint8_t n = 1; !stop.stop_requested(); ++n) {
            std::fill(block.begin(), block.end(), n);
            other.write(0x1000, 2048, block.data());
            other.write(0x3000, 2048, block.data());
            other.process();
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<std::uint8_t> low(2048), high(2048);
    int through = 0, torn = 0, changes = 0;
    std::uint8_t last = 0;
    const auto start = Clock::now();
    while (changes < 20 && Clock::now() - start < 30s) {
        if (!(remote.read(0x1000, 2048, low.data()) && remote.read(0x3000, 2048, high.data()) &&
              remote.process()))
            continue;
        ++through;
        torn += low != high || std::count(low.begin(), low.end(), low[0]) != 2048;
        changes += low[0] != last;
        last = low[0];
        std::this_thread::sleep_for(5ms);
    }
    writer.request_stop();
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << through;
    EXPECT_GE(changes, 20) << "too few changes seen to tell";
}

// Replies that all come 2.5 s late: the link is said lost once after 2 s
// without one, and back once when the first late one comes; its values then
// keep coming, late.
TEST_F(SlowHost, ALinkWhoseRepliesAllComeLateIsSaidLostOnceAndBackOnce)
{
    connect();
    std::uint32_t first = 0, second = 0;
    // The first passes learn the ranges; a loaded machine may take longer
    // than a pass waits to answer them.
    const auto start = Clock::now();
    while (!pass(0, first, second) && Clock::now() - start < 10s)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(pass(0, first, second));
    relay.setDelay(2500ms);
    ASSERT_TRUE(writeNow(sim, 0x0100, std::uint32_t(42)));
    const auto slow = Clock::now();
    int failedAfterBack = 0;
    bool back = false;
    while (Clock::now() - slow < 7s) {
        // Said back when a reply came: the passes go through from then on.
        // Looked at before the pass, as the watch may say it during one.
        back = back || said().size() >= 2;
        const bool ok = pass(1, first, second);
        if (back && !ok) ++failedAfterBack;
        std::this_thread::sleep_for(50ms);
    }
    const std::string name = "simulator link tcp:127.0.0.1:" + std::to_string(relay.port());
    EXPECT_EQ(said(), (std::vector<std::string>{name + " lost: no reply", name + " back"}));
    EXPECT_EQ(failedAfterBack, 0);
    EXPECT_EQ(first, 42u) << "the late values never arrived";
}

} // namespace

// A link found slow passes without waiting, on its copy; a longer wait given
// to it is waited for, by a read of bytes not in the copy yet as by any.
TEST_F(SlowHost, ALongerReplyWaitGivenToALinkFoundSlowIsWaitedFor)
{
    NetworkLink& remote = connect();
    relay.setDelay(50ms);
    std::uint32_t first = 0, second = 0;
    pass(1, first, second);
    pass(2, first, second);
    relay.setDelay(0ms);
    ASSERT_TRUE(remote.drain(5s));
    remote.setReplyWait(5000ms);
    ASSERT_TRUE(writeNow(sim, 0x0300, 77u));
    std::uint32_t v = 0;
    EXPECT_TRUE(remote.read(0x0300, 4, &v) && remote.process());
    EXPECT_EQ(v, 77u);
}
