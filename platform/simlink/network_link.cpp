#include "platform/simlink/network_link.h"

#include "platform/simlink/choose_link.h"
#include "platform/simlink/wire_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simlink {

namespace {

using Clock = std::chrono::steady_clock;

// Short, so that a retry of open() while the host's computer is off does not
// hold the caller's window thread for long.
constexpr auto kConnectTimeout = std::chrono::milliseconds(250);
// How often a lost connection is opened again.
constexpr auto kReopenInterval = std::chrono::milliseconds(1000);

// Waits for `events` on `fd` until `deadline`; false on a timeout or error.
// A deadline already past still looks once.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

enum class Transfer { Done, Closed, NotYet };

// Sends (or receives) bytes `at` to `size` of `bytes` by `deadline`; `at`
// tells how far it got.
Transfer transfer(int fd, bool sending, std::uint8_t* bytes, std::size_t size, std::size_t& at,
                  Clock::time_point deadline)
{
    while (at < size) {
        const ssize_t n = sending ? ::send(fd, bytes + at, size - at, MSG_NOSIGNAL)
                                  : ::recv(fd, bytes + at, size - at, 0);
        if (n > 0) {
            at += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, sending ? POLLOUT : POLLIN, deadline)) return Transfer::NotYet;
        } else {
            return Transfer::Closed;
        }
    }
    return Transfer::Done;
}

} // namespace

std::optional<HostPort> parseHostPort(std::string_view text, std::string_view defaultHost)
{
    HostPort out;
    std::string_view portText = text;
    const auto colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        else if (host.find(':') != std::string_view::npos)
            return std::nullopt; // an IPv6 address needs its brackets
        if (host.empty()) return std::nullopt;
        out.host = host;
    } else if (defaultHost.empty()) {
        return std::nullopt;
    } else {
        out.host = defaultHost;
    }
    unsigned port = 0;
    const auto [end, ec] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() ||
        port > 0xFFFF)
        return std::nullopt;
    out.port = static_cast<std::uint16_t>(port);
    return out;
}

NetworkLink::NetworkLink(std::string host, std::uint16_t port)
    : host_(std::move(host)), port_(port),
      watch_(std::string(kNetworkPrefix) +
             (host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_) + ":" +
             std::to_string(port))
{
}

NetworkLink::~NetworkLink()
{
    close();
}

bool NetworkLink::resolve()
{
    addresses_.clear();
    nextAddress_ = 0;
    if (port_ == 0) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0)
        return false;
    for (addrinfo* a = found; a; a = a->ai_next) {
        Address address{a->ai_family, a->ai_socktype, a->ai_protocol, {}, a->ai_addrlen};
        std::memcpy(&address.addr, a->ai_addr, a->ai_addrlen);
        addresses_.push_back(address);
    }
    ::freeaddrinfo(found);
    return !addresses_.empty();
}

bool NetworkLink::startConnect()
{
    while (fd_ < 0 && nextAddress_ < addresses_.size()) {
        const Address& a = addresses_[nextAddress_++];
        const int fd = ::socket(a.family, a.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.protocol);
        if (fd < 0) continue;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.len) != 0 &&
            errno != EINPROGRESS) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        connecting_ = true;
        connectGiveUp_ = Clock::now() + kConnectTimeout;
    }
    return fd_ >= 0;
}

NetworkLink::Connect NetworkLink::finishConnect(Clock::time_point deadline)
{
    if (!waitFor(fd_, POLLOUT, deadline)) {
        if (Clock::now() < connectGiveUp_) return Connect::InProgress;
        dropConnection();
        return Connect::Failed;
    }
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
        dropConnection();
        return Connect::Failed;
    }
    connecting_ = false;
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return Connect::Done;
}

bool NetworkLink::connectToHost()
{
    if (!resolve()) return false;
    while (startConnect())
        if (finishConnect(connectGiveUp_) == Connect::Done) return true;
    return false;
}

bool NetworkLink::open()
{
    batch_.reset();
    if (open_) return true;
    if (!connectToHost()) return false;
    // An empty exchange: the peer is a host of this protocol and answers.
    // Before the first pass, it may take as long as a reply may.
    open_ = true;
    if (exchange(kNoReplyIsLost)) {
        watch_.found();
        return true;
    }
    close();
    return false;
}

void NetworkLink::dropConnection()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connecting_ = false;
    inFlight_ = false;
}

void NetworkLink::lose(std::string_view reason)
{
    // The stream can no longer be trusted to line up with the requests.
    dropConnection();
    watch_.lost(reason);
}

