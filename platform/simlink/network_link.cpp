#include "platform/simlink/network_link.h"

#include "platform/simlink/choose_link.h"
#include "platform/simlink/wire_format.h"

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
// hold the caller's window thread for long; a reply takes far less on a
// cockpit network.
constexpr auto kConnectTimeout = std::chrono::milliseconds(250);
constexpr auto kReplyTimeout = std::chrono::milliseconds(2000);
// How often a lost connection is opened again.
constexpr auto kReopenInterval = std::chrono::milliseconds(1000);

// Waits for `events` on `fd` until `deadline`; false on a timeout or error.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

enum class Transfer { Done, Closed, NoReply };

// Sends (or receives) all `size` bytes by `deadline`.
Transfer transferAll(int fd, bool sending, std::uint8_t* bytes, std::size_t size,
                     Clock::time_point deadline)
{
    while (size > 0) {
        const ssize_t n =
            sending ? ::send(fd, bytes, size, MSG_NOSIGNAL) : ::recv(fd, bytes, size, 0);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, sending ? POLLOUT : POLLIN, deadline)) return Transfer::NoReply;
        } else {
            return Transfer::Closed;
        }
    }
    return Transfer::Done;
}

const char* lossReason(Transfer t)
{
    return t == Transfer::Closed ? "host closed" : "no reply";
}

// Reads a reply's header within `deadline`; what was wrong, or null.
const char* receiveHeader(int fd, wire::Header& header, Clock::time_point deadline)
{
    std::uint8_t head[wire::kHeaderSize];
    const Transfer t = transferAll(fd, false, head, sizeof head, deadline);
    if (t != Transfer::Done) return lossReason(t);
    std::string error;
    return wire::parseHeader(head, header, error) ? nullptr : "bad reply";
}

int connectTo(const addrinfo& a)
{
    int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0) {
        int error = 0;
        socklen_t len = sizeof error;
        if (errno != EINPROGRESS || !waitFor(fd, POLLOUT, Clock::now() + kConnectTimeout) ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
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

bool NetworkLink::connectToHost()
{
    if (port_ == 0) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0)
        return false;
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next)
        fd_ = connectTo(*a);
    ::freeaddrinfo(found);
    return fd_ >= 0;
}

bool NetworkLink::open()
{
    batch_.reset();
    if (open_) return true;
    if (!connectToHost()) return false;
    // An empty exchange: the peer is a host of this protocol and answers.
    open_ = true;
    if (exchange()) {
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
    greeting_ = false;
}

void NetworkLink::lose(std::string_view reason)
{
    // The stream can no longer be trusted to line up with the requests.
    dropConnection();
    watch_.lost(reason);
}

bool NetworkLink::reconnect()
{
    if (fd_ >= 0) return !greeting_ || greeted();
    const auto now = Clock::now();
    if (now < nextTry_) return false;
    nextTry_ = now + kReopenInterval;
    if (!connectToHost()) return false;
    // The empty exchange open() makes, its answer looked for at this and the
    // next exchanges: a host that accepts but does not answer (stopped) holds
    // up no pass.
    request_.clear();
    wire::putHeader(request_, wire::kExchange, 0);
    if (transferAll(fd_, true, request_.data(), request_.size(), now + kConnectTimeout) !=
        Transfer::Done) {
        dropConnection();
        return false;
    }
    greeting_ = true;
    greetedBy_ = now + kReplyTimeout;
    return greeted();
}

bool NetworkLink::greeted()
{
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) == 0) {
        if (Clock::now() >= greetedBy_) dropConnection();
        return false;
    }
    wire::Header header{};
    const char* why = receiveHeader(fd_, header, Clock::now() + kConnectTimeout);
    // A host without its space answers too: the exchange then says so.
    if (why || header.length != 0 ||
        (header.type != wire::kReplyDone && header.type != wire::kReplyNoSpace)) {
        dropConnection();
        return false;
    }
    greeting_ = false;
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
    const bool ok = isOpen() && !batch_.chainFailed() && reconnect() && exchange();
    if (ok) watch_.found();
    batch_.reset();
    return ok;
}

bool NetworkLink::exchange()
{
    if (fd_ < 0) return false;
    // Too big for one request: this exchange fails, the connection stays.
    if (!wire::encodeRequest(batch_, request_)) return false;
    const auto deadline = Clock::now() + kReplyTimeout;
    const std::uint32_t expected = wire::readBytes(batch_);
    wire::Header header{};
    const Transfer sent = transferAll(fd_, true, request_.data(), request_.size(), deadline);
    const char* why =
        sent != Transfer::Done ? lossReason(sent) : receiveHeader(fd_, header, deadline);
    if (!why && header.type == wire::kReplyNoSpace && header.length == 0) {
        watch_.lost("no space at the host");
        return false;
    }
    if (!why && (header.type != wire::kReplyDone || header.length != expected)) why = "bad reply";
    if (!why) {
        reply_.resize(expected);
        const Transfer t = transferAll(fd_, false, reply_.data(), expected, deadline);
        if (t != Transfer::Done) why = lossReason(t);
    }
    if (why) {
        lose(why);
        return false;
    }
    std::size_t at = 0;
    for (const auto& r : batch_.requests()) {
        if (!r.dest || r.size == 0) continue;
        std::memcpy(r.dest, reply_.data() + at, r.size);
        at += r.size;
    }
    return true;
}

} // namespace simlink
