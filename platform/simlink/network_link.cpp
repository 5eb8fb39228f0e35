#include "platform/simlink/network_link.h"

#include "platform/simlink/choose_link.h"
#include "platform/simlink/wire_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace simlink {

namespace {

using Clock = std::chrono::steady_clock;

// Short, so that a retry of open() while the host's computer is off does not
// hold the caller's window thread for long.
constexpr auto kConnectTimeout = std::chrono::milliseconds(250);
// How often a lost connection is opened again, and a slow link looked at
// for being quick again.
constexpr auto kReopenInterval = std::chrono::milliseconds(1000);
constexpr auto kLookInterval = std::chrono::milliseconds(1000);
// Received at once, at most.
constexpr std::size_t kReadChunk = 65536;
// Ranges of the copy closer than this are read as one.
constexpr std::uint32_t kSpanGap = 16;
// Why a link is lost, or could not be opened.
constexpr const char* kNoReply = "no reply";
constexpr const char* kNoSpace = "no space at the host";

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
             std::to_string(port)),
      copy_(kSpaceSize), watched_(kSpaceSize), have_(kSpaceSize), untold_(kSpaceSize)
{
}

NetworkLink::~NetworkLink()
{
    {
        const std::lock_guard lock(mutex_);
        stopWatching_ = true;
    }
    wakeWatcher();
    if (watcher_.joinable()) watcher_.join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
    wakeFd_ = -1; // close() below drops the connection, which would wake it
    close();
}

void NetworkLink::watchBetweenExchanges()
{
    const std::lock_guard lock(mutex_);
    if (watcher_.joinable() || stopWatching_) return;
    // Without a way to wake it the thread could not be stopped: the link's
    // own exchanges then tell what they see.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ >= 0) watcher_ = std::thread([this] { watchLoop(); });
}

void NetworkLink::wakeWatcher()
{
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
}

void NetworkLink::watchLoop()
{
    std::unique_lock lock(mutex_);
    while (!stopWatching_) {
        const WatchWait wait = look();
        lock.unlock();
        // The connection may be closed and another opened meanwhile: the
        // next look sees the link as it is then.
        pollfd p[2] = {{wakeFd_, POLLIN, 0}, {wait.fd, wait.events, 0}};
        int timeout = -1;
        if (wait.until != Clock::time_point::max()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(wait.until - Clock::now());
            timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
        }
        ::poll(p, wait.fd >= 0 ? 2 : 1, timeout);
        if (p[0].revents & POLLIN) {
            std::uint64_t wakes = 0;
            [[maybe_unused]] const auto n = ::read(wakeFd_, &wakes, sizeof wakes);
        }
        lock.lock();
    }
}

NetworkLink::WatchWait NetworkLink::look()
{
    // Closed: opening it wakes the thread.
    if (!open_) return {};
    // What an exchange would do before its own requests, without waiting:
    // the connection opened again, the replies taken.
    if (!reconnect() || !pump()) {
        if (fd_ >= 0 && connecting_) return {connectGiveUp_, fd_, POLLOUT};
        return {nextTry_};
    }
    auto now = Clock::now();
    // A host said lost is asked one request at a time, as an exchange asks it;
    // one that answers the watch is asked before two seconds pass without an
    // exchange through.
    const auto askAt = lastThrough_ + kAskAfter;
    if (greeted_ && inFlight_ == 0 &&
        (down_ ? now - lastSent_ >= kAskWhileLost : now >= askAt && lastSent_ < askAt)) {
        sendProbe();
        now = Clock::now();
    }
    checkSilence(now);
    sayIfBack();
    if (fd_ < 0) return {nextTry_};
    // Bytes the connection did not take yet go when it takes them.
    const short unsent = outAt_ < out_.size() ? POLLOUT : 0;
    Clock::time_point until;
    short events = POLLRDHUP | unsent;
    if (!greeted_ || down_) {
        // Listened to, so that its first reply says it back at once.
        until = inFlight_ == 0 ? lastSent_ + kAskWhileLost
                               : std::max(lastReply_, sentAt(0).at) + kNoReplyDrops;
        events |= POLLIN;
    } else {
        // The moment its silence would be said, or it is to be asked; only a
        // closed connection is listened for meanwhile, not each reply.
        until = inFlight_ > 0 ? std::max(lastReply_ + kNoReplyIsLost, sentAt(0).at + kAnswerTime)
                : lastSent_ < askAt ? askAt
                                    : now + kNoReplyIsLost;
        if (noSpace_) until = std::min(until, lastThrough_ + kNoReplyIsLost);
    }
    // A probe the connection had no room for is not asked again at once.
    if (until <= now) until = now + kAskWhileLost;
    return {until, fd_, events};
}

