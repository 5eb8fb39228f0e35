#pragma once
// Serves this computer's offset space to programs on other computers
// (NetworkLink). Each request is applied as one exchange of the space, under
// its lock, so it stays whole for every program, local or remote. One thread
// serves every connection without ever waiting on one: a slow or silent
// client holds up only itself. A connection that moves no byte either way for
// the idle limit is closed, and when every place is taken the longest idle
// one makes room for a newcomer, so silent connections cannot lock the other
// computers out. Input is bounded: a malformed request, one larger than the
// bounds or one reaching outside the space closes that connection, and the
// log says why. A request with writes that meets a busy holder of the lock
// waits, unanswered, for the holder's next free moment (the connection's
// later requests behind it), kHoldBack at most; one that meets a holder that
// keeps the lock is refused at once. Each connection's writes are judged over what its program
// read (space_view.h), as its seen operations say. A request with writes
// goes through in the space, under its lock, or is refused whole: the host
// keeps nothing for a client but its connection and what its program read,
// and the client's link keeps the writes refused and sends them again.

#include "platform/simlink/shared_space.h"
#include "platform/simlink/wire_format.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace simlink {

class SpaceHost
{
public:
    using Log = std::function<void(const std::string&)>;
    // More would only be a client opening connections without end.
    static constexpr std::size_t kMaxConnections = 64;
    // Connects waiting to be taken up, at most.
    static constexpr int kBacklog = 256;
    // Any program exchanges far more often than that.
    static constexpr std::chrono::milliseconds kIdleLimit{10000};
    // How long a request with writes waits for a busy holder's next free
    // moment (SharedSpace::lockBusy) before it is refused: two cycles of a
    // bridge that holds the lock for most of every 50 ms.
    static constexpr std::chrono::milliseconds kHoldBack{100};
    // How long held requests tried again in one of the holder's free moments
    // take at most together, once one has been tried.
    static constexpr std::chrono::milliseconds kRetryShare{2};
    SpaceHost(std::filesystem::path space, Log log);
    ~SpaceHost();
    SpaceHost(const SpaceHost&) = delete;
    SpaceHost& operator=(const SpaceHost&) = delete;

    // Opens the space and listens on `address` (a name or a numeric address)
    // and `port` (0: any free one); on failure `error` says why.
    bool listen(const std::string& address, std::uint16_t port, std::string& error);
    std::uint16_t port() const { return port_; }
    // Before run(); kIdleLimit unless set.
    void setIdleLimit(std::chrono::milliseconds limit) { idleLimit_ = limit; }

    // Serves until stop(); closes every connection on the way out.
    void run();
    // Safe from another thread and from a signal handler.
    void stop();

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;
    void acceptAll();
    // Closes the connections idle for the limit; the wait until the next
    // one would be (-1: none open), in milliseconds for poll().
    int closeIdle();
    // False when the connection is to be closed.
    bool receive(Connection& c);
    // Answers the whole requests received, one reply at a time.
    bool serve(Connection& c);
    bool flush(Connection& c);
    // Tries again the requests held back that are due, in the order held.
    void tryHeld();
    // False when the request is held back for a busy holder's next free
    // moment: tried again, unanswered, until it goes through or kHoldBack.
    bool apply(Connection& c, const std::vector<wire::Op>& ops, std::uint32_t replyBytes);

    SharedSpace space_;
    Log log_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::chrono::milliseconds idleLimit_ = kIdleLimit;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<wire::Op> ops_;
    std::vector<Connection*> held_;
};

} // namespace simlink
