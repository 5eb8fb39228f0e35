// The host serving the space on loopback, on its own thread: silent
// connections must not lock the other computers out.

#include "platform/simlink/exchange.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "tests/support/raw_client.h"

#include <QTemporaryDir>
#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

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
        return logged.wait_for(lock, 20s, [&] { return linesWith(text) >= count; });
    }
    // How many lines of the log hold `text`.
    std::size_t logCount(const std::string& text)
    {
        std::lock_guard lock(mutex);
        return linesWith(text);
    }
    std::size_t linesWith(const std::string& text) const
    {
        return std::size_t(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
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

// However many requests the host refuses while its space is locked or gone
// (a folder in its place), it says the space lost once, with the cause, and
// back once, as a program does.
TEST_F(ServedOnLoopback, ALockedOrRemovedSpaceIsSaidOnceAndBackOnce)
{
    serve(SpaceHost::kIdleLimit);
    NetworkLink link("127.0.0.1", host.port());
    link.setLog([](const std::string&) {}); // the host's lines are checked
    ASSERT_TRUE(link.open()) << logText();
    // A program's passes: the host gets a request every few milliseconds.
    const auto exchange = [&] {
        std::uint32_t v = 0;
        (void)(link.read(0x0100, 4, &v) && link.process());
        std::this_thread::sleep_for(5ms);
    };
    // Exchanges until the host logs `text`; false after 20 s.
    const auto exchangeUntil = [&](const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (logCount(text) == 0 && std::chrono::steady_clock::now() < until)
            exchange();
        return logCount(text) > 0;
    };
    int holder = -1;
    struct Case
    {
        const char* what;
        const char* lost;
        std::function<void()> take, giveBack;
    };
    const Case cases[] = {
        {"locked", "lost: space locked",
         [&] {
             holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
             ASSERT_EQ(::flock(holder, LOCK_EX), 0);
         },
         [&] { ::close(holder); }},
        {"removed", "lost: space removed",
         [&] {
             std::string error;
             ASSERT_TRUE(SharedSpace::remove(file, error)) << error;
         },
         [&] {
             std::string error;
             ASSERT_TRUE(SharedSpace::create(file, error)) << error;
         }},
        // Said as sim-offsets says it of a folder at the space's place.
        {"a folder", "lost: space is a folder",
         [&] {
             std::string error;
             ASSERT_TRUE(SharedSpace::remove(file, error)) << error;
             ASSERT_TRUE(std::filesystem::create_directory(file));
         },
         [&] {
             std::filesystem::remove(file);
             std::string error;
             ASSERT_TRUE(SharedSpace::create(file, error)) << error;
         }},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard lock(mutex);
            log.clear();
        }
        c.take();
        ASSERT_TRUE(exchangeUntil(c.lost)) << c.what << "\n" << logText();
        // Many more requests refused after the space was said lost.
        for (int i = 0; i < 100; ++i)
            exchange();
        c.giveBack();
        ASSERT_TRUE(exchangeUntil(" back")) << c.what << "\n" << logText();
        for (int i = 0; i < 20; ++i)
            exchange();
        EXPECT_EQ(logCount(" lost: "), 1u) << c.what << "\n" << logText();
        EXPECT_EQ(logCount(c.lost), 1u) << c.what << "\n" << logText();
        EXPECT_EQ(logCount(" back"), 1u) << c.what << "\n" << logText();
    }
}

} // namespace

