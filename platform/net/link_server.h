#pragma once
// The server's side of the TCP link: accepts the client programs, hands on
// the whole records each connection sends, and sends texts to every
// connection. A connection that goes away (closed, aborted or reset by its
// peer) is dropped without a word; other socket errors are logged.
//
// A connection whose unsent backlog would pass kBacklogCap skips whole sends
// (a frame, a relayed record) until it has caught up, so a client that stops
// reading costs bounded memory and never gets half a frame.

#include "platform/net/framing.h"

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

namespace net {

inline constexpr qint64 kBacklogCap = 1024 * 1024;

class LinkServer
{
public:
    // Whole records of one read of one connection; runs inside the handler guard.
    using Received = std::function<void(const QByteArray& records)>;
    // A connection, told apart from every other one of the run: numbers are
    // never reused, so a peer that connects again is a new connection.
    using ConnectionId = quint64;
    using ReceivedFrom = std::function<void(ConnectionId from, const QByteArray& records)>;
    using Closed = std::function<void(ConnectionId)>;

    // `keywords` open the records clients send (for reassembly after a broken read).
    explicit LinkServer(std::vector<QByteArray> keywords);
    ~LinkServer();
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

    // Listens on every interface; port 0 picks a free one. False (logged) when
    // the port cannot be had.
    bool listen(quint16 port);
    quint16 port() const;
    // Stops listening and drops every connection.
    void close();
    void setOnReceived(Received onReceived) { onReceived_ = std::move(onReceived); }
    // Replaces setOnReceived's handler, for a reader that keeps state per connection.
    void setOnReceivedFrom(ReceivedFrom onReceived) { onReceivedFrom_ = std::move(onReceived); }
    // A connection went away (not called by close()).
    void setOnClosed(Closed onClosed) { onClosed_ = std::move(onClosed); }

    // Sends `text` to every connection, in the order they connected.
    void sendToAll(const QByteArray& text);

    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // Bytes accepted but not yet handed to the system, for connection `index`.
    qint64 backlog(int index) const;
    // Sends skipped by the backlog cap, over all connections.
    quint64 skippedSends() const { return skipped_; }

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        ServerBoundFraming framing;
        ConnectionId id;
    };
    void accept();
    void drop(QTcpSocket* socket);
    void readFrom(Connection& connection);

    std::vector<QByteArray> keywords_;
    QTcpServer server_;
    std::vector<std::unique_ptr<Connection>> connections_;
    Received onReceived_;
    ReceivedFrom onReceivedFrom_;
    Closed onClosed_;
    ConnectionId nextId_ = 1;
    quint64 skipped_ = 0;
};

// Whether a socket error is one of the ordinary ends of a connection that the
// programs pass over in silence.
bool isQuietError(QAbstractSocket::SocketError error);

// Writes `text` unless the socket's backlog would pass the cap (a socket with
// nothing pending takes any text whole). False when skipped or not connected.
bool writeCapped(QTcpSocket& socket, const QByteArray& text);

} // namespace net