void NetworkLink::sayIfBack()
{
    if (ready() && !noSpace_) watch_.found();
}

std::string NetworkLink::openError() const
{
    const std::lock_guard lock(mutex_);
    return openError_;
}

bool NetworkLink::isOpen() const
{
    const std::lock_guard lock(mutex_);
    return open_;
}

void NetworkLink::setLog(LinkWatch::Log log)
{
    const std::lock_guard lock(mutex_);
    watch_.setLog(std::move(log));
}

void NetworkLink::setInSpaceOnly(bool on)
{
    const std::lock_guard lock(mutex_);
    inSpaceOnly_ = on;
}

void NetworkLink::setReplyWait(std::chrono::milliseconds wait)
{
    const std::lock_guard lock(mutex_);
    replyWait_ = wait;
}

NetworkLink::Counts NetworkLink::counts() const
{
    const std::lock_guard lock(mutex_);
    return counts_;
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
    if (const int rc = ::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found);
        rc != 0) {
        fault_ = ::gai_strerror(rc);
        return false;
    }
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
        if (fd < 0) {
            fault_ = std::generic_category().message(errno);
            continue;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.len) != 0 &&
            errno != EINPROGRESS) {
            fault_ = std::generic_category().message(errno);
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
        fault_ = std::generic_category().message(ETIMEDOUT);
        dropConnection();
        return Connect::Failed;
    }
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    if (error != 0) {
        fault_ = std::generic_category().message(error);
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
    // A cause left from an earlier attempt is not this one's.
    fault_.clear();
    if (!resolve()) return false;
    while (startConnect())
        if (finishConnect(connectGiveUp_) == Connect::Done) return true;
    return false;
}

bool NetworkLink::open()
{
    const std::lock_guard lock(mutex_);
    return openLocked();
}

bool NetworkLink::openLocked()
{
    batch_.reset();
    if (open_) return true;
    const std::string cannot = "cannot reach the offset space at " + watch_.name() + ": ";
    if (!connectToHost()) {
        openError_ = cannot + fault_;
        return false;
    }
    // The greeting: the peer is a host of this protocol and answers. Before
    // the first pass, it may take as long as a reply may.
    open_ = true;
    const auto now = Clock::now();
    if (await(beginRequest(Kind::Greeting, 0, 0), now + kNoReplyIsLost) && !noSpace_) {
        watch_.found();
        wakeWatcher();
        return true;
    }
    // A connection lost on the way says why; one still open had no answer.
    openError_ = cannot + (noSpace_ ? kNoSpace : fd_ < 0 ? fault_ : kNoReply);
    open_ = false;
    closeLocked();
    return false;
}

void NetworkLink::dropConnection()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // A watch asleep on the socket holds it open (no FIN to the host) until
    // it wakes; it wakes now, and looks at the link as it is.
    wakeWatcher();
    connecting_ = false;
    // Whatever was in flight is gone with it; the copy is taken anew.
    greeted_ = down_ = noSpace_ = false;
    quick_ = true;
    inFlight_ = 0;
    nextSeq_ = answered_ = 0;
    out_.clear();
    outAt_ = 0;
    inLength_ = 0;
    std::fill(have_.begin(), have_.end(), 0);
    logged_.clear();
    loggedBytes_.clear();
    // The next connection's host is told anew what the program read, with
    // its own writes laid: its base.
    view_.readFlags(0, kSpaceSize, untold_.data());
}

void NetworkLink::lose(std::string_view reason)
{
    // The stream can no longer be trusted to line up with the requests.
    dropConnection();
    fault_ = reason;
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
        wakeWatcher(); // to watch the new socket, not sleep on the old one's deadline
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
    // The greeting open() waits for, looked for by this and the next
    // exchanges: a host that accepts but does not answer (stopped) holds up
    // no pass.
    beginRequest(Kind::Greeting, 0, 0);
    pump();
    return true;
}

void NetworkLink::close()
{
    const std::lock_guard lock(mutex_);
    closeLocked();
}

