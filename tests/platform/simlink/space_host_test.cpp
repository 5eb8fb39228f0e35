// The host serving the space on loopback, on its own thread: silent
// connections must not lock the other computers out.

#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "tests/support/raw_client.h"

#include <QTemporaryDir>
#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace simlink;
using namespace std::chrono_literals;

namespace {

// A connection that never says a word.
using Silent = testsupport::RawClient;

class ServedOnLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    }
    void serve(std::chrono::milliseconds idleLimit)
    {
        host.setIdleLimit(idleLimit);
        std::string error;
        ASSERT_TRUE(host.listen("127.0.0.1", 0, error)) << error;
        thread = std::thread([this] { host.run(); });
    }
    void TearDown() override
    {
        if (thread.joinable()) {
            host.stop();
            thread.join();
        }
    }
    // Waits (20 s at most) until the log holds `count` lines with `text`.
    bool waitForLog(const std::string& text, std::size_t count = 1)
    {
        std::unique_lock lock(mutex);
        return logged.wait_for(lock, 20s, [&] {
            return std::size_t(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
                       return l.find(text) != std::string::npos;
                   })) >= count;
        });
    }
    std::string logText()
    {
        std::lock_guard lock(mutex);
        std::string all;
        for (const auto& l : log)
            all += l + "\n";
        return all;
    }

    QTemporaryDir dir;
    std::filesystem::path file = dir.path().toStdString() + "/space";
    std::mutex mutex;
    std::condition_variable logged;
    std::vector<std::string> log;
    SpaceHost host{file, [this](const std::string& line) {
                       std::lock_guard lock(mutex);
                       log.push_back(line);
                       logged.notify_all();
                   }};
    std::thread thread;
};

TEST_F(ServedOnLoopback, AConnectionIdleForTheLimitIsClosed)
{
    serve(200ms);
    Silent silent(host.port());
    ASSERT_TRUE(silent.connected());
    EXPECT_TRUE(silent.closedByHost(20s));
    EXPECT_TRUE(waitForLog("closed: idle for 200 ms")) << logText();
}

TEST_F(ServedOnLoopback, WhenEveryPlaceIsTakenTheLongestIdleMakesRoom)
{
    serve(SpaceHost::kIdleLimit);
    std::vector<std::unique_ptr<Silent>> silent;
    for (std::size_t i = 0; i < SpaceHost::kMaxConnections; ++i) {
        silent.push_back(std::make_unique<Silent>(host.port()));
        ASSERT_TRUE(silent.back()->connected());
        // One at a time, so that the first is the longest idle.
        ASSERT_TRUE(waitForLog(" connected", i + 1)) << logText();
    }

    NetworkLink link("127.0.0.1", host.port());
    link.setReplyWait(NetworkLink::kNoReplyIsLost); // one exchange, checked
    ASSERT_TRUE(link.open()) << logText();
    std::uint16_t v = 16212, seen = 0;
    ASSERT_TRUE(link.write(0x0330, 2, &v) && link.read(0x0330, 2, &seen) && link.process());
    EXPECT_EQ(seen, 16212);
    EXPECT_TRUE(silent.front()->closedByHost(20s));
    EXPECT_TRUE(waitForLog("closed: the longest idle of 64 connections")) << logText();
    for (std::size_t i = 1; i < silent.size(); ++i)
        EXPECT_FALSE(silent[i]->closedByHost(0ms)) << i;
}

} // namespace