bool NetworkLink::reconnect()
{
    if (fd_ >= 0 && !connecting_) return true;
    const auto now = Clock::now();
    if (fd_ < 0) {
        if (now < nextTry_) return false;
        nextTry_ = now + kReopenInterval;
        if (!resolve()) return false;
        startConnect();
    }
    // A connect is never waited for: one still going on fails this pass and
    // is looked at again by the next, until kConnectTimeout gives it up (a
    // stopped host whose backlog is full never takes it).
    for (;;) {
        if (fd_ < 0) return false;
        const Connect c = finishConnect(now);
        if (c == Connect::Done) break;
        if (c == Connect::InProgress) return false;
        startConnect();
    }
    // The empty exchange open() makes, its answer looked for at this and the
    // next exchanges: a host that accepts but does not answer (stopped) holds
    // up no pass.
    request_.clear();
    wire::putHeader(request_, wire::kExchange, 0);
    startRequest(0, now);
    return true;
}

void NetworkLink::close()
{
    batch_.reset();
    dropConnection();
    open_ = false;
}

bool NetworkLink::read(std::uint32_t offset, std::uint32_t size, void* dest)
{
    return batch_.addRead(isOpen(), offset, size, dest);
}

bool NetworkLink::write(std::uint32_t offset, std::uint32_t size, const void* src)
{
    return batch_.addWrite(isOpen(), offset, size, src);
}

bool NetworkLink::process()
{
    const bool ok = isOpen() && !batch_.chainFailed() && reconnect() && exchange(replyWait_);
    if (ok) watch_.found();
    batch_.reset();
    return ok;
}

void NetworkLink::startRequest(std::uint32_t replyBytes, Clock::time_point now)
{
    inFlight_ = true;
    sentAt_ = now;
    sent_ = 0;
    received_ = 0;
    replyBytes_ = replyBytes;
    reply_.resize(wire::kHeaderSize);
}

NetworkLink::Reply NetworkLink::settle(Clock::time_point deadline)
{
    Transfer t = transfer(fd_, true, request_.data(), request_.size(), sent_, deadline);
    wire::Header header{};
    if (t == Transfer::Done && received_ < wire::kHeaderSize) {
        t = transfer(fd_, false, reply_.data(), wire::kHeaderSize, received_, deadline);
        if (t == Transfer::Done) {
            std::string error;
            if (!wire::parseHeader(reply_.data(), header, error) ||
                !(header.type == wire::kReplyDone
                      ? header.length == replyBytes_
                      : header.type == wire::kReplyNoSpace && header.length == 0)) {
                lose("bad reply");
                return Reply::Failed;
            }
            reply_.resize(wire::kHeaderSize + header.length);
        }
    }
    if (t == Transfer::Done)
        t = transfer(fd_, false, reply_.data(), reply_.size(), received_, deadline);
    if (t == Transfer::Closed) {
        lose("host closed");
        return Reply::Failed;
    }
    if (t == Transfer::NotYet) {
        if (Clock::now() - sentAt_ < kNoReplyIsLost) return Reply::NotYet;
        lose("no reply");
        return Reply::Failed;
    }
    inFlight_ = false;
    // Byte 3 of the header is its type.
    return reply_[3] == wire::kReplyNoSpace ? Reply::NoSpace : Reply::Done;
}

bool NetworkLink::exchange(Clock::duration wait)
{
    if (fd_ < 0 || connecting_) return false;
    // The reply of an earlier request that came too late for its exchange is
    // read and let go first, so that the next reply answers the next request;
    // until it has come, nothing more is sent.
    if (inFlight_) {
        const Reply earlier = settle(Clock::now());
        if (earlier == Reply::NotYet || earlier == Reply::Failed) return false;
    }
    // Too big for one request: this exchange fails, the connection stays.
    if (!wire::encodeRequest(batch_, request_)) return false;
    const auto now = Clock::now();
    startRequest(wire::readBytes(batch_), now);
    switch (settle(now + wait)) {
    case Reply::Done:
        break;
    case Reply::NoSpace:
        watch_.lost("no space at the host");
        return false;
    case Reply::NotYet:
    case Reply::Failed:
        return false;
    }
    std::size_t at = wire::kHeaderSize;
    for (const auto& r : batch_.requests()) {
        if (!r.dest || r.size == 0) continue;
        std::memcpy(r.dest, reply_.data() + at, r.size);
        at += r.size;
    }
    return true;
}

} // namespace simlink
