#pragma once
// A client on loopback that speaks bytes, not the protocol: it sends what no
// link would, or never says a word.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

class RawClient
{
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit RawClient(std::uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool send(const Bytes& bytes)
    {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Without blocking: false once the socket's buffers are full.
    bool sendNow(const Bytes& bytes)
    {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0;
    }
    void shutdownSending() { ::shutdown(fd_, SHUT_WR); }
    // True once the host has closed the connection within `wait`. What the
    // host sends before it closes is read and dropped, so that a reply never
    // stands for the close.
    bool closedByHost(std::chrono::milliseconds wait = std::chrono::seconds(20))
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + wait;
        std::uint8_t sink[4096];
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
                return false;
            if (::recv(fd_, sink, sizeof sink, 0) <= 0) return true;
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

} // namespace testsupport
