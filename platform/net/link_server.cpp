#include "platform/net/link_server.h"

#include "platform/text/guard.h"

#include <QtGlobal>
#include <algorithm>
#include <optional>

namespace net {

bool isQuietError(QAbstractSocket::SocketError error)
{
    // A reset by the peer also arrives as RemoteHostClosedError.
    return error == QAbstractSocket::RemoteHostClosedError ||
           error == QAbstractSocket::ConnectionRefusedError;
}

bool writeCapped(QTcpSocket& socket, const QByteArray& text)
{
    if (socket.state() != QAbstractSocket::ConnectedState) return false;
    const qint64 pending = socket.bytesToWrite();
    if (pending > 0 && pending + text.size() > kBacklogCap) return false;
    return socket.write(text) == text.size();
}

LinkServer::LinkServer(std::vector<QByteArray> keywords) : keywords_(std::move(keywords))
{
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
}

LinkServer::~LinkServer()
{
    close();
}

bool LinkServer::listen(quint16 port)
{
    if (server_.listen(QHostAddress::Any, port)) return true;
    qWarning("cannot listen on port %u: %s", unsigned(port), qPrintable(server_.errorString()));
    return false;
}

quint16 LinkServer::port() const
{
    return server_.serverPort();
}

void LinkServer::close()
{
    server_.close();
    auto connections = std::move(connections_);
    connections_.clear();
    for (auto& c : connections) {
        if (!c->socket) continue;
        c->socket->disconnect();
        c->socket->abort();
        c->socket->deleteLater();
    }
}

void LinkServer::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>(
            Connection{socket, ServerBoundFraming(keywords_), nextId_++});
        Connection* c = connection.get();
        connections_.push_back(std::move(connection));
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, c] { readFrom(*c); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                         [socket](QAbstractSocket::SocketError error) {
                             if (!isQuietError(error))
                                 qWarning("client connection: %s",
                                          qPrintable(socket->errorString()));
                         });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket,
                         [this, socket] { drop(socket); });
    }
}

void LinkServer::drop(QTcpSocket* socket)
{
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [socket](const auto& c) { return c->socket == socket; });
    std::optional<ConnectionId> id;
    if (it != connections_.end()) {
        id = (*it)->id;
        connections_.erase(it);
    }
    // Its framing is gone: nothing of the socket may call back any more.
    socket->disconnect();
    socket->deleteLater();
    if (id && onClosed_) text::guarded("client connection closed", [&] { onClosed_(*id); });
}

void LinkServer::readFrom(Connection& connection)
{
    const QByteArray records = connection.framing.feed(connection.socket->readAll());
    const ConnectionId id = connection.id;
    // `connection` may be gone once the handler has run (it may close the server).
    if (records.isEmpty()) return;
    if (onReceivedFrom_)
        text::guarded("client message", [&] { onReceivedFrom_(id, records); });
    else if (onReceived_)
        text::guarded("client message", [&] { onReceived_(records); });
}

void LinkServer::sendToAll(const QByteArray& text)
{
    std::vector<QPointer<QTcpSocket>> sockets;
    sockets.reserve(connections_.size());
    for (const auto& c : connections_)
        sockets.push_back(c->socket);
    for (const auto& s : sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState && !writeCapped(*s, text))
            ++skipped_;
}

qint64 LinkServer::backlog(int index) const
{
    if (index < 0 || index >= connectionCount()) return 0;
    const auto& s = connections_[static_cast<std::size_t>(index)]->socket;
    return s ? s->bytesToWrite() : 0;
}

} // namespace net
