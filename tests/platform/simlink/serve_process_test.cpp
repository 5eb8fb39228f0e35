// `sim-offsets serve` run as its own process on a scratch space: raw sockets
// send it what no link would, and the space and the other clients must not
// notice.

#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "platform/simlink/values.h"
#include "platform/simlink/wire_format.h"
#include "tests/support/lock_holder.h"
#include "tests/support/raw_client.h"
#include "tests/support/served_space.h"
#include "tests/support/sim_offsets.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace simlink;
namespace wire = simlink::wire;

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::RawClient;

void putU32(Bytes& out, std::uint32_t v)
{
    std::uint8_t b[4];
    encodeLE(v, b);
    out.insert(out.end(), b, b + 4);
}

Bytes op(std::uint8_t code, std::uint32_t offset, std::uint32_t size, const Bytes& data = {})
{
    Bytes out{code};
    putU32(out, offset);
    putU32(out, size);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes request(const Bytes& body)
{
    Bytes out;
    wire::putHeader(out, wire::kExchange, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A link whose single exchanges are checked waits for a reply as long as a
// one-time command does: a loaded machine's host may take longer than a pass
// waits.
void patient(NetworkLink& link)
{
    link.setReplyWait(NetworkLink::kNoReplyIsLost);
}

class ServeProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SharedSpace::create(file, error)) << error;
        SharedSpace local(file);
        ASSERT_TRUE(local.open());
        Bytes pattern(kSpaceSize);
        for (std::size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<std::uint8_t>(i * 7 + 3);
        ASSERT_TRUE(local.write(0, kSpaceSize, pattern.data()) && local.process());

        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("A320_SIM_SPACE", QString::fromStdString(file.string()));
        ASSERT_TRUE(served.start(SIM_OFFSETS, env)) << served.log;
        port = served.port;
    }
    void TearDown() override { EXPECT_TRUE(served.stop()) << "ends cleanly on SIGTERM"; }
    bool waitForLog(const std::string& text) { return served.waitForLog(text); }
    // A link open on the host, its lost and found lines kept in `lines`.
    bool openLogged(NetworkLink& link, std::vector<std::string>& lines)
    {
        link.setLog([&lines](const std::string& line) { lines.push_back(line); });
        return link.open();
    }
    // What a link says on losing a stalled host and finding it again.
    std::vector<std::string> lostToAStallAndBack() const
    {
        const std::string name = "simulator link tcp:127.0.0.1:" + std::to_string(port);
        return {name + " lost: no reply", name + " back"};
    }
    Bytes spaceBytes()
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir dir;
    std::filesystem::path file = dir.path().toStdString() + "/space";
    testsupport::ServedSpace served;
    const std::string& log = served.log;
    std::uint16_t port = 0;
};

TEST_F(ServeProcess, BadRequestsCloseTheirConnectionAndLeaveTheSpaceAlone)
{
    const Bytes before = spaceBytes();
    const std::uint32_t tooBig = wire::kMaxRequestBody + 1;
    Bytes version1 = request({});
    version1[2] = 1;
    Bytes aReply;
    wire::putHeader(aReply, wire::kReplyDone, 0);
    Bytes hugeHeader;
    wire::putHeader(hugeHeader, wire::kExchange, 0xFFFFFFFF);
    Bytes overBound;
    wire::putHeader(overBound, wire::kExchange, tooBig);
    overBound.insert(overBound.end(), tooBig, 0xAA);
    const Bytes goodWrite = op(wire::kWrite, 0x66C0, 4, {1, 2, 3, 4});
    const Bytes fullRead = op(wire::kRead, 0, kSpaceSize);

    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"text",
         {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '\r', '\n'},
         "not a simulator link message"},
        {"another version", version1, "protocol version 1"},
        {"a reply as a request", aReply, "unknown message type 128"},
        {"a header announcing 4 GiB", hugeHeader, "request of 4294967295 bytes"},
        {"one byte over the bound", overBound, "request of 196609 bytes"},
        {"unknown operation", request(op(7, 0x66C0, 2)), "unknown operation 7"},
        {"in space with a range", request(op(wire::kInSpace, 0x66C0, 2)),
         "in space with offset 0x66C0 size 2"},
        {"answered with a range", request(op(wire::kAnswered, 0, 1)),
         "answered with offset 0x0 size 1"},
        {"read past the end", request(op(wire::kRead, 0xFFFF, 2)),
         "offset 0xFFFF size 2 outside the space"},
        {"offset past the end", request(concat({goodWrite, op(wire::kWrite, 0x10000, 0)})),
         "offset 0x10000 size 0 outside the space"},
        {"offset wrapping round", request(concat({goodWrite, op(wire::kRead, 0xFFFFFFFF, 2)})),
         "offset 0xFFFFFFFF size 2 outside the space"},
        {"write shorter than its size", request(op(wire::kWrite, 0x66C0, 4, {9, 9})),
         "write at 0x66C0 cut short"},
        {"bits without their whole mask", request(op(wire::kWriteBits, 0x66C0, 2, {9, 9, 0})),
         "write at 0x66C0 cut short"},
        {"what was read, cut short", request(op(wire::kSeen, 0x66C0, 2, {9})),
         "seen at 0x66C0 cut short"},
        {"operation cut short", request(concat({goodWrite, Bytes{wire::kRead, 0, 0}})),
         "operation cut short at byte 13"},
        {"reads over the reply bound", request(concat({fullRead, fullRead, op(wire::kRead, 0, 1)})),
         "reads of more than 131072 bytes"},
    };
    for (const Case& c : cases) {
        RawClient client(port);
        ASSERT_TRUE(client.connected()) << c.what;
        client.send(c.bytes);
        EXPECT_TRUE(client.closedByHost()) << c.what;
        EXPECT_TRUE(waitForLog(c.logged)) << c.what << ": " << log;
    }
    {
        // A request left unfinished by a client that goes away.
        RawClient client(port);
        const Bytes whole = request(goodWrite);
        const Bytes half(whole.begin(), whole.end() - 2);
        client.send(half);
        client.shutdownSending();
        EXPECT_TRUE(client.closedByHost());
        EXPECT_TRUE(waitForLog("disconnected in a request")) << log;
    }
    EXPECT_EQ(spaceBytes(), before);

    // The host still serves, whole requests as before.
    NetworkLink link("127.0.0.1", port);
    patient(link);
    ASSERT_TRUE(link.open());
    std::uint32_t word = 0;
    ASSERT_TRUE(link.read(0x66C0, 4, &word) && link.process());
    EXPECT_EQ(word, decodeLE<std::uint32_t>(before.data() + 0x66C0));
}

