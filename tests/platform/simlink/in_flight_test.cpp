// A write whose connection is lost before the host's answer: whether the
// bytes never reached the host or its answer never came back, the write
// reaches the space once the link is connected again, and the program's
// base follows it.

#include "platform/simlink/exchange.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "tests/support/delay_relay.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace simlink;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kWord = 0x66C4;

struct Loss
{
    const char* what;
    bool requestsHeld;               // the request never reaches the host
    std::chrono::milliseconds delay; // the host's answers held on the way
};

const Loss kLosses[] = {
    {"the request lost on the way", true, 0ms},
    {"the request applied, its answer lost", false, 60s},
};

class InFlight : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SharedSpace::create(file, error)) << error;
        ASSERT_TRUE(sim.open());
        ASSERT_TRUE(host->listen("127.0.0.1", 0, error)) << error;
        serving = std::thread([this] { host->run(); });
    }
    void TearDown() override
    {
        if (host) host->stop();
        if (serving.joinable()) serving.join();
    }
    std::uint16_t peek()
    {
        std::uint16_t v = 0;
        EXPECT_TRUE(readNow(sim, kWord, v));
        return v;
    }
    // The program reads, as a display does, until the space holds `value`.
    bool readsUntil(NetworkLink& link, std::uint16_t value)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            std::uint16_t shown = 0;
            readNow(link, kWord, shown);
            if (peek() == value && shown == value) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    QTemporaryDir dir;
    std::string file = dir.filePath("space").toStdString();
    SharedSpace sim{file};
    std::unique_ptr<SpaceHost> host = std::make_unique<SpaceHost>(file, [](const std::string&) {});
    std::thread serving;
};

TEST_F(InFlight, AWriteLostWithItsConnectionGoesAgainOnTheNext)
{
    for (const Loss& loss : kLosses) {
        SCOPED_TRACE(loss.what);
        ASSERT_TRUE(writeNow(sim, kWord, std::uint16_t(5000)));
        testsupport::DelayRelay relay;
        ASSERT_TRUE(relay.start(host->port(), 0ms));
        NetworkLink link("127.0.0.1", relay.port());
        link.setLog([](const std::string&) {});
        ASSERT_TRUE(link.open());
        ASSERT_TRUE(readsUntil(link, 5000));

        relay.setHoldRequests(loss.requestsHeld);
        relay.setDelay(loss.delay);
        ASSERT_TRUE(writeNow(link, kWord, std::uint16_t(5100)));
        // The host took the request, or it is on the way, when the
        // connection goes.
        if (!loss.requestsHeld) {
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (peek() != 5100 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
        }
        relay.dropAll();
        relay.setHoldRequests(false);
        relay.setDelay(0ms);
        EXPECT_TRUE(readsUntil(link, 5100)) << "the space holds " << peek();

        // The program's base is its write: its next write goes over it.
        EXPECT_TRUE(writeNow(link, kWord, std::uint16_t(5200)));
        std::string why;
        EXPECT_TRUE(link.drain(5s, &why)) << why;
        EXPECT_EQ(peek(), 5200);
        link.close();
    }
}

// Writes a host refuses, every request answered: the cause is its space.
TEST_F(InFlight, WritesRefusedToTheEndAreSaidRefusedNotUnanswered)
{
    NetworkLink link("127.0.0.1", host->port());
    link.setLog([](const std::string&) {});
    ASSERT_TRUE(link.open());
    const int holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(writeNow(link, kWord, std::uint16_t(5100)));
    std::string why;
    EXPECT_FALSE(link.drain(500ms, &why));
    EXPECT_EQ(why, "the host's space is gone or locked");
    ::flock(holder, LOCK_UN);
    ::close(holder);
    EXPECT_TRUE(link.drain(5s, &why)) << why;
    EXPECT_EQ(peek(), 5100);
    link.close();
}

// A host stopped and started again while another process holds its space
// says nothing new: the link lost once is back once, at the release.
TEST_F(InFlight, AHostStartedAgainDuringAHoldIsBackOnlyOnceItsSpaceAnswers)
{
    const std::uint16_t port = host->port();
    NetworkLink link("127.0.0.1", port);
    std::mutex mutex;
    std::vector<std::string> lines;
    link.setLog([&](const std::string& line) {
        const std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    ASSERT_TRUE(link.open());
    link.watchBetweenExchanges();
    const auto count = [&](const std::string& what) {
        const std::lock_guard lock(mutex);
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(what) != std::string::npos;
        });
    };
    // The program's passes, until `done` or 20 s.
    const auto passUntil = [&](auto done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::uint16_t v = 0;
            readNow(link, kWord, v);
            std::this_thread::sleep_for(50ms);
        }
        return done();
    };
    const int holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(passUntil([&] { return count(" lost: ") == 1; }));

    host->stop();
    serving.join();
    host = std::make_unique<SpaceHost>(file, [](const std::string&) {});
    std::string error;
    ASSERT_TRUE(host->listen("127.0.0.1", port, error)) << error;
    serving = std::thread([this] { host->run(); });
    // Connected again to a host whose space is still held.
    const auto reconnected = std::chrono::steady_clock::now() + 3s;
    passUntil([&] { return std::chrono::steady_clock::now() > reconnected; });
    EXPECT_EQ(count(" back"), 0);

    ::flock(holder, LOCK_UN);
    ::close(holder);
    EXPECT_TRUE(passUntil([&] { return count(" back") == 1; }));
    EXPECT_EQ(count(" lost: "), 1);
    link.close();
}

} // namespace
