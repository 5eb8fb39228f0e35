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
#include <thread>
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

// Whether each of `size` flags (1 or 0) is 1, a word at a time as copyFew
// moves bytes: a pass asks it of each value it reads.
bool allMarked(const std::uint8_t* flags, std::uint32_t size)
{
    const auto two = [&](auto word) {
        using Word = decltype(word);
        constexpr Word ones = Word(~Word(0)) / 0xFF; // 1 in each byte
        Word head, tail;
        std::memcpy(&head, flags, sizeof head);
        std::memcpy(&tail, flags + size - sizeof tail, sizeof tail);
        return (head & tail) == ones;
    };
    if (size > 16) return std::all_of(flags, flags + size, [](std::uint8_t f) { return f; });
    if (size >= 8) return two(std::uint64_t());
    if (size >= 4) return two(std::uint32_t());
    if (size >= 2) return two(std::uint16_t());
    return size == 0 || *flags;
}

// Whether any of `size` flags (1 or 0) is 1, as allMarked looks.
bool anyMarked(const std::uint8_t* flags, std::uint32_t size)
{
    const auto two = [&](auto word) {
        decltype(word) head, tail;
        std::memcpy(&head, flags, sizeof head);
        std::memcpy(&tail, flags + size - sizeof tail, sizeof tail);
        return (head | tail) != 0;
    };
    if (size > 16) return std::any_of(flags, flags + size, [](std::uint8_t f) { return f; });
    if (size >= 8) return two(std::uint64_t());
    if (size >= 4) return two(std::uint32_t());
    if (size >= 2) return two(std::uint16_t());
    return size == 1 && *flags;
}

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
      copy_(kSpaceSize), watched_(kSpaceSize), have_(kSpaceSize), untold_(kSpaceSize),
      marks_(kSpaceSize), after_(kSpaceSize)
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
    if (ready() && !noSpace_ && spaceAnswered_) watch_.found();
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
    // A link found slow for the wait it had is judged afresh by the new one.
    quick_ = true;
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
    // A write sent that no reply will tell of may have landed or not: it
    // goes again on the next connection, ahead of any later write, where
    // one found already in the space counts as landed. A one-time
    // command's must never land later.
    writesInFlight_ = 0;
    hostRefused_ = false;
    spaceAnswered_ = false;
    log_.unanswered(inSpaceOnly_);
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
    batch_.reset();
    if (open_ && fd_ >= 0 && !connecting_) {
        drainLocked(replyWait_);
        // Writes the host refused go again while it may take them.
        if (log_.owed() > 0) drainLocked(kCloseWait);
    }
    dropConnection();
    if (log_.owed() > 0)
        watch_.say("simulator link " + watch_.name() +
                   " closed with writes never written: " + log_.describe());
    log_.clear();
    owedFullSaid_ = false;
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
    // Writes the link keeps are applied once none is kept; a one-time
    // command's refused writes are not kept, and never applied.
    const bool wasRefused = std::exchange(writesRefused_, false);
    const bool refused = log_.owed() > 0 || (wasRefused && inSpaceOnly_);
    // A host that answered every request it could with a refusal is there,
    // its space not.
    if (why && !(answered && !refused))
        *why = answered || (ready() && hostRefused_) ? "the host's space is gone or locked"
               : fault_.empty() || ready()           ? kNoReply
                                                     : fault_;
    return answered && !refused;
}

