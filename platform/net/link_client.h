#pragma once
// A client program's side of the TCP link. open() starts a connection and
// returns at once; a refused, closed or reset connection makes the link
// inactive without a word, and the program's reconnect timer opens it again.
// Other socket errors are logged and end the connection the same way.

#include "platform/net/framing.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <functional>

namespace net {

class LinkClient
{
public:
    // Whole records of one read; runs inside the handler guard.
    using Received = std::function<void(const QByteArray& records)>;

    LinkClient();
    ~LinkClient();
    LinkClient(const LinkClient&) = delete;
    LinkClient& operator=(const LinkClient&) = delete;

    // Starts connecting unless the link is already active.
    void open(const QString& host, quint16 port);
    // Hands on what it can of the unsent text, then ends the connection.
    void close();
    // Connecting or connected.
    bool isActive() const { return socket_.state() != QAbstractSocket::UnconnectedState; }
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    // Sends one record; false when not connected or when the backlog is full
    // (the record is then lost, as a key pressed while the link is down).
    bool send(const QByteArray& record);
    void setOnReceived(Received onReceived) { onReceived_ = std::move(onReceived); }
    qint64 backlog() const { return socket_.bytesToWrite(); }

private:
    QTcpSocket socket_;
    ClientBoundFraming framing_;
    Received onReceived_;
};

} // namespace net