TEST_F(ServeProcess, ASlowClientHoldsUpOnlyItself)
{
    // One client stops half way through a request; another asks for the
    // whole space again and again without reading a reply.
    RawClient stalled(port), deaf(port);
    ASSERT_TRUE(stalled.connected() && deaf.connected());
    const Bytes whole = request(op(wire::kRead, 0, kSpaceSize));
    stalled.send(Bytes(whole.begin(), whole.begin() + 5));
    Bytes many;
    for (int i = 0; i < 1000; ++i)
        many.insert(many.end(), whole.begin(), whole.end());
    int sent = 0;
    while (sent < 2000 && deaf.sendNow(many))
        ++sent;
    EXPECT_LT(sent, 2000) << "the host kept reading a client that reads nothing";

    NetworkLink link("127.0.0.1", port);
    patient(link);
    ASSERT_TRUE(link.open());
    std::uint16_t v = 16212;
    ASSERT_TRUE(link.write(0x0330, 2, &v) && link.process());
    std::uint16_t seen = 0;
    ASSERT_TRUE(link.read(0x0330, 2, &seen) && link.process());
    EXPECT_EQ(seen, 16212);
}

TEST_F(ServeProcess, AShortenedSpaceIsALostSimulatorUntilItIsWholeAgain)
{
    NetworkLink link("127.0.0.1", port);
    patient(link);
    ASSERT_TRUE(link.open());
    for (std::uintmax_t size : {0u, 4096u}) {
        std::filesystem::resize_file(file, size);
        std::uint16_t v = 7;
        EXPECT_TRUE(link.read(0x0330, 2, &v));
        EXPECT_FALSE(link.process()) << "a space of " << size << " bytes";
        EXPECT_EQ(v, 7);
        ASSERT_EQ(served.process.state(), QProcess::Running) << log;
    }
    std::filesystem::resize_file(file, kSpaceSize);
    std::uint16_t v = 7;
    EXPECT_TRUE(link.read(0x0330, 2, &v) && link.process()) << log;
    EXPECT_EQ(v, 0) << "cut and grown back: zeros past the cut";
}