bool NetworkLink::drainLocked(std::chrono::milliseconds wait)
{
    if (!open_ || fd_ < 0 || connecting_) return false;
    // The writes the host refused go again meanwhile, as a file link's wait
    // for a busy bridge's free moment.
    const auto deadline = Clock::now() + wait;
    for (;;) {
        if (nextSeq_ > 0 && !await(nextSeq_ - 1, deadline)) return false;
        if (log_.owed() == 0 || !greeted_ || Clock::now() >= deadline) return true;
        if (writesInFlight_ == 0 && !sendWrites(0, 0)) return true;
        if (writesInFlight_ > 0) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
    if (!anyMarked(untold_.data() + offset, size)) return;
    for (std::uint32_t b = offset; b < offset + size;) {
        if (!untold_[b]) {
            ++b;
            continue;
        }
        std::uint32_t end = b;
        while (end < offset + size && untold_[end])
            untold_[end++] = 0;
        wire::putOperation(ops, wire::kSeen, b, end - b, view_.base(b));
        told_.push_back({b, end - b});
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
        if (!anyMarked(untold_.data() + r.offset, r.size)) continue;
        for (std::uint32_t b = r.offset; b < r.offset + r.size; ++b)
            if (untold_[b])
                most += 1 + (b == r.offset || !untold_[b - 1] ? wire::kOperationHeaderSize : 0);
    }
    // And the operations it may begin with.
    return most > 0 ? most + 2 * wire::kOperationHeaderSize : most;
}

void NetworkLink::putPrefix()
{
    if (inSpaceOnly_) wire::putOperation(body_, wire::kInSpace, 0, 0);
    if (hostRefused_ && writesInFlight_ == 0) wire::putOperation(body_, wire::kAnswered, 0, 0);
}

std::size_t NetworkLink::keptBytes(std::size_t from, std::size_t to) const
{
    std::size_t bytes = 0;
    for (std::size_t i = from; i < to; ++i)
        if (!batch_.requests()[i].dest) bytes += WriteLog::bytesOf(batch_.requests()[i].size);
    return bytes;
}

bool NetworkLink::roomToOwe(std::size_t bytes)
{
    if (log_.roomFor(bytes)) return true;
    if (!owedFullSaid_)
        watch_.say("simulator link " + watch_.name() + " keeps all the writes it may (" +
                   std::to_string(kMostOwed >> 10) +
                   " KiB with their bases) until the host takes them: more are refused");
    owedFullSaid_ = true;
    return false;
}

void NetworkLink::seeReads(std::size_t from, std::size_t to)
{
    const auto& requests = batch_.requests();
    const bool anyLaid =
        std::any_of(wrote_.begin(), wrote_.end(), [](const Wrote& w) { return w.laid; });
    // Last first: a byte a later write of the exchange laid keeps it, and
    // takes back to what the read showed should that write be left out.
    const std::uint8_t* bytes = reads_.data() + reads_.size();
    std::size_t write = wrote_.size();
    for (std::size_t i = to; i-- > from;) {
        const Batch::Request& r = requests[i];
        if (!r.dest) {
            const Wrote& w = wrote_[--write];
            if (w.laid) {
                fillFew(marks_.data() + r.offset, 1, r.size);
                std::fill_n(after_.begin() + r.offset, r.size, w.entry);
            }
            continue;
        }
        bytes -= r.size;
        auto* dest = static_cast<std::uint8_t*>(r.dest);
        fillFew(untold_.data() + r.offset, 1, r.size);
        if (!anyLaid) {
            view_.sawInto(r.offset, r.size, bytes, dest);
            log_.read(r.offset, r.size);
            continue;
        }
        copyFew(dest, bytes, r.size);
        for (std::uint32_t b = 0; b < r.size; ++b) {
            const std::uint32_t at = r.offset + b;
            if (!marks_[at]) {
                view_.saw(at, 1, bytes + b);
                log_.read(at, 1);
            } else if (after_[at] != WriteLog::kFolded) {
                log_.readBefore(after_[at], at, bytes[b]);
            }
        }
    }
    if (anyLaid) {
        write = 0;
        for (std::size_t i = from; i < to; ++i)
            if (!requests[i].dest && wrote_[write++].laid)
                fillFew(marks_.data() + requests[i].offset, 0, requests[i].size);
    }
}

bool NetworkLink::oweWrites(std::size_t from, std::size_t to)
{
    const auto& requests = batch_.requests();
    if (!roomToOwe(keptBytes(from, to))) return false;
    // In queue order, as a file link owes writes on its copy: a read after a
    // write sees it; one that can change nothing is not kept. The reads are
    // seen once the exchange is made (seeReads()).
    reads_.clear();
    wrote_.clear();
    for (std::size_t i = from; i < to; ++i) {
        const Batch::Request& r = requests[i];
        if (r.dest) {
            reads_.insert(reads_.end(), copy_.data() + r.offset, copy_.data() + r.offset + r.size);
            continue;
        }
        const std::uint8_t* data = batch_.writeBytes(r);
        if (r.size == 0 || view_.needless(r.kind, r.offset, r.size, data)) {
            wrote_.push_back({WriteLog::kFolded, false});
            continue;
        }
        const bool laid = view_.takes(r.kind, r.offset, r.size, data, copy_.data());
        wrote_.push_back(
            {log_.owe(r.kind, r.offset, r.size, data, batch_.extraBytes(r), laid), laid});
    }
    return true;
}

bool NetworkLink::sendWrites(std::size_t from, std::size_t to)
{
    const auto& requests = batch_.requests();
    // A batch of reads alone sends nothing, unless writes kept are to go
    // again: its reads are served from the copy itself, which nothing of
    // the exchange changes, and told.
    if (!batch_.hasWrites() && (log_.owed() == 0 || writesInFlight_ > 0)) {
        view_.deliverSpan({requests.data() + from, to - from}, copy_.data(), 0, true,
                          untold_.data());
        // Its own writes' bytes read are its base no more.
        for (std::size_t i = from; i < to; ++i)
            log_.read(requests[i].offset, requests[i].size);
        return true;
    }
    body_.clear();
    told_.clear();
    reads_.clear();
    wrote_.clear();
    const std::uint64_t seq = nextSeq_;
    // While writes are owed, new ones join them, so that none lands ahead of
    // them; they go again, all in one request as far as it holds them, once
    // every earlier request of writes has its answer (the host refuses the
    // requests of writes sent before its client heard of a refusal).
    std::size_t writes = 0;
    if (log_.owed() > 0) {
        if (!oweWrites(from, to)) return false;
        if (writesInFlight_ == 0 && inFlight_ < kMaxInFlight) {
            putPrefix();
            const std::size_t prefix = body_.size();
            const std::size_t room = std::min<std::size_t>(
                wire::kMaxRequestBody,
                kMaxUnsent - std::min(kMaxUnsent, out_.size() - outAt_ + wire::kHeaderSize));
            writes = log_.sendOwed(body_, room, seq);
            if (writes == 0) body_.resize(prefix);
        }
    } else {
        // Too big for one request, counted before anything is taken: this
        // exchange fails, the connection stays, and the host is still to be
        // told what the program read.
        const std::size_t most = mostBody(from, to);
        if (most > wire::kMaxRequestBody || (most > 0 && !roomFor(wire::kHeaderSize + most)))
            return false;
        if (most > 0 && !roomToOwe(keptBytes(from, to))) return false;
        // In queue order, reads served from the copy, and each write judged
        // against it as the host judges it against the space. One that can
        // change nothing is not sent. Another is sent after what its program
        // read of its bytes and the host was not told, and logged with its
        // base until the host tells whether it landed.
        wrote_.clear();
        for (std::size_t i = from; i < to; ++i) {
            const Batch::Request& r = requests[i];
            if (r.dest) {
                reads_.insert(reads_.end(), copy_.data() + r.offset,
                              copy_.data() + r.offset + r.size);
                continue;
            }
            const std::uint8_t* data = batch_.writeBytes(r);
            const std::uint8_t* extra = batch_.extraBytes(r);
            if (r.size == 0 || view_.needless(r.kind, r.offset, r.size, data)) {
                wrote_.push_back({WriteLog::kFolded, false});
                continue;
            }
            const bool laid = view_.takes(r.kind, r.offset, r.size, data, copy_.data());
            if (body_.empty()) putPrefix();
            const bool bits = r.kind == Batch::Kind::Bits;
            if (!bits) tell(r.offset, r.size, body_);
            wire::putOperation(body_, bits ? wire::kWriteBits : wire::kWrite, r.offset, r.size,
                               data, extra);
            wrote_.push_back({log_.sent(seq, r.kind, r.offset, r.size, data, extra, laid), laid});
            ++writes;
        }
    }
    if (writes > 0) {
        beginRequest(Kind::Writes, static_cast<std::uint32_t>(body_.size()),
                     static_cast<std::uint32_t>(writes));
        sentAt(inFlight_ - 1).spans.assign(told_.begin(), told_.end());
        out_.insert(out_.end(), body_.begin(), body_.end());
        ++writesInFlight_;
        // Lost on the way: its writes go again on the next connection, as
        // those of any request unanswered, and the exchange fails.
        if (!pump(false)) return false;
    }
    seeReads(from, to);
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
    // A program that reads nothing asks for one byte: an empty request tells
    // only that the host is there, never that its space is.
    if (spans_.empty()) {
        if (!roomFor(wire::kHeaderSize + wire::kOperationHeaderSize)) return false;
        sendProbe();
        return fd_ >= 0;
    }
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
    out_.insert(out_.end(), refreshOps_.begin(), refreshOps_.end());
    return pump();
}

bool NetworkLink::inCopy(std::uint32_t offset, std::uint32_t size) const
{
    return allMarked(have_.data() + offset, size);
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
    // A pass's refresh asks the same ranges again and again.
    refreshOps_.clear();
    for (const Span& span : spans_)
        wire::putOperation(refreshOps_, wire::kRead, span.offset, span.size);
}

void NetworkLink::applyRefresh(const std::uint8_t* bytes)
{
    std::uint8_t* const copy = copy_.data();
    std::uint8_t* const have = have_.data();
    for (const Span& s : sentAt(0).spans) {
        copyFew(copy + s.offset, bytes, s.size);
        fillFew(have + s.offset, 1, s.size);
        bytes += s.size;
    }
    // The writes the host has not told of are the program's latest word:
    // those sent before this request have had their answer already.
    log_.layOnCopy();
}

bool NetworkLink::pump(bool receive)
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
    if (!receive) return true;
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
        // "No space": nothing of it applied, the copy as it was. Done: it
        // went through in the host's space (writes only ever under its lock).
        const bool refused = header.type == wire::kReplyNoSpace;
        noSpace_ = refused;
        if (!refused) {
            lastThrough_ = lastReply_;
            down_ = false;
            // A greeting tells that the host is there, not its space.
            spaceAnswered_ = spaceAnswered_ || expected->kind != Kind::Greeting;
            if (expected->kind == Kind::Refresh) applyRefresh(body);
        }
        if (expected->kind == Kind::Writes) {
            writesInFlight_ -= writesInFlight_ > 0 ? 1 : 0;
            hostRefused_ = refused;
            writesRefused_ = writesRefused_ || refused;
            if (refused) {
                // Nothing of it was applied: what it told is still to be told.
                for (const Span& t : expected->spans)
                    std::fill_n(untold_.begin() + t.offset, t.size, 1);
                log_.refuse(expected->seq, inSpaceOnly_);
            } else {
                log_.settle(expected->seq, body, header.length);
            }
            if (log_.empty()) owedFullSaid_ = false;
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
