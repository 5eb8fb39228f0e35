// The client end of the simulator link over the network (NetworkLink): a real
// link on loopback whose host applies each request to a space of its own and
// answers it as the input says: at once, late, "no space", or with a reply of
// the wrong length (then it closes). Whatever the host does, the link opens
// only on an answer, a read that goes through holds the space as the link's
// own writes left it (no one else writes: a wrong reply or a late one never
// lands in the wrong place), and an exchange that fails fills no read.
//
// The input: a byte that fills the host's space, then up to 8 steps, each its
// number of operations (at most 3; 4 set: the exchange does not wait for the
// network) and each operation as its kind, offset (u16) and size (u8). The
// rest is how the host answers its requests in turn, one byte each (0 at
// once, 1 late, 2 "no space", 3 wrong): writes refused are kept by the link
// and sent again, and show in its reads meanwhile.

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/simlink/batch.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/space_view.h"
#include "platform/simlink/values.h"
#include "platform/simlink/wire_format.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace wire = simlink::wire;
using simlink::kSpaceSize;

struct Op
{
    bool read;
    std::uint16_t offset;
    std::uint8_t size;
};

struct Step
{
    std::vector<Op> ops;
    bool waits = true;
};

std::uint16_t u16(fuzz::Input& in)
{
    const std::uint8_t lo = in.byte();
    return std::uint16_t(lo | in.byte() << 8);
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

// The host: one connection, its requests applied to `space` in order and
// answered as `modes` say. After a wrong reply it closes.
void answer(int listenFd, std::vector<std::uint8_t> space, std::string_view modes,
            const std::atomic<bool>& done)
{
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    simlink::SpaceView view; // what the link said its program read
    bool refused = false;    // writes refused, and no request since said it heard
    const int on = 1;        // each reply at once, as the real host sends it
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    for (std::size_t i = 0;; ++i) {
        std::uint8_t head[wire::kHeaderSize];
        wire::Header h{};
        std::string error;
        if (!receiveAll(fd, head, sizeof head)) break;
        FUZZ_CHECK(wire::parseHeader(head, h, error) && h.type == wire::kExchange);
        std::vector<std::uint8_t> body(h.length);
        if (!receiveAll(fd, body.data(), body.size())) break;
        std::vector<wire::Op> ops;
        std::uint32_t replyBytes = 0;
        FUZZ_CHECK(wire::parseRequest(body, ops, replyBytes, error));
        const auto has = [&](auto pick) { return std::any_of(ops.begin(), ops.end(), pick); };
        const bool writes = has([](const auto& op) {
            return op.code == wire::kWrite || op.code == wire::kWriteBits || op.code == wire::kSeen;
        });
        // As the real host: after writes refused, those sent before the link
        // heard of it are refused too.
        const bool late =
            writes && refused && !has([](const auto& op) { return op.code == wire::kAnswered; });
        const int mode = i < modes.size() ? modes[i] % 4 : 0;
        std::vector<std::uint8_t> reply;
        if (mode == 3) {
            // Of the right type, one byte too long.
            wire::putHeader(reply, wire::kReplyDone, replyBytes + 1);
            reply.resize(reply.size() + replyBytes + 1);
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            break;
        }
        if (mode == 2 || late) {
            wire::putHeader(reply, wire::kReplyNoSpace, 0);
            refused = refused || writes;
        } else {
            refused = refused && !writes;
            wire::putHeader(reply, wire::kReplyDone, replyBytes);
            std::vector<std::uint8_t> landed;
            for (const auto& op : ops) {
                if (op.code == wire::kSeen) {
                    view.saw(op.offset, op.size, op.data);
                } else if (op.code == wire::kWrite || op.code == wire::kWriteBits) {
                    bool over = true;
                    view.lay(op.code == wire::kWriteBits ? simlink::Batch::Kind::Bits
                                                         : simlink::Batch::Kind::Seen,
                             op.offset, op.size, op.data, op.data + op.size, space.data(), &over);
                    landed.push_back(over ? 1 : 0);
                } else if (op.code == wire::kRead) {
                    reply.insert(reply.end(), space.begin() + op.offset,
                                 space.begin() + op.offset + op.size);
                }
            }
            reply.insert(reply.end(), landed.begin(), landed.end());
        }
        if (mode == 1) std::this_thread::sleep_for(std::chrono::milliseconds(15));
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    ::shutdown(fd, SHUT_WR);
    // Until the link lets go, so that nothing it sent is refused.
    std::uint8_t rest[4096];
    while (!done && ::recv(fd, rest, sizeof rest, 0) > 0) {
    }
    ::close(fd);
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
    fuzz::Input in(data, size);
    const std::uint8_t fill = in.byte();
    std::vector<std::uint8_t> space(kSpaceSize);
    for (std::size_t i = 0; i < space.size(); ++i)
        space[i] = std::uint8_t(i * fill + 1);
    std::vector<Step> steps;
    while (!in.empty() && steps.size() < 8) {
        Step s;
        const std::uint8_t kind = in.byte();
        s.waits = !(kind & 4);
        for (int i = 0; i < kind % 4; ++i) {
            const bool read = in.byte() & 1;
            const std::uint16_t offset = u16(in);
            const std::uint8_t n = in.byte();
            // Inside the space: an operation outside it fails the exchange
            // before anything is sent, which the batch's own tests cover.
            s.ops.push_back({read, std::uint16_t(std::min<int>(offset, 0x10000 - n)), n});
        }
        steps.push_back(std::move(s));
    }
    const std::string_view modes = in.rest();

    // A listener of its own: the connections a lost link opens again end
    // with it, never to be taken for the next input's link.
    std::uint16_t port = 0;
    const int listenFd = listening(port);
    std::atomic<bool> done{false};
    std::thread host([&] { answer(listenFd, space, modes, done); });
    simlink::NetworkLink link("127.0.0.1", port);
    link.setLog([](const std::string&) {});
    const bool opened = link.open();
    // The greeting is the first request: answered at once or late, it opens.
    const int greeting = modes.empty() ? 0 : modes[0] % 4;
    FUZZ_CHECK(opened == (greeting < 2));
    // What the link must read: the host's space as its own writes left it.
    std::vector<std::uint8_t> expected = space;
    for (const Step& s : steps) {
        if (!opened) break;
        std::vector<std::vector<std::uint8_t>> reads;
        std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> writes;
        for (const Op& op : s.ops) {
            if (op.read) {
                reads.emplace_back(op.size, 0xEE);
                FUZZ_CHECK(link.read(op.offset, op.size, reads.back().data()));
            } else {
                writes.emplace_back(op.offset, std::vector<std::uint8_t>(op.size, 0x5A));
                FUZZ_CHECK(link.write(op.offset, op.size, writes.back().second.data()));
            }
        }
        link.setReplyWait(s.waits ? std::chrono::milliseconds(5000) : std::chrono::milliseconds(0));
        const bool ok = link.process();
        // In queue order: a read sees the writes queued before it.
        std::size_t r = 0, w = 0;
        for (const Op& op : s.ops) {
            if (!op.read) {
                if (ok)
                    std::copy(writes[w].second.begin(), writes[w].second.end(),
                              expected.begin() + op.offset);
                ++w;
                continue;
            }
            const auto& got = reads[r++];
            if (ok)
                FUZZ_CHECK(std::equal(got.begin(), got.end(), expected.begin() + op.offset));
            else
                FUZZ_CHECK(std::all_of(got.begin(), got.end(), [](auto b) { return b == 0xEE; }));
        }
    }
    done = true;
    link.close();
    host.join();
    ::close(listenFd);
    return 0;
}