TEST_F(ServeProcess, OpenFailsWhileTheHostIsAwayAndTheSpaceFollowsTheFile)
{
    NetworkLink link("127.0.0.1", port);
    patient(link);
    ASSERT_TRUE(link.open());
    std::string error;
    ASSERT_TRUE(SharedSpace::remove(file, error)) << error;
    std::uint16_t v = 7;
    EXPECT_TRUE(link.read(0x0330, 2, &v));
    EXPECT_FALSE(link.process()) << "the served space is gone";
    EXPECT_EQ(v, 7);
    const std::string cannot =
        "cannot reach the offset space at tcp:127.0.0.1:" + std::to_string(port) + ": ";
    NetworkLink late("127.0.0.1", port);
    patient(late);
    EXPECT_FALSE(late.open()) << "a host without its space";
    EXPECT_EQ(late.openError(), cannot + "no space at the host");
    // Made anew by its owner, it is served again on the same connection.
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    EXPECT_TRUE(link.read(0x0330, 2, &v) && link.process());
    EXPECT_EQ(v, 0);

    ASSERT_TRUE(served.stop());
    EXPECT_FALSE(link.read(0x0330, 2, &v) && link.process()) << "the host is gone";
    link.close();
    EXPECT_FALSE(link.open());
    EXPECT_EQ(link.openError(), cannot + "Connection refused");
    ASSERT_TRUE(
        served.start(SIM_OFFSETS, served.process.processEnvironment(), QString::number(port)))
        << log;
    EXPECT_TRUE(link.open()) << log;
}