// Over the network as on the file: a value the hardware wrote after the
// program's last read stands over the program's stale one and is read next;
// a change of some bits leaves the others; bytes it never reads go as they are.
TEST_F(ServedOnLoopback, AnotherWritersNewerValueStandsOverTheNetwork)
{
    serve(10s);
    NetworkLink link("127.0.0.1", host.port());
    link.setLog([](const std::string&) {});
    // Each read waits for its reply, however loaded the machine.
    link.setReplyWait(NetworkLink::kNoReplyIsLost);
    ASSERT_TRUE(link.open());
    SharedSpace hardware(file);
    ASSERT_TRUE(hardware.open());
    const auto through = [&link] { return link.drain(NetworkLink::kNoReplyIsLost); };
    const auto inSpace = [&hardware](std::uint32_t offset) {
        std::uint16_t v = 0;
        EXPECT_TRUE(hardware.read(offset, 2, &v) && hardware.process());
        return v;
    };
    const auto put = [](Link& l, std::uint32_t offset, std::uint16_t v) {
        return l.write(offset, 2, &v) && l.process();
    };
    std::uint16_t word = 0;
    ASSERT_TRUE(put(link, 0x66C4, 5000) && link.read(0x66C4, 2, &word) && link.process());
    ASSERT_TRUE(through());
    ASSERT_TRUE(put(hardware, 0x66C4, 6000));
    EXPECT_TRUE(put(link, 0x66C4, 5000) && through());
    EXPECT_EQ(inSpace(0x66C4), 6000) << "written over";
    ASSERT_TRUE(link.read(0x66C4, 2, &word) && link.process());
    EXPECT_EQ(word, 6000);
    EXPECT_TRUE(put(link, 0x66C4, 6100) && through());
    EXPECT_EQ(inSpace(0x66C4), 6100);

    // A write queued with a read goes over what the program saw before the
    // exchange, not what the exchange's own reply shows.
    ASSERT_TRUE(put(hardware, 0x66C4, 6200));
    std::uint16_t other = 0;
    const std::uint16_t stale = 6300;
    EXPECT_TRUE(link.write(0x66C4, 2, &stale) && link.read(0x66C8, 2, &other) && link.process() &&
                through());
    EXPECT_EQ(inSpace(0x66C4), 6200) << "written over with the exchange's reads";

    ASSERT_TRUE(put(hardware, 0x66D0, 0x0004));
    const std::uint8_t bit = 0x20;
    EXPECT_TRUE(link.writeBits(0x66D0, 1, &bit, &bit) && link.process() && through());
    EXPECT_EQ(inSpace(0x66D0), 0x0024);

    ASSERT_TRUE(put(hardware, 0x3000, 1));
    EXPECT_TRUE(put(link, 0x3000, 2) && through());
    EXPECT_EQ(inSpace(0x3000), 2) << "bytes the program never reads";
}

// A write that meets a hold, beside another peer writing all it may, is
// kept by the program's link, made again, and lands once the hold ends.
TEST_F(ServedOnLoopback, AWriteAHoldKeptOutLandsAfterItEvenMadeAgain)
{
    serve(10s);
    SharedSpace local(file);
    ASSERT_TRUE(local.open());
    ASSERT_TRUE(writeNow(local, 0x66C4, std::uint16_t(5000)));
    NetworkLink link("127.0.0.1", host.port());
    link.setLog([](const std::string&) {});
    link.setReplyWait(NetworkLink::kNoReplyIsLost);
    ASSERT_TRUE(link.open());
    std::uint16_t seen = 0;
    ASSERT_TRUE(link.read(0x66C4, 2, &seen) && link.process());
    ASSERT_EQ(seen, 5000);
    const int holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    {
        NetworkLink other("127.0.0.1", host.port());
        other.setLog([](const std::string&) {});
        ASSERT_TRUE(other.open());
        // Far from the program's value; a host that kept writes through a
        // hold was full with these.
        const std::vector<std::uint8_t> block(32768, 7);
        for (std::uint32_t i = 0; i < 12; ++i)
            (void)(other.write(0x7100 + i, std::uint32_t(block.size()), block.data()) &&
                   other.process());
        other.drain(200ms); // its refusal, well within the two seconds a link is said lost after
        const std::uint16_t value = 5100;
        for (int again = 0; again < 2; ++again) {
            EXPECT_TRUE(link.write(0x66C4, 2, &value) && link.process());
            link.drain(200ms);
        }
        ::flock(holder, LOCK_UN);
    }
    ::close(holder);
    // The program's next passes.
    std::uint16_t inSpace = 0;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until &&
           !(readNow(local, 0x66C4, inSpace) && inSpace == 5100)) {
        std::uint8_t far = 0;
        (void)(link.read(0x6000, 1, &far) && link.process());
        link.drain(2s);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(inSpace, 5100);
}

