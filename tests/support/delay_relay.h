#pragma once
// A TCP relay on loopback that stands for a slow network between a program
// and the host it reaches: what a client sends passes at once, what the host
// answers is held `delay` before it is passed on, in order. The delay may be
// changed while connections run; bytes already held keep theirs. Runs on a
// thread of its own until destroyed.

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

class DelayRelay
{
public:
    using Clock = std::chrono::steady_clock;

    DelayRelay() = default;
    ~DelayRelay() { stop(); }
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    // Listens on loopback (`port` 0: any free one) and relays to the host at
    // 127.0.0.1:`hostPort`; false when it cannot listen.
    bool start(std::uint16_t hostPort, std::chrono::milliseconds delay, std::uint16_t port = 0)
    {
        hostPort_ = hostPort;
        setDelay(delay);
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listen_ < 0 || ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = loopback(port);
        socklen_t len = sizeof a;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return false;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
        return true;
    }
    void stop()
    {
        if (thread_.joinable()) {
            const char byte = 1;
            [[maybe_unused]] const auto n = ::write(wake_[1], &byte, 1);
            thread_.join();
        }
        for (int fd : {listen_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
        listen_ = wake_[0] = wake_[1] = -1;
    }
    void setDelay(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
    // While set, what a client sends is kept from the host: bytes on the way.
    void setHoldRequests(bool on) { holdRequests_ = on; }
    // Closes every connection, the bytes on the way in either direction
    // lost with them; returns once they are closed.
    void dropAll()
    {
        dropped_ = false;
        dropAll_ = true;
        const char byte = 0;
        [[maybe_unused]] const auto n = ::write(wake_[1], &byte, 1);
        while (!dropped_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::uint16_t port() const { return port_; }
    // Requests passed to the host so far, counted in bytes.
    std::uint64_t bytesToHost() const { return toHost_; }

private:
    struct Held
    {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };
    struct Pair
    {
        int client = -1, host = -1;
        std::vector<std::uint8_t> toHost; // not yet taken by the host
        std::deque<Held> toClient;        // held replies, oldest first
        std::size_t sentOfFront = 0;
        bool hostClosed = false;
        ~Pair()
        {
            if (client >= 0) ::close(client);
            if (host >= 0) ::close(host);
        }
    };

    static sockaddr_in loopback(std::uint16_t port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    void accept()
    {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            auto p = std::make_unique<Pair>();
            p->client = fd;
            p->host = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in a = loopback(hostPort_);
            if (p->host < 0 ||
                ::connect(p->host, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
                continue; // the client sees its connection closed
            ::fcntl(p->host, F_SETFL, O_NONBLOCK);
            const int on = 1;
            ::setsockopt(p->host, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ::setsockopt(p->client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            pairs_.push_back(std::move(p));
        }
    }

    // False when the pair is to be closed.
    bool move(Pair& p, short clientEvents, short hostEvents)
    {
        std::uint8_t buffer[16384];
        if (clientEvents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
            if (n > 0) p.toHost.insert(p.toHost.end(), buffer, buffer + n);
        }
        if (!p.hostClosed && (hostEvents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(p.host, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                p.hostClosed = true; // passed on once what it sent has been
            else if (n > 0)
                p.toClient.push_back({Clock::now() + std::chrono::milliseconds(delayMs_.load()),
                                      std::vector<std::uint8_t>(buffer, buffer + n)});
        }
        while (!p.toHost.empty() && !holdRequests_) {
            const ssize_t n = ::send(p.host, p.toHost.data(), p.toHost.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            toHost_ += static_cast<std::uint64_t>(n);
            p.toHost.erase(p.toHost.begin(), p.toHost.begin() + n);
        }
        const auto now = Clock::now();
        while (!p.toClient.empty() && p.toClient.front().due <= now) {
            Held& h = p.toClient.front();
            const ssize_t n = ::send(p.client, h.bytes.data() + p.sentOfFront,
                                     h.bytes.size() - p.sentOfFront, MSG_NOSIGNAL);
            if (n <= 0) break;
            p.sentOfFront += static_cast<std::size_t>(n);
            if (p.sentOfFront < h.bytes.size()) break;
            p.toClient.pop_front();
            p.sentOfFront = 0;
        }
        return !(p.hostClosed && p.toClient.empty());
    }

    void run()
    {
        std::vector<pollfd> fds;
        for (;;) {
            fds.clear();
            fds.push_back({wake_[0], POLLIN, 0});
            fds.push_back({listen_, POLLIN, 0});
            auto next = Clock::time_point::max();
            for (const auto& p : pairs_) {
                fds.push_back({p->client, POLLIN, 0});
                fds.push_back({p->host, short(p->hostClosed ? 0 : POLLIN), 0});
                if (!p->toClient.empty()) next = std::min(next, p->toClient.front().due);
            }
            int wait = 100;
            if (next != Clock::time_point::max())
                wait = int(std::clamp<long long>(
                    std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count(), 0,
                    100));
            if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) return;
            if (fds[0].revents) {
                char byte = 1;
                if (::read(wake_[0], &byte, 1) != 1 || byte != 0) return;
                if (dropAll_.exchange(false)) {
                    pairs_.clear();
                    dropped_ = true;
                }
                continue;
            }
            for (std::size_t i = 0; i < pairs_.size(); ++i)
                if (!move(*pairs_[i], fds[2 + 2 * i].revents, fds[3 + 2 * i].revents))
                    pairs_[i].reset();
            std::erase_if(pairs_, [](const auto& p) { return !p; });
            if (fds[1].revents) accept();
        }
    }

    std::uint16_t hostPort_ = 0;
    std::uint16_t port_ = 0;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<long long> delayMs_{0};
    std::atomic<std::uint64_t> toHost_{0};
    std::atomic<bool> holdRequests_{false}, dropAll_{false}, dropped_{false};
    std::vector<std::unique_ptr<Pair>> pairs_;
    std::thread thread_;
};

} // namespace testsupport
