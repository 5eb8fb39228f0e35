// The client end of the simulator link over the network (NetworkLink): a real
// link on loopback whose host answers each request with bytes from the input.
// An exchange succeeds only on a reply of the right type and length, and then
// each read gets its own bytes of the reply in request order; once a reply
// was wrong the connection is lost, and every later exchange fails (the link
// connects again, but no one answers it here). A late reply, sent only once
// its exchange has given up waiting, fails that exchange and is never taken
// for the next one's.
//
// The input is a list of steps: the number of operations (at most 3, and 4
// for a late reply), each as its kind, offset (u16) and size (u8), then the
// reply's length (u16) and bytes. The first step answers the link's opening.

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/values.h"
#include "platform/simlink/wire_format.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace wire = simlink::wire;

struct Op
{
    bool read;
    std::uint16_t offset;
    std::uint8_t size;
};

struct Step
{
    std::vector<Op> ops;
    std::vector<std::uint8_t> reply;
    // Sent only once the link's exchange has given up waiting for it.
    bool late = false;
};

// The host's late replies, each let go by the link's side once its exchange
// has returned.
class Release
{
public:
    void upTo(std::size_t step)
    {
        std::lock_guard lock(mutex_);
        released_ = std::max(released_, step);
        changed_.notify_all();
    }
    void wait(std::size_t step)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return released_ >= step; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t released_ = 0;
};

std::uint16_t u16(fuzz::Input& in)
{
    const std::uint8_t lo = in.byte();
    return std::uint16_t(lo | in.byte() << 8);
}

std::vector<Step> stepsOf(fuzz::Input in)
{
    std::vector<Step> steps;
    while (!in.empty() && steps.size() < 8) {
        Step s;
        const std::uint8_t kind = steps.empty() ? 0 : in.byte();
        const int ops = kind % 4;
        s.late = kind & 4;
        for (int i = 0; i < ops; ++i) {
            const bool read = in.byte() & 1;
            const std::uint16_t offset = u16(in);
            const std::uint8_t n = in.byte();
            // Inside the space: an operation outside it fails the exchange
            // before anything is sent, which the batch's own tests cover.
            s.ops.push_back({read, std::uint16_t(std::min<int>(offset, 0x10000 - n)), n});
        }
        const std::string_view reply = in.take(u16(in));
        s.reply.assign(reply.begin(), reply.end());
        steps.push_back(std::move(s));
    }
    return steps;
}

// Whether `reply` begins with an answer to a request reading `expected`
// bytes: a header of the right type and length, and that many bytes.
bool answers(const std::vector<std::uint8_t>& reply, std::uint32_t expected, wire::Type& type)
{
    if (reply.size() < wire::kHeaderSize) return false;
    wire::Header h{};
    std::string error;
    if (!wire::parseHeader(reply.data(), h, error)) return false;
    type = h.type;
    if (h.type == wire::kReplyNoSpace) return h.length == 0;
    return h.type == wire::kReplyDone && h.length == expected &&
           reply.size() >= wire::kHeaderSize + expected;
}

// Whether it is that answer and nothing more, so the stream stays lined up.
bool exact(const std::vector<std::uint8_t>& reply, std::uint32_t expected)
{
    wire::Type type{};
    return answers(reply, expected, type) &&
           reply.size() == wire::kHeaderSize + (type == wire::kReplyDone ? expected : 0);
}

// Whether the link takes it as done.
bool done(const std::vector<std::uint8_t>& reply, std::uint32_t expected)
{
    wire::Type type{};
    return answers(reply, expected, type) && type == wire::kReplyDone;
}

bool receiveAll(int fd, std::uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, bytes, size, 0);
        if (n <= 0) return false;
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

// The host: answers each request with its step's reply, a late one once it
// is released. After a reply that does not line the stream up it sends the
// rest of the input and closes, so the link never waits for its deadline.
void answer(int listenFd, const std::vector<Step>& steps, Release& release)
{
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const int on = 1; // each reply at once, as the real host sends it
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::uint8_t head[wire::kHeaderSize];
        wire::Header h{};
        std::string error;
        if (!receiveAll(fd, head, sizeof head) || !wire::parseHeader(head, h, error)) break;
        std::vector<std::uint8_t> body(h.length);
        if (!receiveAll(fd, body.data(), body.size())) break;
        std::vector<wire::Op> ops;
        std::uint32_t replyBytes = 0;
        FUZZ_CHECK(h.type == wire::kExchange && wire::parseRequest(body, ops, replyBytes, error));
        if (steps[i].late) release.wait(i);
        const bool lined = exact(steps[i].reply, replyBytes);
        for (std::size_t j = i; j < steps.size() && (j == i || !lined); ++j)
            if (!steps[j].reply.empty())
                ::send(fd, steps[j].reply.data(), steps[j].reply.size(), MSG_NOSIGNAL);
        if (!lined) break;
    }
    ::shutdown(fd, SHUT_WR);
    // Until the link lets go, so that nothing it sent is refused.
    std::uint8_t rest[4096];
    while (::recv(fd, rest, sizeof rest, 0) > 0) {
    }
    ::close(fd);
}

