/*
 * Runs the client end of the link: each read goes through the framing, and the whole records that
 * come out reach the handler under the guard. Both open() and close() reset the framing, so half a
 * record from one connection is not joined to the next.
 */
#include "platform/net/link_client.h"

#include "platform/net/link_server.h"
#include "platform/text/guard.h"

#include <QtGlobal>

namespace net {

LinkClient::LinkClient()
{
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] {
        const QByteArray records = framing_.feed(socket_.readAll());
        if (!records.isEmpty() && onReceived_)
            text::guarded("server message", [&] { onReceived_(records); });
    });
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError error) {
                         if (!isQuietError(error))
                             qWarning("server connection: %s", qPrintable(socket_.errorString()));
                         // Makes the socket unconnected at once; open() does nothing while the
                         // link is active.
                         socket_.abort();
                     });
}

LinkClient::~LinkClient()
{
    // The handlers use framing_ and onReceived_, which are destroyed before socket_, so they are
    // cut off first.
    socket_.disconnect();
    socket_.abort();
}

void LinkClient::open(const QString& host, quint16 port)
{
    if (isActive()) return;
    framing_.reset();
    socket_.connectToHost(host, port);
}

void LinkClient::close()
{
    // abort() throws away unsent bytes, so what the system will take is handed over before it.
    if (isConnected()) socket_.flush();
    socket_.abort();
    framing_.reset();
}

bool LinkClient::send(const QByteArray& record)
{
    return writeCapped(socket_, record);
}

} // namespace net