void NetworkLink::closeLocked()
{
    if (open_ && fd_ >= 0 && !connecting_) drainLocked(replyWait_);
    batch_.reset();
    dropConnection();
    open_ = false;
    view_.forget();
    std::fill(untold_.begin(), untold_.end(), 0);
}

bool NetworkLink::read(std::uint32_t offset, std::uint32_t size, void* dest)
{
    const std::lock_guard lock(mutex_);
    return batch_.addRead(open_, offset, size, dest);
}

bool NetworkLink::write(std::uint32_t offset, std::uint32_t size, const void* src)
{
    const std::lock_guard lock(mutex_);
    return batch_.addWrite(open_, offset, size, src);
}

bool NetworkLink::writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                            const void* mask)
{
    const std::lock_guard lock(mutex_);
    return batch_.addWriteBits(open_, offset, size, src, mask);
}

void NetworkLink::holdWrites()
{
    const std::lock_guard lock(mutex_);
    holding_ = true;
    passRefreshed_ = false;
    batch_.setHolding(true);
}

void NetworkLink::releaseWrites()
{
    const std::lock_guard lock(mutex_);
    holding_ = false;
    batch_.setHolding(false);
    // A chain begun and not yet processed takes the kept writes with it.
    if (batch_.holdsWrites() && batch_.chainEmpty()) processLocked();
}

bool NetworkLink::drain(std::chrono::milliseconds wait, std::string* why)
{
    const std::lock_guard lock(mutex_);
    const bool answered = drainLocked(wait);
    const bool refused = std::exchange(writesRefused_, false);
    if (why && !(answered && !refused))
        *why = !answered ? (fault_.empty() || ready() ? kNoReply : fault_)
                         : "the host's space is gone or locked";
    return answered && !refused;
}

bool NetworkLink::drainLocked(std::chrono::milliseconds wait)
{
    if (!open_ || fd_ < 0 || connecting_) return false;
    return nextSeq_ == 0 || await(nextSeq_ - 1, Clock::now() + wait);
}

bool NetworkLink::process()
{
    const std::lock_guard lock(mutex_);
    return processLocked();
}

bool NetworkLink::processLocked()
{
    if (batch_.chainFailed()) {
        batch_.endFailedChain();
        return false;
    }
    if (batch_.keepsBack()) {
        batch_.keepBack();
        return true;
    }
    bool ok = open_ && reconnect() && pump();
    if (ok) {
        const auto now = Clock::now();
        checkSilence(now);
        const auto& requests = batch_.requests();
        const std::size_t held = batch_.heldCount();
        const auto chain = requests.begin() + static_cast<std::ptrdiff_t>(held);
        const bool reads = std::any_of(chain, requests.end(), [](const auto& r) { return r.dest; });
        const bool missing = reads && learnReads(held, requests.size());
        // The pass's one request for the copy, the writes kept back ahead of
        // it; a link said lost keeps one request going, to tell when it is back.
        const bool connected = fd_ >= 0 && !connecting_ && greeted_;
        const bool refresh =
            connected &&
            (down_ ? inFlight_ == 0 : reads && (missing || !(holding_ && passRefreshed_)));
        std::size_t done = 0;
        if (refresh) {
            ok = sendWrites(0, held);
            done = held;
            ok = ok && sendRefresh();
            passRefreshed_ = ok;
            if (ok && mayWait(now)) {
                const bool answered = await(nextSeq_ - 1, now + replyWait_);
                if (fd_ >= 0) quick_ = answered;
                if (!answered) nextLook_ = Clock::now() + kLookInterval;
            }
        }
        ok = ok && ready() &&
             std::all_of(chain, requests.end(),
                         [this](const auto& r) { return !r.dest || inCopy(r.offset, r.size); }) &&
             sendWrites(done, requests.size());
        if (ok) sayIfBack();
    }
    batch_.reset();
    return ok;
}

bool NetworkLink::mayWait(Clock::time_point now)
{
    if (quick_) return true;
    if (now < nextLook_) return false;
    nextLook_ = now + kLookInterval;
    return true;
}

