#pragma once
// Serves this computer's offset space to programs on other computers
// (NetworkLink). Each request is applied as one exchange of the space, under
// its lock, so it stays whole for every program, local or remote. One thread
// serves every connection without ever waiting on one: a slow or silent
// client holds up only itself. Input is bounded: a malformed request, one
// larger than the bounds or one reaching outside the space closes that
// connection, and the log says why.

#include "platform/simlink/shared_space.h"
#include "platform/simlink/wire_format.h"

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
    SpaceHost(std::filesystem::path space, Log log);
    ~SpaceHost();
    SpaceHost(const SpaceHost&) = delete;
    SpaceHost& operator=(const SpaceHost&) = delete;

    // Opens the space and listens on `address` (a name or a numeric address)
    // and `port` (0: any free one); on failure `error` says why.
    bool listen(const std::string& address, std::uint16_t port, std::string& error);
    std::uint16_t port() const { return port_; }

    // Serves until stop(); closes every connection on the way out.
    void run();
    // Safe from another thread and from a signal handler.
    void stop();

private:
    struct Connection;
    void acceptAll();
    // False when the connection is to be closed.
    bool receive(Connection& c);
    // Answers the whole requests received, one reply at a time.
    bool serve(Connection& c);
    bool flush(Connection& c);
    void apply(const std::vector<wire::Op>& ops, std::uint32_t replyBytes,
               std::vector<std::uint8_t>& out);

    SharedSpace space_;
    Log log_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<wire::Op> ops_;
};

} // namespace simlink
