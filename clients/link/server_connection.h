#pragma once
// A client program's connection to fmgs-server: opened at once when the
// settings file was good, otherwise by the reconnect timer; kept open by that
// timer for as long as the program runs, without a word when the server is
// absent, refuses or drops the connection. The connection text says
// "Connected" only while the server's frames keep arriving: each frame ends
// with "#CONNECTED#fin#", which sets ConnectedFlag, and every 500 ms the text
// is refreshed from the flag and the flag cleared.
//
// What arrives is cut into whole records (a record cut by a read boundary is
// put back together first), split at "##", parts that do not end "fin#" are
// dropped, and every other part goes to the program's reader, each inside its
// own handler guard, so a field that does not convert loses only its record.
//
// The program redraws once per frame at most: after the frame's marker when a
// part of it changed what the program shows (a part that failed part way
// counts as a change), or at the end of a read that held no marker. Parts it
// does not read, such as the relays of other clients, change nothing. Changes
// after the last marker of a read wait for their own frame's marker.

#include "clients/link/link_params.h"
#include "clients/link/network_config.h"
#include "platform/net/link_client.h"
#include "platform/timing/timer.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace clientlink {

class ServerConnection
{
public:
    // One part of a received text: "#KEYWORD...fin#", any keyword but the
    // connected marker. Returns whether it changed what the program shows.
    using PartReader = std::function<bool(std::string_view part)>;

    ServerConnection(timing::Clock& clock, const ClientLinkParams& params, LinkSettings settings);
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    void setPartReader(PartReader reader) { reader_ = std::move(reader); }
    // The program's redraw, run as the rule above says.
    void setOnRedraw(std::function<void()> f) { onRedraw_ = std::move(f); }
    // Sees each received text whole, before it is split (a program's log).
    void setOnText(std::function<void(std::string_view text)> f) { onText_ = std::move(f); }
    // Runs after each refresh of the connection text.
    void setOnConnectionText(std::function<void()> f) { onConnectionText_ = std::move(f); }

    const LinkSettings& settings() const { return settings_; }
    const std::string& connectionText() const { return connectionText_; }

    // Hands one record to the server; false (and the record lost) when the
    // link is not connected.
    bool send(std::string_view record);
    bool isConnected() const { return client_.isConnected(); }
    bool isActive() const { return client_.isActive(); }

    // Closes the link for good: the reconnect timer stops.
    void close();

    // What one read delivered, as whole records; the socket calls it, a test
    // may too.
    void takeRecords(const QByteArray& records);

    // 1 from a "#CONNECTED#" record to the next refresh of the connection text.
    std::uint8_t ConnectedFlag = 0;

    timing::Timer& connectionTextTimer() { return connectionTextTimer_; }
    timing::Timer& reconnectTimer() { return reconnectTimer_; }

private:
    void refreshConnectionText();
    void reconnect();
    void redrawWhenChanged();

    const ClientLinkParams& params_;
    LinkSettings settings_;
    net::LinkClient client_;
    std::string connectionText_;
    PartReader reader_;
    std::function<void(std::string_view)> onText_;
    std::function<void()> onConnectionText_;
    std::function<void()> onRedraw_;
    // A part read since the last redraw changed what the program shows.
    bool changed_ = false;
    std::vector<std::string_view> parts_;
    timing::Timer connectionTextTimer_;
    timing::Timer reconnectTimer_;
};

} // namespace clientlink
