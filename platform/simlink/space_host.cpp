#include "platform/simlink/space_host.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simlink {

namespace {

constexpr std::size_t kReadChunk = 16384;

std::string peerName(const sockaddr_storage& a)
{
    char host[INET6_ADDRSTRLEN] = "?";
    unsigned port = 0;
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        ::inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
        port = ntohs(v4.sin_port);
        return std::string(host) + ":" + std::to_string(port);
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
    port = ntohs(v6.sin6_port);
    return "[" + std::string(host) + "]:" + std::to_string(port);
}

} // namespace

struct SpaceHost::Connection
{
    int fd;
    std::string peer;
    std::vector<std::uint8_t> in;  // at most one request
    std::vector<std::uint8_t> out; // at most one reply
    std::size_t sent = 0;
    std::chrono::steady_clock::time_point lastMoved; // a byte in or out
    // What the client's program read, as its seen operations said, with
    // its writes that landed: all the host keeps for it, gone with it.
    std::shared_ptr<SpaceView> view = std::make_shared<SpaceView>();
    // A request with writes was refused: the next ones wait for the client
    // to have heard of it (wire::kAnswered).
    bool refusedWrites = false;
    // Since when the request at the front of `in` is held back, and when it
    // was last tried.
    std::optional<std::chrono::steady_clock::time_point> heldSince;
    std::chrono::steady_clock::time_point triedAt;
};

SpaceHost::SpaceHost(std::filesystem::path space, Log log)
    : space_(std::move(space)), log_(std::move(log))
{
    space_.setLog(log_);
    space_.setOwesNothing(true);
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

SpaceHost::~SpaceHost()
{
    for (auto& c : connections_)
        ::close(c->fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

bool SpaceHost::listen(const std::string& address, std::uint16_t port, std::string& error)
{
    if (wake_[0] < 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (!space_.open()) {
        error = space_.openError();
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) {
        error = "bad address " + address + ": " + ::gai_strerror(rc);
        return false;
    }
    error = "cannot listen on " + address + ":" + std::to_string(port);
    for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
        int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // A queue long enough that a flood of short peers, which the host
        // takes up as fast as they come, never makes a newcomer's connect
        // wait a second for room in it.
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kBacklog) == 0) {
            listenFd_ = fd;
        } else {
            error += std::string(": ") + std::strerror(errno);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) return false;
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &len);
    port_ = bound.ss_family == AF_INET
                ? ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port)
                : ntohs(reinterpret_cast<const sockaddr_in6&>(bound).sin6_port);
    error.clear();
    return true;
}

void SpaceHost::stop()
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(wake_[1], &byte, 1);
}