// Clients that come, are refused and go while another process holds the
// host's lock: the host says the space lost once, and back once, when an
// exchange has gone through after the hold.
TEST_F(ServedOnLoopback, AHoldIsSaidLostOnceAndBackOnceAfterIt)
{
    serve(10s);
    const int holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Programs that write every pass through the hold, one reading as well:
    // the host refuses their writes, which they keep, and each says the
    // hold once as well.
    struct Writer
    {
        NetworkLink link;
        std::mutex said;
        std::vector<std::string> lines;
        std::size_t count(const std::string& text)
        {
            const std::lock_guard lock(said);
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(text) != std::string::npos;
            });
        }
    };
    Writer writers[2] = {{{"127.0.0.1", host.port()}, {}, {}},
                         {{"127.0.0.1", host.port()}, {}, {}}};
    std::vector<std::jthread> writing;
    for (int w = 0; w < 2; ++w) {
        Writer& writer = writers[w];
        writer.link.setLog([&writer](const std::string& line) {
            const std::lock_guard lock(writer.said);
            writer.lines.push_back(line);
        });
        ASSERT_TRUE(writer.link.open());
        writing.emplace_back([&writer, reads = w == 0](std::stop_token stop) {
            for (std::uint32_t pass = 0; !stop.stop_requested(); ++pass) {
                std::uint32_t seen = 0;
                if (reads) (void)(writer.link.read(0x3100, 4, &seen) && writer.link.process());
                (void)(writer.link.write(0x3110, 4, &pass) && writer.link.process());
                std::this_thread::sleep_for(50ms);
            }
        });
    }
    const auto visit = [this] {
        NetworkLink link("127.0.0.1", host.port());
        link.setLog([](const std::string&) {});
        link.setReplyWait(200ms);
        std::uint8_t b = 0;
        const bool through = link.open() && link.read(0, 1, &b) && link.process();
        link.close();
        return through;
    };
    const auto start = std::chrono::steady_clock::now();
    while (logCount("lost") == 0 && std::chrono::steady_clock::now() - start < 20s) {
        EXPECT_FALSE(visit());
        std::this_thread::sleep_for(200ms);
    }
    for (Writer& writer : writers)
        while (writer.count(" lost") == 0 && std::chrono::steady_clock::now() - start < 20s)
            std::this_thread::sleep_for(50ms);
    // Passes on, through the hold.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(visit());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(logCount(" back"), 0u) << logText();
    for (Writer& writer : writers)
        EXPECT_EQ(writer.count(" back"), 0u) << ::testing::PrintToString(writer.lines);
    ::flock(holder, LOCK_UN);
    ::close(holder);
    EXPECT_TRUE(visit());
    EXPECT_TRUE(waitForLog(" back")) << logText();
    const auto after = std::chrono::steady_clock::now();
    for (Writer& writer : writers)
        while (writer.count(" back") == 0 && std::chrono::steady_clock::now() - after < 10s)
            std::this_thread::sleep_for(50ms);
    // A few passes more, to see nothing else said.
    std::this_thread::sleep_for(200ms);
    writing.clear();
    for (Writer& writer : writers) {
        EXPECT_EQ(writer.count(" lost"), 1u) << ::testing::PrintToString(writer.lines);
        EXPECT_EQ(writer.count(" back"), 1u) << ::testing::PrintToString(writer.lines);
    }
    EXPECT_EQ(logCount(" lost: space locked"), 1u) << logText();
    EXPECT_EQ(logCount(" back"), 1u) << logText();
    // What they wrote through the hold is in the space.
    SharedSpace local(file);
    std::uint32_t last = 0;
    EXPECT_TRUE(local.open() && readNow(local, 0x3110, last));
    EXPECT_GT(last, 0u);
}