void NetworkLink::checkSilence(Clock::time_point now)
{
    // Refused by a host whose space is gone or locked, for as long.
    if (noSpace_ && !down_ && now - lastThrough_ >= kNoReplyIsLost) {
        down_ = true;
        watch_.lost(kNoSpace);
    }
    if (inFlight_ == 0) return;
    // Silent since its last reply, with a request it had time to answer.
    const auto asked = sentAt(0).at;
    if (now - std::max(lastReply_, asked) >= kNoReplyDrops) {
        lose(kNoReply);
    } else if (!down_ && now - lastReply_ >= kNoReplyIsLost && now - asked >= kAnswerTime) {
        down_ = true;
        watch_.lost(kNoReply);
    }
}

bool NetworkLink::roomFor(std::size_t bytes) const
{
    return inFlight_ < kMaxInFlight && out_.size() - outAt_ + bytes <= kMaxUnsent;
}

std::uint64_t NetworkLink::beginRequest(Kind kind, std::uint32_t body, std::uint32_t replyBytes)
{
    if (ring_.size() == inFlight_) {
        // Grown by half, the ring's order kept; at most up to kMaxInFlight.
        std::vector<Sent> grown(std::max<std::size_t>(16, ring_.size() + ring_.size() / 2));
        for (std::size_t i = 0; i < inFlight_; ++i)
            grown[i] = std::move(sentAt(i));
        ring_ = std::move(grown);
        head_ = 0;
    }
    Sent& s = sentAt(inFlight_++);
    s.kind = kind;
    s.seq = nextSeq_++;
    s.replyBytes = replyBytes;
    s.at = lastSent_ = Clock::now();
    s.spans.clear();
    if (outAt_ == out_.size()) {
        out_.clear();
        outAt_ = 0;
    }
    wire::putHeader(out_, wire::kExchange, body);
    ++counts_.requests;
    return s.seq;
}

void NetworkLink::tell(std::uint32_t offset, std::uint32_t size, std::vector<std::uint8_t>& ops)
{
    for (std::uint32_t b = offset; b < offset + size;) {
        if (!untold_[b]) {
            ++b;
            continue;
        }
        std::uint32_t end = b;
        while (end < offset + size && untold_[end])
            untold_[end++] = 0;
        wire::putOperation(ops, wire::kSeen, b, end - b, view_.base(b));
        b = end;
    }
}

std::size_t NetworkLink::mostBody(std::size_t from, std::size_t to) const
{
    std::size_t most = 0;
    const auto& requests = batch_.requests();
    for (std::size_t i = from; i < to; ++i) {
        const Batch::Request& r = requests[i];
        if (r.dest || r.size == 0) continue;
        if (r.kind == Batch::Kind::Bits) {
            most += wire::kOperationHeaderSize + 2 * std::size_t(r.size);
            continue;
        }
        most += wire::kOperationHeaderSize + r.size;
        // The seen operations before it, one a run of bytes not told.
        for (std::uint32_t b = r.offset; b < r.offset + r.size; ++b)
            if (untold_[b] && (b == r.offset || !untold_[b - 1]))
                most += wire::kOperationHeaderSize;
        most += std::count(untold_.begin() + r.offset, untold_.begin() + r.offset + r.size, 1);
    }
    return most > 0 && inSpaceOnly_ ? most + wire::kOperationHeaderSize : most;
}

