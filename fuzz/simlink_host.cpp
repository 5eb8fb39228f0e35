// The host end of the simulator link over the network (`sim-offsets serve`):
// any bytes sent to a real host on loopback, as one connection's stream. What
// comes back is whole replies only, never more replies than requests sent,
// and the connection ends once the stream does. The host then still serves
// an exchange of a real network link.

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/scratch.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/space_host.h"
#include "platform/simlink/values.h"
#include "platform/simlink/wire_format.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One host for the whole run, on its own thread, over a space in the scratch
// folder.
struct Host
{
    Host()
    {
        std::string error;
        FUZZ_CHECK(simlink::SharedSpace::create(space, error));
        FUZZ_CHECK(host.listen("127.0.0.1", 0, error));
        thread = std::thread([this] { host.run(); });
    }
    std::filesystem::path space = fuzz::scratchFolder() / "space";
    simlink::SpaceHost host{space, [](const std::string&) {}};
    std::thread thread;
};

Host& theHost()
{
    static Host* host = new Host; // left running: the process ends with it
    return *host;
}

int connectTo(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FUZZ_CHECK(fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0);
    return fd;
}

// Sends `stream` while taking in what comes back, then reads until the host
// closes. A host that neither reads nor closes within the deadline is a
// finding.
std::vector<std::uint8_t> converse(int fd, std::string_view stream)
{
    std::vector<std::uint8_t> got;
    std::size_t sent = 0;
    bool shut = false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        FUZZ_CHECK(Clock::now() < deadline);
        if (sent == stream.size() && !shut) {
            ::shutdown(fd, SHUT_WR);
            shut = true;
        }
        pollfd p{fd, short(POLLIN | (shut ? 0 : POLLOUT)), 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        if (p.revents & POLLIN) {
            std::uint8_t buffer[65536];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
        } else if (p.revents & (POLLHUP | POLLERR)) {
            break;
        }
        if (!shut && (p.revents & POLLOUT)) {
            const ssize_t n =
                ::send(fd, stream.data() + sent, std::min<std::size_t>(stream.size() - sent, 65536),
                       MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                sent += std::size_t(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                sent = stream.size();
        }
    }
    return got;
}

// The number of exchange headers at the front of the stream that a host could
// answer: each read in whole, one after the other.
std::size_t requestsIn(std::string_view stream)
{
    std::size_t n = 0;
    while (stream.size() >= simlink::wire::kHeaderSize) {
        const auto length = simlink::decodeLE<std::uint32_t>(
            reinterpret_cast<const std::uint8_t*>(stream.data()) + 4);
        if (length > stream.size() - simlink::wire::kHeaderSize) break;
        ++n;
        stream.remove_prefix(simlink::wire::kHeaderSize + length);
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Host& host = theHost();
    const std::string_view stream = fuzz::Input(data, size).rest();
    const int fd = connectTo(host.host.port());
    const std::vector<std::uint8_t> got = converse(fd, stream);
    ::close(fd);

    // Whole replies, each as long as its header says, no more than requests.
    std::size_t at = 0, replies = 0;
    while (at < got.size()) {
        FUZZ_CHECK(got.size() - at >= simlink::wire::kHeaderSize);
        simlink::wire::Header header{};
        std::string error;
        FUZZ_CHECK(simlink::wire::parseHeader(&got[at], header, error));
        FUZZ_CHECK(header.type == simlink::wire::kReplyDone ||
                   (header.type == simlink::wire::kReplyNoSpace && header.length == 0));
        FUZZ_CHECK(got.size() - at - simlink::wire::kHeaderSize >= header.length);
        at += simlink::wire::kHeaderSize + header.length;
        ++replies;
    }
    FUZZ_CHECK(replies <= requestsIn(stream));

    // Still serving. The link's own waits are short (250 ms to connect, a
    // pass's wait for a reply): on a loaded machine a first try can miss
    // them, so tries go on for as long as a conversation may take, and the
    // exchange waits as long as a reply may.
    simlink::NetworkLink link("127.0.0.1", host.host.port());
    link.setReplyWait(simlink::NetworkLink::kNoReplyIsLost);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!link.open()) {
        FUZZ_CHECK(Clock::now() < deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::uint32_t word = 0;
    FUZZ_CHECK(link.write(0x100, 4, "\1\2\3\4") && link.read(0x100, 4, &word) && link.process());
    FUZZ_CHECK(word == 0x04030201);
    link.close();
    return 0;
}
