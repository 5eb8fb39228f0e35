// The host serving the space on loopback, on its own thread: silent
// connections must not lock the other computers out.

#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"

#include <QTemporaryDir>
#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace simlink;
using namespace std::chrono_literals;

namespace {

// A connection that never says a word.
class Silent
{
public:
    explicit Silent(std::uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Silent() { ::close(fd_); }
    bool connected() const { return connected_; }
    // True once the host has closed it, waiting up to `wait`.
    bool closedByHost(std::chrono::milliseconds wait)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
        char byte;
        return ::recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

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