bool NetworkLink::sendWrites(std::size_t from, std::size_t to)
{
    // Too big for one request, counted before anything is taken: this
    // exchange fails, the connection stays, and the host is still to be told
    // what the program read.
    const std::size_t most = mostBody(from, to);
    if (most > wire::kMaxRequestBody || (most > 0 && !roomFor(wire::kHeaderSize + most)))
        return false;
    // In queue order, reads served from the copy, and each write judged
    // against it as the host judges it against the space. One left out, or
    // that can change nothing, is not sent. One that goes over it is sent
    // after what its program read of its bytes and the host was not told,
    // laid on the copy and the base, and logged with its base, to be judged
    // again on a reply to a request sent before it.
    const auto& requests = batch_.requests();
    body_.clear();
    pending_.clear();
    pendingBytes_.clear();
    // A read is held back until the request is on its way: an exchange
    // that fails copies nothing.
    reads_.clear();
    const std::uint64_t seq = nextSeq_;
    for (std::size_t i = from; i < to; ++i) {
        const Batch::Request& r = requests[i];
        if (r.size == 0) continue;
        if (r.dest) {
            reads_.insert(reads_.end(), copy_.data() + r.offset, copy_.data() + r.offset + r.size);
            continue;
        }
        const std::uint8_t* data = batch_.writeBytes(r);
        const std::uint8_t* extra = batch_.extraBytes(r);
        if (!view_.takes(r.kind, r.offset, r.size, data, copy_.data())) continue;
        if (body_.empty() && inSpaceOnly_) wire::putOperation(body_, wire::kInSpace, 0, 0);
        const bool bits = r.kind == Batch::Kind::Bits;
        if (!bits) tell(r.offset, r.size, body_);
        wire::putOperation(body_, bits ? wire::kWriteBits : wire::kWrite, r.offset, r.size, data,
                           extra);
        pending_.push_back({seq, r.offset, r.size, pendingBytes_.size(), r.kind});
        OwedWrites::store(pendingBytes_, view_, r.kind, r.offset, r.size, data, extra);
        view_.layTaken(r.kind, r.offset, r.size, data, extra, copy_.data());
    }
    if (!body_.empty()) {
        beginRequest(Kind::Writes, static_cast<std::uint32_t>(body_.size()), 0);
        out_.insert(out_.end(), body_.begin(), body_.end());
        if (!pump()) {
            // Lost on the way: nothing of the exchange is taken, and the copy
            // is taken anew on the next connection.
            for (auto p = pending_.rbegin(); p != pending_.rend(); ++p)
                view_.restore(p->offset, p->size, pendingBytes_.data() + p->at);
            return false;
        }
        for (Logged l : pending_) {
            l.at += loggedBytes_.size();
            logged_.push_back(l);
        }
        loggedBytes_.insert(loggedBytes_.end(), pendingBytes_.begin(), pendingBytes_.end());
    }
    // What the program read now is what its next writes go over, not these.
    std::size_t at = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Batch::Request& r = requests[i];
        if (!r.dest || r.size == 0) continue;
        view_.sawInto(r.offset, r.size, reads_.data() + at, static_cast<std::uint8_t*>(r.dest));
        std::fill_n(untold_.begin() + r.offset, r.size, 1);
        at += r.size;
    }
    return true;
}

void NetworkLink::sendProbe()
{
    const std::uint32_t body = wire::kOperationHeaderSize;
    if (!roomFor(wire::kHeaderSize + body)) return;
    beginRequest(Kind::Probe, body, 1);
    wire::putOperation(out_, wire::kRead, 0, 1);
    pump();
}

bool NetworkLink::sendRefresh()
{
    std::uint32_t replyBytes = 0;
    for (const Span& s : spans_)
        replyBytes += s.size;
    const auto body = static_cast<std::uint32_t>((spans_.size() + (inSpaceOnly_ ? 1 : 0)) *
                                                 wire::kOperationHeaderSize);
    if (!roomFor(wire::kHeaderSize + body)) return false;
    beginRequest(Kind::Refresh, body, replyBytes);
    Sent& s = sentAt(inFlight_ - 1);
    s.spans.assign(spans_.begin(), spans_.end());
    if (inSpaceOnly_) wire::putOperation(out_, wire::kInSpace, 0, 0);
    for (const Span& span : spans_)
        wire::putOperation(out_, wire::kRead, span.offset, span.size);
    return pump();
}

bool NetworkLink::inCopy(std::uint32_t offset, std::uint32_t size) const
{
    for (std::uint32_t i = offset; i < offset + size; ++i)
        if (!have_[i]) return false;
    return true;
}

bool NetworkLink::learnReads(std::size_t from, std::size_t to)
{
    bool missing = false, learnt = false;
    const auto& requests = batch_.requests();
    for (std::size_t i = from; i < to; ++i) {
        const Batch::Request& r = requests[i];
        if (!r.dest || inCopy(r.offset, r.size)) continue;
        missing = true;
        for (std::uint32_t b = r.offset; b < r.offset + r.size; ++b)
            if (!watched_[b]) {
                watched_[b] = 1;
                learnt = true;
            }
    }
    if (learnt) rebuildSpans();
    return missing;
}

void NetworkLink::rebuildSpans()
{
    spans_.clear();
    for (std::uint32_t b = 0; b < kSpaceSize; ++b) {
        if (!watched_[b]) continue;
        if (!spans_.empty() && b - (spans_.back().offset + spans_.back().size) <= kSpanGap)
            spans_.back().size = b + 1 - spans_.back().offset;
        else
            spans_.push_back({b, 1});
    }
}

