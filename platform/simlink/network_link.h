#pragma once
// The offset space of another computer, reached over TCP from the host that
// serves it (SpaceHost, `sim-offsets serve`). Each process() sends the queue
// as one request and waits for the reply with the bytes read; the host applies
// it under its space's lock, so an exchange is as whole for a remote program
// as for a local one. open() fails while the host cannot be reached or does
// not answer in this protocol, so the programs keep retrying as they would
// without a simulator. A connection lost in an exchange counts as losing the
// simulator: the exchanges fail, and the link connects again about once a
// second until the host answers, without ever waiting for that answer within
// an exchange. A lost link and its return are logged once each.

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"
#include "platform/simlink/link_watch.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

private:
    using Clock = std::chrono::steady_clock;
    bool connectToHost();
    bool exchange();
    void dropConnection();
    // The connection lost for `reason`.
    void lose(std::string_view reason);
    // True once a lost connection is open again and the host has answered.
    bool reconnect();
    // The host's answer to a new connection, if it has come.
    bool greeted();

    std::string host_;
    std::uint16_t port_;
    int fd_ = -1;
    bool open_ = false;
    // A new connection whose empty exchange has not been answered yet.
    bool greeting_ = false;
    Clock::time_point greetedBy_{};
    Clock::time_point nextTry_{};
    LinkWatch watch_;
    Batch batch_;
    std::vector<std::uint8_t> request_;
    std::vector<std::uint8_t> reply_;
};

} // namespace simlink