// Whether process `pid` is stopped (20 s at most), so that nothing sent to it
// from now on is answered until it goes on.
bool stopped(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close != std::string::npos && text.compare(close, 3, ") T") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The link comes back for as long as the program runs: after the host was
// stopped for a second, and after it was restarted on the same port (the
// connection lost, opened again about once a second).
TEST_F(ServeProcess, ALostConnectionOpensAgainOnceTheHostIsBack)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    NetworkLink link("127.0.0.1", port);
    ASSERT_TRUE(link.open());
    // Passes of 50 ms until one goes through; a link that gave up on its
    // host is not back in 20 s, a loaded machine's is.
    const auto back = [&](const char* after) {
        const auto start = Clock::now();
        for (;;) {
            std::uint16_t v = 0;
            if (link.read(0x0330, 2, &v) && link.process()) break;
            if (Clock::now() - start > 20s) return false;
            std::this_thread::sleep_for(50ms);
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        std::printf("back %lld ms after %s\n", static_cast<long long>(ms.count()), after);
        return true;
    };

    const pid_t host = pid_t(served.process.processId());
    ASSERT_EQ(::kill(host, SIGSTOP), 0);
    ASSERT_TRUE(stopped(host));
    std::uint16_t v = 7;
    EXPECT_FALSE(link.read(0x0330, 2, &v) && link.process()) << "no reply from a stopped host";
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(::kill(host, SIGCONT), 0);
    EXPECT_TRUE(back("the host went on"));

    ASSERT_TRUE(served.stop());
    EXPECT_FALSE(link.read(0x0330, 2, &v) && link.process()) << "the host is gone";
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(
        served.start(SIM_OFFSETS, served.process.processEnvironment(), QString::number(port)))
        << log;
    EXPECT_TRUE(back("the host restarted"));
}

// A host that stalls costs an exchange a few milliseconds, never the two
// seconds after which the link is lost; its reply, when it comes late, answers
// its own request and never the next one's; and a reply away past that limit
// loses the link once, found again once the host goes on.
TEST_F(ServeProcess, AStalledHostCostsAPassLittleAndItsLateReplyAnswersNothing)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    // The lines outlive the link, which may still say one as it closes.
    std::vector<std::string> lines;
    NetworkLink link("127.0.0.1", port);
    ASSERT_TRUE(openLogged(link, lines));
    const Bytes space = spaceBytes();
    const auto word = [&](std::uint32_t offset) { return decodeLE<std::uint32_t>(&space[offset]); };
    ASSERT_NE(word(0x0100), word(0x0104));
    const pid_t host = pid_t(served.process.processId());
    // What a pass of the link costs, the longest of them; well under the two
    // seconds a reply may stay away, however loaded the machine.
    Clock::duration longest{};
    const auto pass = [&](std::uint32_t offset, std::uint32_t& into) {
        const auto start = Clock::now();
        const bool ok = link.read(offset, 4, &into) && link.process();
        longest = std::max(longest, Clock::now() - start);
        return ok;
    };
    const auto passesUntilBack = [&](std::uint32_t offset, std::uint32_t& into) {
        const auto start = Clock::now();
        while (!pass(offset, into) && Clock::now() - start < 20s)
            std::this_thread::sleep_for(50ms);
        return Clock::now() - start < 20s;
    };

    // Stalled for less than the limit: the late reply answers its own read.
    ASSERT_EQ(::kill(host, SIGSTOP), 0);
    ASSERT_TRUE(stopped(host));
    std::uint32_t first = 7;
    EXPECT_FALSE(pass(0x0100, first));
    EXPECT_EQ(first, 7u);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(host, SIGCONT), 0);
    std::uint32_t second = 7;
    ASSERT_TRUE(passesUntilBack(0x0104, second)) << log;
    EXPECT_EQ(second, word(0x0104)) << "the late reply was taken for a later request";
    EXPECT_EQ(first, 7u);
    EXPECT_TRUE(lines.empty()) << lines.front();

    // Stalled for 3 s, past the limit, with passes every 50 ms.
    ASSERT_EQ(::kill(host, SIGSTOP), 0);
    ASSERT_TRUE(stopped(host));
    const auto stall = Clock::now();
    while (Clock::now() - stall < 3s) {
        std::uint32_t v = 0;
        pass(0x0100, v);
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(::kill(host, SIGCONT), 0);
    std::uint32_t third = 7;
    ASSERT_TRUE(passesUntilBack(0x0100, third)) << log;
    EXPECT_EQ(third, word(0x0100));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
    std::printf("longest pass with the host stalled: %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 1000) << "a pass waited out the host";
    EXPECT_EQ(lines, lostToAStallAndBack());
}

// A program's link says its host stalled two seconds after the last exchange
// that went through, and back as soon as it answers, without waiting for the
// program's next exchange: here the program makes none at all meanwhile, as
// one that exchanges once a second may not within the stall.
TEST_F(ServeProcess, AWatchedLinkSaysAStalledHostWithoutAnExchangeOfItsOwn)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    // Made before the link, so they outlive its watcher thread.
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, std::string>> said;
    NetworkLink link("127.0.0.1", port);
    link.setLog([&](const std::string& line) {
        const std::lock_guard lock(mutex);
        said.emplace_back(Clock::now(), line);
    });
    patient(link);
    ASSERT_TRUE(link.open());
    link.watchBetweenExchanges();
    std::uint32_t v = 0;
    const auto asked = Clock::now();
    ASSERT_TRUE(link.read(0x0100, 4, &v) && link.process());
    ASSERT_TRUE(link.drain(10s)) << "the last exchange before the stop went through";
    // When the link said a line with `text`, waiting 20 s at most.
    const auto when = [&](const std::string& text) -> std::optional<Clock::time_point> {
        for (const auto until = Clock::now() + 20s; Clock::now() < until;
             std::this_thread::sleep_for(5ms)) {
            const std::lock_guard lock(mutex);
            for (const auto& [at, line] : said)
                if (line.find(text) != std::string::npos) return at;
        }
        return std::nullopt;
    };
    const auto ms = [](Clock::duration d) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };

    const pid_t host = pid_t(served.process.processId());
    const auto stall = Clock::now();
    ASSERT_EQ(::kill(host, SIGSTOP), 0);
    ASSERT_TRUE(stopped(host));
    const auto lost = when(" lost: no reply");
    ASSERT_TRUE(lost) << "a stalled host not said without an exchange";
    std::printf("said lost %lld ms after the host stopped\n", ms(*lost - stall));
    EXPECT_GE(ms(*lost - asked), 2000) << "said before two seconds without an exchange through";
    const auto goesOn = Clock::now();
    ASSERT_EQ(::kill(host, SIGCONT), 0);
    const auto back = when(" back");
    ASSERT_TRUE(back) << "a host that answers again not said back without an exchange";
    std::printf("said back %lld ms after the host went on\n", ms(*back - goesOn));
    const std::lock_guard lock(mutex);
    std::vector<std::string> lines;
    for (const auto& [at, line] : said)
        lines.push_back(line);
    EXPECT_EQ(lines, lostToAStallAndBack());
}