void SpaceHost::run()
{
    std::vector<pollfd> fds;
    for (;;) {
        int wait = closeIdle();
        // Held requests are looked at every millisecond, as a link's thread
        // tries a busy holder's lock.
        if (std::any_of(connections_.begin(), connections_.end(),
                        [](const auto& c) { return c->heldSince.has_value(); }))
            wait = wait < 0 ? 1 : std::min(wait, 1);
        fds.clear();
        fds.push_back({wake_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        // A connection with a reply still to send is not read: one request
        // at a time, and its input stays bounded;
        // nor one whose request is held back, which is tried below.
        for (auto& c : connections_)
            fds.push_back({c->fd,
                           static_cast<short>(c->heldSince     ? 0
                                              : c->out.empty() ? POLLIN
                                                               : POLLOUT),
                           0});
        if (::poll(fds.data(), fds.size(), wait) < 0) {
            if (errno == EINTR) continue;
            log_(std::string("poll failed: ") + std::strerror(errno));
            break;
        }
        if (fds[0].revents) break;
        // fds[2 + i] belongs to connections_[i] until the sweep below.
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            Connection& c = *connections_[i];
            const short ev = fds[2 + i].revents;
            if (ev == 0) continue;
            const bool keep = c.out.empty() ? receive(c) : flush(c) && serve(c);
            if (!keep) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        tryHeld();
        std::erase_if(connections_, [](const auto& c) { return c->fd < 0; });
        if (fds[1].revents) acceptAll();
    }
    for (auto& c : connections_)
        ::close(c->fd);
    connections_.clear();
}

void SpaceHost::tryHeld()
{
    // A held request is applied again only once the host's thread has taken
    // the lock since it was last tried (the holder let go), once it has
    // waited kHoldBack, or once the holder no longer lets go (its copy is
    // stale): then it is refused unless the lock is free. Each try parses
    // and queues it whole, so it is not made every millisecond. Tried in the
    // order held, within kRetryShare of each free moment: the rest wait for
    // the next, so that the holder and the programs on the file find the
    // lock free too.
    held_.clear();
    for (auto& c : connections_)
        if (c->fd >= 0 && c->heldSince) held_.push_back(c.get());
    if (held_.empty()) return;
    std::sort(held_.begin(), held_.end(), [](const Connection* a, const Connection* b) {
        return *a->heldSince < *b->heldSince;
    });
    const auto taken = space_.takenInMoment();
    const auto start = Clock::now();
    for (Connection* c : held_) {
        const auto now = Clock::now();
        const bool due = now - *c->heldSince >= kHoldBack || !space_.holderBusy();
        const bool freed = taken && *taken > c->triedAt;
        if (!due && !freed) continue;
        if (!due && now - start >= kRetryShare) {
            c->triedAt = now; // the next free moment
            continue;
        }
        if (!serve(*c)) {
            ::close(c->fd);
            c->fd = -1;
        }
    }
}

int SpaceHost::closeIdle()
{
    const auto now = Clock::now();
    auto next = Clock::time_point::max();
    std::erase_if(connections_, [&](const auto& c) {
        const auto until = c->lastMoved + idleLimit_;
        if (until > now) {
            next = std::min(next, until);
            return false;
        }
        log_(c->peer + " closed: idle for " + std::to_string(idleLimit_.count()) + " ms");
        ::close(c->fd);
        return true;
    });
    if (next == Clock::time_point::max()) return -1;
    // Rounded up, so that the wake-up finds the connection due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, 60000));
}

void SpaceHost::acceptAll()
{
    for (;;) {
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&from), &len,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const std::string peer = peerName(from);
        if (connections_.size() >= kMaxConnections) {
            // The first of equals is the first accepted.
            const auto idlest = std::min_element(
                connections_.begin(), connections_.end(),
                [](const auto& a, const auto& b) { return a->lastMoved < b->lastMoved; });
            log_((*idlest)->peer + " closed: the longest idle of " +
                 std::to_string(kMaxConnections) + " connections, for " + peer);
            ::close((*idlest)->fd);
            connections_.erase(idlest);
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        log_(peer + " connected");
        connections_.push_back(
            std::make_unique<Connection>(Connection{fd,
                                                    peer,
                                                    {},
                                                    {},
                                                    0,
                                                    Clock::now(),
                                                    std::make_shared<SpaceView>(),
                                                    false,
                                                    std::nullopt,
                                                    {}}));
    }
}

bool SpaceHost::receive(Connection& c)
{
    // Never more than one whole request of the largest size.
    const std::size_t room = wire::kHeaderSize + wire::kMaxRequestBody - c.in.size();
    if (room == 0) return serve(c);
    const std::size_t at = c.in.size();
    c.in.resize(at + std::min(room, kReadChunk));
    const ssize_t n = ::recv(c.fd, c.in.data() + at, c.in.size() - at, 0);
    if (n <= 0) {
        c.in.resize(at);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        log_(c.peer + (c.in.empty() ? " disconnected" : " disconnected in a request"));
        return false;
    }
    c.in.resize(at + static_cast<std::size_t>(n));
    c.lastMoved = Clock::now();
    return serve(c);
}

bool SpaceHost::serve(Connection& c)
{
    // Requests sent ahead of their replies wait in `in` until each reply is out.
    while (c.out.empty() && c.in.size() >= wire::kHeaderSize) {
        wire::Header header{};
        std::string error;
        if (!wire::parseHeader(c.in.data(), header, error)) {
        } else if (header.type != wire::kExchange) {
            error = "unknown message type " + std::to_string(header.type);
        } else if (header.length > wire::kMaxRequestBody) {
            error = "request of " + std::to_string(header.length) + " bytes (at most " +
                    std::to_string(wire::kMaxRequestBody) + ")";
        } else if (c.in.size() < wire::kHeaderSize + header.length) {
            return true; // the rest is on its way
        } else {
            std::uint32_t replyBytes = 0;
            const std::span<const std::uint8_t> body(c.in.data() + wire::kHeaderSize,
                                                     header.length);
            if (wire::parseRequest(body, ops_, replyBytes, error)) {
                if (!apply(c, ops_, replyBytes)) return true;
                c.in.erase(c.in.begin(), c.in.begin() + wire::kHeaderSize + header.length);
                if (!flush(c)) return false;
                continue;
            }
        }
        log_(c.peer + " closed: " + error);
        return false;
    }
    return true;
}

bool SpaceHost::apply(Connection& c, const std::vector<wire::Op>& ops, std::uint32_t replyBytes)
{
    std::vector<std::uint8_t>& out = c.out;
    out.clear();
    wire::putHeader(out, wire::kReplyDone, replyBytes);
    out.resize(wire::kHeaderSize + replyBytes);
    const auto has = [&](auto pick) { return std::any_of(ops.begin(), ops.end(), pick); };
    const bool writes = has([](const wire::Op& op) {
        return op.code == wire::kWrite || op.code == wire::kWriteBits || op.code == wire::kSeen;
    });
    // Writes sent before the client heard that earlier ones were refused
    // would land ahead of those, which it sends again.
    const bool late = writes && c.refusedWrites &&
                      !has([](const wire::Op& op) { return op.code == wire::kAnswered; });
    // The space stays open through a refusal: it takes up by itself a space
    // made anew by its owner, and says its loss and return once each, however
    // many requests it refuses meanwhile.
    bool ok = space_.isOpen() && !late;
    if (ok) space_.judgeBy(c.view);
    std::size_t at = wire::kHeaderSize;
    for (const auto& op : ops) {
        if (!ok) break;
        if (op.code == wire::kInSpace) {
            space_.setInSpaceOnly(true);
        } else if (op.code == wire::kAnswered) {
        } else if (op.code == wire::kSeen) {
            ok = space_.peerRead(op.offset, op.size, op.data);
        } else if (op.code == wire::kWrite) {
            ok = space_.write(op.offset, op.size, op.data);
        } else if (op.code == wire::kWriteBits) {
            ok = space_.writeBits(op.offset, op.size, op.data, op.data + op.size);
        } else {
            ok = space_.read(op.offset, op.size, out.data() + at);
            at += op.size;
        }
    }
    ok = space_.process() && ok;
    space_.setInSpaceOnly(false);
    const auto now = Clock::now();
    if (!ok && space_.lockBusy() && now - c.heldSince.value_or(now) < kHoldBack) {
        if (!c.heldSince) c.heldSince = now;
        c.triedAt = now;
        out.clear();
        return false;
    }
    c.heldSince.reset();
    if (writes) c.refusedWrites = !ok;
    if (!ok) {
        out.clear();
        wire::putHeader(out, wire::kReplyNoSpace, 0);
        return true;
    }
    // Whether each write landed, so that its client's base holds only those.
    const auto& landed = space_.landed();
    std::copy_n(landed.begin(), std::min(landed.size(), out.size() - at), out.begin() + at);
    return true;
}

bool SpaceHost::flush(Connection& c)
{
    while (c.sent < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            c.lastMoved = Clock::now();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true; // the rest when the client reads
        } else {
            log_(c.peer + " disconnected before its reply");
            return false;
        }
    }
    c.out.clear();
    c.sent = 0;
    return true;
}

} // namespace simlink