void NetworkLink::applyRefresh(std::uint64_t seq, const std::uint8_t* bytes)
{
    for (const Span& s : sentAt(0).spans) {
        std::memcpy(copy_.data() + s.offset, bytes, s.size);
        std::fill_n(have_.begin() + s.offset, s.size, 1);
        bytes += s.size;
    }
    // The writes sent after this request are the program's latest word; the
    // older ones are in the reply already and need keeping no longer.
    std::size_t older = 0;
    while (older < logged_.size() && logged_[older].seq <= seq)
        ++older;
    for (std::size_t i = older; i < logged_.size(); ++i) {
        const Logged& l = logged_[i];
        OwedWrites::layOver(l.kind, l.size, loggedBytes_.data() + l.at, copy_.data() + l.offset);
    }
    if (older == 0) return;
    const std::size_t dropBytes = older < logged_.size() ? logged_[older].at : loggedBytes_.size();
    logged_.erase(logged_.begin(), logged_.begin() + static_cast<std::ptrdiff_t>(older));
    loggedBytes_.erase(loggedBytes_.begin(),
                       loggedBytes_.begin() + static_cast<std::ptrdiff_t>(dropBytes));
    for (Logged& l : logged_)
        l.at -= dropBytes;
}

bool NetworkLink::pump()
{
    if (fd_ < 0 || connecting_) return false;
    while (outAt_ < out_.size()) {
        const ssize_t n = ::send(fd_, out_.data() + outAt_, out_.size() - outAt_, MSG_NOSIGNAL);
        if (n > 0) {
            outAt_ += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            lose("host closed");
            return false;
        }
    }
    // What is read now came after the connection was last found empty.
    const auto since = drained_;
    for (;;) {
        if (in_.size() < inLength_ + kReadChunk) in_.resize(inLength_ + kReadChunk);
        const ssize_t n = ::recv(fd_, in_.data() + inLength_, in_.size() - inLength_, 0);
        if (n > 0) {
            inLength_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            drained_ = Clock::now();
            break;
        }
        // What came before the close is still taken.
        takeReplies(since);
        if (fd_ >= 0) lose("host closed");
        return false;
    }
    return takeReplies(since);
}

bool NetworkLink::takeReplies(Clock::time_point since)
{
    std::size_t at = 0;
    while (inLength_ - at >= wire::kHeaderSize) {
        wire::Header header{};
        std::string error;
        const Sent* expected = inFlight_ > 0 ? &sentAt(0) : nullptr;
        if (!expected || !wire::parseHeader(in_.data() + at, header, error) ||
            !(header.type == wire::kReplyDone
                  ? header.length == expected->replyBytes
                  : header.type == wire::kReplyNoSpace && header.length == 0)) {
            lose("bad reply");
            return false;
        }
        if (inLength_ - at < wire::kHeaderSize + header.length) break;
        const std::uint8_t* body = in_.data() + at + wire::kHeaderSize;
        at += wire::kHeaderSize + header.length;
        // When it came, as near as can be told: after its request and after
        // the connection was last found empty. A watch that sleeps long
        // between looks thus does not count the time it slept as silence.
        lastReply_ = std::max({lastReply_, since, expected->at});
        if (expected->kind == Kind::Greeting) greeted_ = true;
        // "No space": nothing of it applied, the copy as it was. Writes alone
        // taken tell only that the host took them (through a hold it owes
        // them), nothing of its space: they neither say it there nor back.
        const bool refused = header.type == wire::kReplyNoSpace;
        const bool writes = expected->kind == Kind::Writes;
        writesRefused_ = writesRefused_ || (refused && writes);
        if (refused || !writes) noSpace_ = refused;
        if (!refused && !writes) {
            lastThrough_ = lastReply_;
            down_ = false;
            if (expected->kind == Kind::Refresh) applyRefresh(expected->seq, body);
        }
        head_ = (head_ + 1) % ring_.size();
        --inFlight_;
        ++answered_;
    }
    if (at > 0) {
        std::memmove(in_.data(), in_.data() + at, inLength_ - at);
        inLength_ -= at;
    }
    return true;
}

bool NetworkLink::await(std::uint64_t seq, Clock::time_point deadline)
{
    ++counts_.waits;
    for (;;) {
        if (!pump()) return false;
        if (answered_ > seq) return true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, static_cast<short>(POLLIN | (outAt_ < out_.size() ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    }
}

} // namespace simlink