// Watching costs a program that exchanges often no request of its own, and an
// idle one a request only when nothing went through for kAskAfter: not one
// every few passes.
TEST_F(ServeProcess, AWatchedLinkAsksTheHostOnlyWhenNothingWentThroughForLong)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    NetworkLink link("127.0.0.1", port);
    link.setLog([](const std::string&) {});
    patient(link);
    ASSERT_TRUE(link.open());
    link.watchBetweenExchanges();
    std::uint32_t v = 0;

    // A pass every 50 ms: the passes' own requests are all the host gets,
    // unless a loaded machine held a pass up for long.
    auto start = Clock::now();
    auto before = link.counts().requests;
    Clock::duration longestGap{};
    int passes = 0;
    for (auto last = Clock::now(); Clock::now() - start < 3s; ++passes) {
        ASSERT_TRUE(link.read(0x0100, 4, &v) && link.process());
        longestGap = std::max(longestGap, Clock::now() - last);
        last = Clock::now();
        std::this_thread::sleep_for(50ms);
    }
    if (longestGap < NetworkLink::kAskAfter / 3) {
        EXPECT_EQ(link.counts().requests - before, std::uint64_t(passes));
    }

    // No pass at all: each question comes kAskAfter after the last answer.
    // Watched for 5 s, and on until the first question (20 s at most).
    start = Clock::now();
    before = link.counts().requests;
    std::uint64_t asked = 0;
    for (;;) {
        std::this_thread::sleep_for(50ms);
        asked = link.counts().requests - before;
        const auto watched = Clock::now() - start;
        if ((watched >= 5s && asked >= 1) || watched >= 20s) break;
    }
    const auto watched = Clock::now() - start;
    const auto most = watched / NetworkLink::kAskAfter + 1;
    std::printf("an idle link asked the host %llu times in %lld ms\n",
                static_cast<unsigned long long>(asked),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(watched).count()));
    EXPECT_LE(asked, std::uint64_t(most));
    EXPECT_GE(asked, 1u) << "an idle host was never asked";
}