// Whether `bytes` have come to the link's end of its connection to `port`
// (5 s at most), so that its next exchange finds a late reply whole.
bool arrived(std::uint16_t port, std::size_t bytes)
{
    int link = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in a{};
        socklen_t len = sizeof a;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 &&
            a.sin_family == AF_INET && ntohs(a.sin_port) == port)
            link = fd;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int n = 0; link >= 0 && std::chrono::steady_clock::now() < until;) {
        if (::ioctl(link, FIONREAD, &n) != 0) return false;
        if (std::size_t(n) >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
}

int listening(std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    FUZZ_CHECK(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
               ::listen(fd, 4) == 0 &&
               ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0);
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<Step> steps = stepsOf(fuzz::Input(data, size));
    if (steps.empty()) return 0;
    // A listener of its own: the connections a lost link opens again end
    // with it, never to be taken for the next input's link.
    std::uint16_t port = 0;
    const int listenFd = listening(port);

    Release release;
    std::thread host([&] { answer(listenFd, steps, release); });
    simlink::NetworkLink link("127.0.0.1", port);
    // A reply on time is never missed for a busy machine; a late one is not
    // waited for at all.
    const auto onTime = std::chrono::seconds(5);
    // Checked while every reply so far was exact: after one with bytes to
    // spare, what the link reads next is no longer a step's own reply.
    const auto& hello = steps[0].reply;
    const bool opened = link.open();
    // A reply too short to decide lets the host's later bytes answer instead.
    if (hello.size() >= wire::kHeaderSize) FUZZ_CHECK(opened == done(hello, 0));
    bool trusted = exact(hello, 0), lost = false;
    for (std::size_t i = 1; i < steps.size() && link.isOpen(); ++i) {
        const Step& s = steps[i];
        std::vector<std::vector<std::uint8_t>> reads;
        std::uint32_t expected = 0;
        for (const Op& op : s.ops) {
            if (op.read) {
                reads.emplace_back(op.size, 0xEE);
                FUZZ_CHECK(link.read(op.offset, op.size, reads.back().data()));
                expected += op.size;
            } else {
                const std::vector<std::uint8_t> bytes(op.size, 0x5A);
                FUZZ_CHECK(link.write(op.offset, op.size, bytes.data()));
            }
        }
        link.setReplyWait(s.late ? std::chrono::milliseconds(0) : onTime);
        const bool ok = link.process();
        release.upTo(i);
        if (lost) FUZZ_CHECK(!ok);
        if (s.late) {
            // Not waited for, so none of it is taken; the next exchange reads
            // it first, once it has come, and lines the stream up again.
            if (trusted && !lost) FUZZ_CHECK(!ok);
            if (!ok)
                for (const auto& r : reads)
                    FUZZ_CHECK(std::all_of(r.begin(), r.end(), [](auto b) { return b == 0xEE; }));
            trusted = trusted && !lost && exact(s.reply, expected) && arrived(port, s.reply.size());
            continue;
        }
        if (lost || !trusted || s.reply.size() < wire::kHeaderSize + expected) {
            trusted = false;
            continue;
        }
        FUZZ_CHECK(ok == done(s.reply, expected));
        if (ok) {
            // The reply's bytes, each read's in its order.
            std::size_t at = wire::kHeaderSize;
            for (std::size_t r = 0, o = 0; o < s.ops.size(); ++o) {
                const Op& op = s.ops[o];
                if (!op.read) continue;
                // An empty read has no bytes, and its buffer no address.
                const auto from = s.reply.begin() + std::ptrdiff_t(at);
                FUZZ_CHECK(std::equal(reads[r].begin(), reads[r].end(), from, from + op.size));
                ++r;
                at += op.size;
            }
        }
        // A wrong reply loses the connection; the host's "no space" keeps it.
        wire::Type type{};
        lost = !ok && !(answers(s.reply, expected, type) && type == wire::kReplyNoSpace);
        trusted = exact(s.reply, expected);
    }
    release.upTo(steps.size());
    link.close();
    host.join();
    ::close(listenFd);
    return 0;
}
