#pragma once
// The offset space of another computer, reached over TCP from the host that
// serves it (SpaceHost, `sim-offsets serve`). Each process() sends the queue
// as one request and waits for the reply with the bytes read; the host applies
// it under its space's lock, so an exchange is as whole for a remote program
// as for a local one. open() fails while the host cannot be reached or does
// not answer in this protocol, so the programs keep retrying as they would
// without a simulator.
// A reply is waited for a few tens of milliseconds at most: a host that
// stalls costs that exchange, never the caller's pass. Its reply, should it
// come later, is read and let go before the next request is sent, so it is
// never taken for another's; until then the exchanges fail without waiting.
// A reply that stays away for kNoReplyIsLost, or a connection lost in an
// exchange, counts as losing the simulator: the exchanges fail, and the link
// connects again about once a second until the host answers, without ever
// waiting within an exchange for the connect or that answer. Only open(),
// before the first pass, waits for them. A lost link and its return are
// logged once each.

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"
#include "platform/simlink/link_watch.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <vector>

namespace simlink {

struct HostPort
{
    std::string host;
    std::uint16_t port = 0;
};
// "HOST:PORT" ("[V6ADDRESS]:PORT" for an IPv6 address); "PORT" alone takes
// `defaultHost`, when one is given. PORT is 0..65535.
std::optional<HostPort> parseHostPort(std::string_view text, std::string_view defaultHost = {});

class NetworkLink : public Link
{
public:
    NetworkLink(std::string host, std::uint16_t port);
    ~NetworkLink() override;
    NetworkLink(const NetworkLink&) = delete;
    NetworkLink& operator=(const NetworkLink&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool read(std::uint32_t offset, std::uint32_t size, void* dest) override;
    bool write(std::uint32_t offset, std::uint32_t size, const void* src) override;
    bool process() override;

    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }
    // Where the lost and found lines go (stderr unless set).
    void setLog(LinkWatch::Log log) { watch_.setLog(std::move(log)); }
    // How long an exchange waits for its reply; kReplyWait unless set.
    void setReplyWait(std::chrono::milliseconds wait) { replyWait_ = wait; }

    // Far longer than a reply takes on a cockpit network, far shorter than a
    // pass.
    static constexpr std::chrono::milliseconds kReplyWait{30};
    // A request unanswered that long is a lost simulator.
    static constexpr std::chrono::milliseconds kNoReplyIsLost{2000};

private:
    using Clock = std::chrono::steady_clock;
    // The host's addresses looked up afresh, to be connected to in turn.
    bool resolve();
    // Starts connecting to the next address that takes a connect; true once
    // one is connecting (or connected).
    bool startConnect();
    enum class Connect { Done, InProgress, Failed };
    // Looks at the connect in progress until `deadline`; past its bound it
    // has failed.
    Connect finishConnect(Clock::time_point deadline);
    // Connects to the first address that answers, waiting for each.
    bool connectToHost();
    // The queue as one request, its reply waited for `wait` at most.
    bool exchange(Clock::duration wait);
    // The request in `request_` is in flight from `now`, its reply to carry
    // `replyBytes`; settle() sends it and reads that reply.
    void startRequest(std::uint32_t replyBytes, Clock::time_point now);
    enum class Reply { Done, NoSpace, NotYet, Failed };
    // Moves the request in flight on until `deadline`: its rest sent, its
    // reply read. The connection is lost on a bad reply, on a closed one,
    // and once the reply stays away for kNoReplyIsLost.
    Reply settle(Clock::time_point deadline);
    void dropConnection();
    // The connection lost for `reason`.
    void lose(std::string_view reason);
    // True while a connection is open; a lost one is opened again about
    // once a second, its greeting left in flight.
    bool reconnect();

    std::string host_;
    std::uint16_t port_;
    int fd_ = -1;
    bool open_ = false;
    struct Address
    {
        int family;
        int socktype;
        int protocol;
        sockaddr_storage addr;
        socklen_t len;
    };
    std::vector<Address> addresses_;
    std::size_t nextAddress_ = 0;
    // fd_ is connecting, given up at connectGiveUp_.
    bool connecting_ = false;
    Clock::time_point connectGiveUp_{};
    std::chrono::milliseconds replyWait_ = kReplyWait;
    Clock::time_point nextTry_{};
    LinkWatch watch_;
    Batch batch_;
    std::vector<std::uint8_t> request_;
    std::vector<std::uint8_t> reply_;
    // The request in flight: `sent_` of its bytes sent so far, `received_`
    // of its reply's read.
    bool inFlight_ = false;
    Clock::time_point sentAt_{};
    std::size_t sent_ = 0;
    std::size_t received_ = 0;
    std::uint32_t replyBytes_ = 0;
};

} // namespace simlink