// Connections to the host on `port` that nobody uses; those beyond what its
// listen backlog holds while it is stopped stay unconnected.
class UnusedConnections
{
public:
    UnusedConnections(std::uint16_t port, int count)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fds_.push_back(fd);
        }
    }
    ~UnusedConnections()
    {
        for (int fd : fds_)
            ::close(fd);
    }
    UnusedConnections(const UnusedConnections&) = delete;
    UnusedConnections& operator=(const UnusedConnections&) = delete;

    // How many are still connecting after `wait`.
    int unconnectedAfter(std::chrono::milliseconds wait) const
    {
        std::this_thread::sleep_for(wait);
        int n = 0;
        for (int fd : fds_) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 0) == 0) ++n;
        }
        return n;
    }

private:
    std::vector<int> fds_;
};

// A host stalled long enough for its listen backlog to fill (scenery loading,
// with every program of the suite connecting again and again) costs no pass
// a connect's wait: a connect the host cannot take yet is left to go on
// while the passes do, then given up and tried again.
TEST_F(ServeProcess, AHostStalledPastItsBacklogCostsNoPassAConnect)
{
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    // The lines outlive the link, which may still say one as it closes.
    std::vector<std::string> lines;
    NetworkLink link("127.0.0.1", port);
    ASSERT_TRUE(openLogged(link, lines));
    const pid_t host = pid_t(served.process.processId());
    ASSERT_EQ(::kill(host, SIGSTOP), 0);
    ASSERT_TRUE(stopped(host));
    // Far more than the backlog holds.
    const int count = SpaceHost::kBacklog + 40;
    UnusedConnections filler(port, count);
    ASSERT_GT(filler.unconnectedAfter(100ms), 0) << "the host's backlog is not full";

    // Passes every 50 ms for 6 s: the link lost after 2 s, then connecting
    // again each second. A connect that waited costs its pass the whole
    // connect timeout (250 ms), every time; a loaded machine delays a pass
    // that long seldom.
    int waited = 0;
    Clock::duration longest{};
    const auto stall = Clock::now();
    while (Clock::now() - stall < 6s) {
        std::uint32_t v = 0;
        const auto start = Clock::now();
        (void)(link.read(0x0100, 4, &v) && link.process());
        const auto took = Clock::now() - start;
        longest = std::max(longest, took);
        if (took >= 240ms) ++waited;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(::kill(host, SIGCONT), 0);
    std::printf("longest pass with the host stalled past its backlog: %lld ms, %d passes of "
                "240 ms or more\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()),
                waited);
    EXPECT_LE(waited, 1) << "passes waited on a connect";

    // The host goes on: the link comes back, said once, with the host's values.
    std::uint32_t v = 7;
    const auto back = Clock::now();
    while (!(link.read(0x0100, 4, &v) && link.process()) && Clock::now() - back < 20s)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(v, decodeLE<std::uint32_t>(&spaceBytes()[0x0100])) << log;
    std::printf(
        "back %lld ms after the host went on\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - back).count()));
    EXPECT_EQ(lines, lostToAStallAndBack());
}

// The host beside a busy bridge, which leaves the space's lock free 4 ms of
// every 49, takes the lock in those moments: a client's passes go through on
// values at most a few of the bridge's cycles old, and nothing is said lost.
TEST_F(ServeProcess, ABusyBridgeBesideTheHostCostsItsClientsNoPass)
{
    using namespace std::chrono_literals;
    // The lines outlive the link, which may still say one as it closes.
    std::vector<std::string> lines;
    NetworkLink link("127.0.0.1", port);
    ASSERT_TRUE(openLogged(link, lines));
    constexpr std::uint32_t kHoldAt = 0x0200, kPassAt = 0x0204, kPasses = 100;
    testsupport::LockHolder bridge(file, kHoldAt);
    const auto stale = testsupport::passesBeside(link, bridge, kHoldAt, kPassAt, kPasses);
    bridge.stop();
    patient(link);
    std::uint32_t written = 0;
    EXPECT_TRUE(link.read(kPassAt, 4, &written) && link.process());

    EXPECT_LE(stale.failed(), int(kPasses / 10));
    EXPECT_LE(stale.median(), 2u);
    EXPECT_LE(stale.longest(), 6u) << "the lock was missed for more than 300 ms";
    EXPECT_EQ(written, kPasses);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(log.find("lost"), std::string::npos) << log;
}

// A command that reaches the host while another process keeps the space's
// lock throughout cannot be applied: it fails with status 1 and the cause,
// as the same command on the file does after its wait, and nothing of it
// lands once the lock is let go.
TEST_F(ServeProcess, ACommandTheHostCouldNotApplyFailsWithItsCause)
{
    const std::string scenario = dir.path().toStdString() + "/scenario.txt";
    std::ofstream(scenario) << "0x3014 u32 7\n";
    const Bytes before = spaceBytes();
    const int bridge = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(bridge, 0);
    ASSERT_EQ(::flock(bridge, LOCK_EX), 0);
    const std::string remote = "tcp:127.0.0.1:" + std::to_string(port);
    const struct
    {
        std::string space;
        QStringList args;
    } cases[] = {
        {remote, {"set", "0x3010", "u32", "6"}},
        {remote, {"load", QString::fromStdString(scenario)}},
        {file.string(), {"set", "0x3010", "u32", "6"}},
        {file.string(), {"load", QString::fromStdString(scenario)}},
    };
    for (const auto& c : cases) {
        const auto run = testsupport::runSimOffsets(SIM_OFFSETS, c.space, c.args);
        const std::string what = c.space + " " + c.args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 1) << what << ": " << run.errors;
        if (c.space == remote) {
            EXPECT_NE(run.errors.find("locked"), std::string::npos) << what << ": " << run.errors;
            EXPECT_EQ(run.errors.find("back"), std::string::npos) << what << ": " << run.errors;
        }
    }
    ::flock(bridge, LOCK_UN);
    ::close(bridge);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(spaceBytes(), before) << "a refused write landed later";

    // Beside a bridge that frees the lock only for moments, and a program
    // whose reads keep the host's copy fresh, the command is asked again
    // until the host applies it in the space: done means it is there.
    testsupport::LockHolder busy(file);
    NetworkLink reader("127.0.0.1", port);
    reader.setLog([](const std::string&) {});
    ASSERT_TRUE(reader.open());
    std::jthread reading([&reader](std::stop_token stop) {
        std::uint8_t b = 0;
        while (!stop.stop_requested()) {
            reader.read(0x3000, 1, &b) && reader.process();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    auto run = testsupport::runSimOffsets(SIM_OFFSETS, remote, {"set", "0x3010", "u32", "6"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(decodeLE<std::uint32_t>(&spaceBytes()[0x3010]), 6u) << "said done before it landed";

    // A hold that outlasts the command: the host's copy is fresh when it
    // begins, yet the command fails with the cause and never lands.
    busy.holdNext(std::chrono::seconds(4));
    run = testsupport::runSimOffsets(SIM_OFFSETS, remote, {"set", "0x3010", "u32", "9"});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("locked"), std::string::npos) << run.errors;
    busy.stop();
    reading.request_stop();
    reading.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(decodeLE<std::uint32_t>(&spaceBytes()[0x3010]), 6u) << "a refused write landed later";
}

// Ctrl-C and a hang-up of its terminal end the host as SIGTERM does.
TEST_F(ServeProcess, CtrlCAndAHangUpEndTheHostCleanly)
{
    for (int sig : {SIGINT, SIGHUP}) {
        EXPECT_TRUE(served.stop(sig)) << sig << ": " << log;
        ASSERT_TRUE(served.start(SIM_OFFSETS, served.process.processEnvironment())) << log;
    }
}

} // namespace
