/*
 * A socket callback and two timers drive the link. Each read passes through takeRecords: first
 * whole to the text callback, then split and part by part to the reader, whose results decide the
 * redraw. The marker sets ConnectedFlag, which the text timer turns into the connection text,
 * while the reconnect timer opens the link whenever it finds it inactive.
 */
#include "clients/link/server_connection.h"

#include "common/wire/split.h"
#include "platform/text/guard.h"
#include "platform/text/latin1.h"

namespace clientlink {

namespace {

constexpr std::string_view kConnectedMarker = "#CONNECTED#";

} // namespace

ServerConnection::ServerConnection(timing::Clock& clock, const ClientLinkParams& params,
                                   LinkSettings settings)
    : params_(params), settings_(std::move(settings)), connectionText_(params.notConnectedText),
      connectionTextTimer_(
          clock, kConnectionTextIntervalMs, [this] { refreshConnectionText(); },
          "connectionTextTimer"),
      reconnectTimer_(
          clock, params.reconnectIntervalMs, [this] { reconnect(); }, "reconnectTimer")
{
    // Set before the first reconnect, so the callback is in place when the link opens.
    client_.setOnReceived([this](const QByteArray& records) { takeRecords(records); });
    if (settings_.openAtOnce) reconnect();
    connectionTextTimer_.start();
    reconnectTimer_.start();
}

bool ServerConnection::send(std::string_view record)
{
    return client_.send(QByteArray(record.data(), static_cast<qsizetype>(record.size())));
}

void ServerConnection::close()
{
    // Stopped first, or a later tick would find the client inactive and open the link again.
    reconnectTimer_.stop();
    client_.close();
}

void ServerConnection::takeRecords(const QByteArray& records)
{
    const std::string_view text(records.constData(), std::size_t(records.size()));
    if (onText_) text::guarded("received text", [&] { onText_(text); });
    wire::SplitMessageParts(text, wire::Incomplete::Blank, parts_);
    bool frameEnded = false;
    for (const std::string_view part : parts_) {
        if (part.empty()) continue;
        if (part.starts_with(kConnectedMarker)) {
            ConnectedFlag = 1;
            frameEnded = true;
            redrawWhenChanged();
            continue;
        }
        if (!reader_) continue;
        // One reference captured, so that the guard's function allocates
        // nothing; a part is a change unless the reader says otherwise.
        struct Read
        {
            const PartReader& reader;
            std::string_view part;
            // Stays true when the reader throws, since the assignment below is then skipped: a
            // part applied half way still gets its redraw.
            bool changed = true;
        } read{reader_, part};
        text::guarded("server record", [&read] { read.changed = read.reader(read.part); });
        changed_ = changed_ || read.changed;
    }
    if (!frameEnded) redrawWhenChanged();
}

void ServerConnection::redrawWhenChanged()
{
    if (!changed_) return;
    // Cleared before the callback runs, so a redraw that throws is not run again until something
    // else changes.
    changed_ = false;
    if (onRedraw_) text::guarded("redraw", onRedraw_);
}

void ServerConnection::refreshConnectionText()
{
    connectionText_ = ConnectedFlag == 1 ? kConnectedText : params_.notConnectedText;
    // A marker that arrives between the ticks at 0 and 500 ms shows as connected at 500; with none
    // after it, the text turns back at 1000.
    ConnectedFlag = 0;
    if (onConnectionText_) onConnectionText_();
}

void ServerConnection::reconnect()
{
    if (!client_.isActive()) client_.open(text::fromLatin1(settings_.host), settings_.port);
}

} // namespace clientlink
