/*
 * Accepts clients, frames what they send, and sends text to all of them within limits kept per
 * connection. Outgoing text is first added to what each connection is owed and then written by
 * flush(), at once for sendToAll() and after a short timer for relayFrom(), so that relays close
 * together share a write. Budgets refilled by elapsed time limit what a client may send and have
 * relayed. Warnings about clients draw on a shared pool of lines; what is held back is counted,
 * and writeSummaries() reports it and refills the pool.
 */
#include "platform/net/link_server.h"

#include "platform/text/guard.h"

#include <QtGlobal>
#include <algorithm>
#include <optional>
#include <utility>

namespace net {

bool isQuietError(QAbstractSocket::SocketError error)
{
    // A reset by the peer also arrives as RemoteHostClosedError.
    return error == QAbstractSocket::RemoteHostClosedError ||
           error == QAbstractSocket::ConnectionRefusedError;
}

bool writeCapped(QTcpSocket& socket, const QByteArray& text, qint64 cap)
{
    if (socket.state() != QAbstractSocket::ConnectedState) return false;
    const qint64 pending = socket.bytesToWrite();
    // A text is refused whole, not cut. With a cap of 100 and 60 bytes pending, 50 more are
    // refused, while an empty backlog takes a text of any size.
    if (pending > 0 && pending + text.size() > cap) return false;
    return socket.write(text) == text.size();
}

LinkServer::LinkServer(std::vector<QByteArray> keywords) : keywords_(std::move(keywords))
{
    clock_.start();
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    owedFlush_.setSingleShot(true);
    owedFlush_.setInterval(kOwedFlushMs);
    QObject::connect(&owedFlush_, &QTimer::timeout, &server_, [this] { flush(); });
    logSummary_.setSingleShot(true);
    logSummary_.setInterval(kLogSummaryMs);
    QObject::connect(&logSummary_, &QTimer::timeout, &server_, [this] { writeSummaries(); });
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
    owedFlush_.stop();
    logSummary_.stop();
    // The list is emptied before any socket is touched, so nothing that runs meanwhile finds a
    // half-closed connection in it.
    auto connections = std::move(connections_);
    connections_.clear();
    for (auto& c : connections) {
        if (!c->socket) continue;
        // Disconnected before the abort, so drop() does not run and onClosed_ is not called for
        // connections the server ends itself.
        c->socket->disconnect();
        c->socket->abort();
        // A received-record handler may be what closes the server, with this socket's signal still
        // on the stack, so the socket is deleted later.
        c->socket->deleteLater();
    }
}

void LinkServer::accept()
{
    // One signal can stand for several waiting clients, so the queue is emptied. Those over the
    // limit are taken out too and refused.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (connectionCount() >= kMaxConnections) {
            refuse(socket);
            continue;
        }
        auto connection = std::make_unique<Connection>(
            Connection{socket, ServerBoundFraming(keywords_), nextId_++});
        // A new connection starts with a full burst.
        connection->relayBytes = relayBurstBytes_;
        connection->refilledAtMs = clock_.elapsed();
        connection->recordsRefilledAtMs = connection->refilledAtMs;
        // Each connection has its own allocation, so this pointer stays good while connections_
        // grows or is moved. drop() and close() disconnect the socket, so the read handler cannot
        // run with it later.
        Connection* c = connection.get();
        connections_.push_back(std::move(connection));
        // Without a limit Qt would go on reading into memory while readFrom() is paused, and the
        // peer would not be slowed down.
        socket->setReadBufferSize(kReadChunk);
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

void LinkServer::refuse(QTcpSocket* socket)
{
    // Taken before the abort, which clears the peer address.
    const QString peer = socket->peerAddress().toString();
    socket->abort();
    socket->deleteLater();
    if (takePeerLine())
        qWarning("client connection from %s refused: %d are connected already", qPrintable(peer),
                 kMaxConnections);
    else
        ++refusedHeld_;
}

void LinkServer::drop(QTcpSocket* socket)
{
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [socket](const auto& c) { return c->socket == socket; });
    std::optional<ConnectionId> id;
    if (it != connections_.end()) {
        // Copied out, as the erase below destroys the connection and the handler still needs its
        // id.
        id = (*it)->id;
        // Told in the next summary, so a peer that connects again and again
        // costs no line for each.
        goneLinesHeld_ += (*it)->linesHeld;
        goneDropped_ += (*it)->droppedSinceSummary;
        connections_.erase(it);
    }
    // Its framing is gone: nothing of the socket may call back any more.
    socket->disconnect();
    socket->deleteLater();
    // Called last, when the connection is already out of the list. A socket that was not found
    // there is not reported.
    if (id && onClosed_) text::guarded("client connection closed", [&] { onClosed_(*id); });
}

void LinkServer::readFrom(Connection& connection)
{
    // With no record left in this pass, the connection is read again in the
    // next: what it sends meanwhile waits in the system, which slows a
    // flooding peer down instead of costing the pass its reading.
    if (recordsLeft(connection) == 0) {
        // One timer per connection is enough, however often new data is signalled during the
        // pause.
        if (connection.readPaused) return;
        connection.readPaused = true;
        // The timer carries the id and not a pointer, as the connection may be dropped before it
        // fires.
        QTimer::singleShot(kPassMs, &server_, [this, id = connection.id] {
            Connection* c = find(id);
            if (!c || !c->socket) return;
            c->readPaused = false;
            // Bytes that came in before or during the pause may raise no further signal, so they
            // are read from here.
            if (c->socket->bytesAvailable() > 0) readFrom(*c);
        });
        return;
    }
    // Reading charges nothing to the record budget. One read may hold more records than are left,
    // and takeRecordBudget() settles that record by record.
    const QByteArray records = connection.framing.feed(connection.socket->readAll());
    const ConnectionId id = connection.id;
    // `connection` may be gone once the handler has run (it may close the server).
    if (records.isEmpty()) return;
    // Only one handler runs; the one that takes the id goes first.
    if (onReceivedFrom_)
        text::guarded("client message", [&] { onReceivedFrom_(id, records); });
    else if (onReceived_)
        text::guarded("client message", [&] { onReceived_(records); });
}

void LinkServer::sendToAll(const QByteArray& text)
{
    // Added behind relays already owed, so the order is kept and the flush sends both together.
    oweToAll(text, kBacklogCap, true);
    flush();
}

LinkServer::Connection* LinkServer::find(ConnectionId id)
{
    const auto it = std::find_if(connections_.begin(), connections_.end(),
                                 [id](const auto& c) { return c->id == id; });
    return it == connections_.end() ? nullptr : it->get();
}

void LinkServer::oweToAll(const QByteArray& text, qint64 cap, bool frame)
{
    for (const auto& c : connections_) {
        if (!c->socket || c->socket->state() != QAbstractSocket::ConnectedState) continue;
        // Nothing pending takes any text whole.
        const qint64 pending = c->socket->bytesToWrite() + c->owed.size();
        if (pending > 0 && pending + text.size() > cap) {
            // The text is skipped whole, since a part of it would break the receiver's records.
            // skipped_ counts frames and relays alike, the connection's own count only frames.
            ++skipped_;
            if (frame) ++c->skippedFrames;
            continue;
        }
        c->owed += text;
    }
}

void LinkServer::flush()
{
    // All that is owed goes out now, so a waiting timer has nothing left to do.
    owedFlush_.stop();
    // A handler run by a write may drop connections: hold the sockets weakly.
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> writes;
    writes.reserve(connections_.size());
    // The owed text is moved out before the first write, so a flush() started from a handler
    // cannot send it twice.
    for (const auto& c : connections_)
        if (!c->owed.isEmpty()) writes.emplace_back(c->socket, std::exchange(c->owed, {}));
    for (const auto& [s, owed] : writes)
        if (s && s->state() == QAbstractSocket::ConnectedState) s->write(owed);
}

bool LinkServer::takeRelayBudget(Connection& sender, qint64 bytes)
{
    const qint64 now = clock_.elapsed();
    const qint64 earned = (now - sender.refilledAtMs) * relayBytesPerSecond_ / 1000;
    // At 100 bytes a second, 5 ms earn 500 / 1000 = 0 bytes. The time mark then stays where it is,
    // so short gaps add up instead of being lost.
    if (earned > 0) {
        sender.relayBytes = std::min(relayBurstBytes_, sender.relayBytes + earned);
        sender.refilledAtMs = now;
    }
    if (bytes <= sender.relayBytes) {
        sender.relayBytes -= bytes;
        return true;
    }
    // A refused text is not charged, so a smaller one may still pass.
    ++sender.droppedRelays;
    noteDropped(sender);
    if (!sender.overBudgetLogged) {
        // Set even if no line can be had, so each connection asks for this warning once; a refused
        // one counts in linesHeld.
        sender.overBudgetLogged = true;
        if (takeOnceLine(sender))
            qWarning("client connection %llu relays more than %lld bytes a second; its records "
                     "over that are not relayed",
                     static_cast<unsigned long long>(sender.id),
                     static_cast<long long>(relayBytesPerSecond_));
    }
    return false;
}

void LinkServer::relayFrom(ConnectionId from, const QByteArray& text)
{
    Connection* sender = find(from);
    // A record from a connection already gone has no one to charge: it goes
    // nowhere.
    if (!sender || !takeRelayBudget(*sender, text.size())) return;
    // The sender is charged once, however many receive the text, and is itself among the
    // receivers.
    oweToAll(text, kRelayBacklogShare, false);
    // A running timer is left alone: the first relay sets the time of the write, and later ones
    // join it without putting it off.
    if (!owedFlush_.isActive()) owedFlush_.start();
}

int LinkServer::recordsLeft(Connection& c)
{
    const qint64 passes = (clock_.elapsed() - c.recordsRefilledAtMs) / kPassMs;
    if (passes > 0) {
        // Summed in 64 bits and capped before the cast, so a long idle time cannot overflow the
        // int.
        c.recordsLeft =
            int(std::min<qint64>(kRecordsBurst, c.recordsLeft + passes * kRecordsPerPass));
        // Moved by whole passes only: after two and a half passes two are credited, and the half
        // counts towards the next.
        c.recordsRefilledAtMs += passes * kPassMs;
    }
    return c.recordsLeft;
}

bool LinkServer::takeRecordBudget(ConnectionId from)
{
    Connection* c = find(from);
    if (!c) return false;
    // recordsLeft() refills first, so the count taken from here is up to date.
    if (recordsLeft(*c) > 0) {
        --c->recordsLeft;
        return true;
    }
    ++c->droppedRecords;
    noteDropped(*c);
    if (!c->overRecordBudgetLogged) {
        c->overRecordBudgetLogged = true;
        if (takeOnceLine(*c))
            qWarning("client connection %llu sends more than %d records in %d ms (%d at once); "
                     "the records over that are dropped",
                     static_cast<unsigned long long>(c->id), kRecordsPerPass, kPassMs,
                     kRecordsBurst);
    }
    return false;
}

bool LinkServer::takeLogLine(ConnectionId from)
{
    Connection* c = find(from);
    // An id no longer connected gets no line, and nothing is counted for it.
    return c && takeLogLine(*c);
}

void LinkServer::armSummary()
{
    if (!logSummary_.isActive()) logSummary_.start();
}

bool LinkServer::takePeerLine()
{
    if (logLinesLeft_ > 0) {
        --logLinesLeft_;
        return true;
    }
    armSummary();
    return false;
}

bool LinkServer::takeLogLine(Connection& c)
{
    // The connection's own share is tested first, so one that has used it up takes nothing from
    // the shared pool. Its share shrinks only when the pool gave a line.
    if (c.logLinesLeft > 0 && takePeerLine()) {
        --c.logLinesLeft;
        return true;
    }
    ++c.linesHeld;
    // Needed here as well: with the own share used up, takePeerLine() was not called and has not
    // started the timer.
    armSummary();
    return false;
}

bool LinkServer::takeOnceLine(Connection& c)
{
    // Spends from the shared pool but not from the connection's own share. On refusal
    // takePeerLine() has already started the timer.
    if (takePeerLine()) return true;
    ++c.linesHeld;
    return false;
}

void LinkServer::noteDropped(Connection& c)
{
    ++c.droppedSinceSummary;
    armSummary();
}

void LinkServer::writeSummaries()
{
    const long long seconds = logSummary_.interval() / 1000;
    for (const auto& c : connections_) {
        if (c->linesHeld == 0 && c->droppedSinceSummary == 0) continue;
        qWarning("client connection %llu in the last %lld s: %llu records dropped over its "
                 "budgets, %llu lines about its records not logged",
                 static_cast<unsigned long long>(c->id), seconds,
                 static_cast<unsigned long long>(c->droppedSinceSummary),
                 static_cast<unsigned long long>(c->linesHeld));
        // Cleared once told, so the next summary covers only what came after it.
        c->linesHeld = c->droppedSinceSummary = 0;
    }
    if (goneLinesHeld_ > 0 || goneDropped_ > 0)
        qWarning("client connections closed in the last %lld s: %llu records dropped over their "
                 "budgets, %llu lines about their records not logged",
                 seconds, static_cast<unsigned long long>(goneDropped_),
                 static_cast<unsigned long long>(goneLinesHeld_));
    if (refusedHeld_ > 0)
        qWarning("client connections refused in the last %lld s and not logged: %llu", seconds,
                 static_cast<unsigned long long>(refusedHeld_));
    goneLinesHeld_ = goneDropped_ = refusedHeld_ = 0;
    // The pool is refilled only here, and the timer runs only after something was held back. Lines
    // spent before that stay spent until this summary.
    logLinesLeft_ = kPeerLogLinesPerPeriod;
}

void LinkServer::setRelayBudget(qint64 bytesPerSecond, qint64 burstBytes)
{
    relayBytesPerSecond_ = bytesPerSecond;
    relayBurstBytes_ = burstBytes;
    // A lower burst cuts what is left at once: 700 becomes 400 under a burst of 400. Under a burst
    // of 2000 it stays 700 and grows only as time earns more.
    for (auto& c : connections_)
        c->relayBytes = std::min(c->relayBytes, burstBytes);
}

const LinkServer::Connection* LinkServer::at(int index) const
{
    // The index is a place in the list, not an id, and shifts when an earlier connection is
    // dropped. Out of range gives null, which the callers below turn into 0.
    if (index < 0 || index >= connectionCount()) return nullptr;
    return connections_[static_cast<std::size_t>(index)].get();
}

qint64 LinkServer::backlog(int index) const
{
    const Connection* c = at(index);
    // The same sum that oweToAll() holds against its cap: bytes the socket has not sent plus text
    // not yet flushed.
    return c && c->socket ? c->socket->bytesToWrite() + c->owed.size() : 0;
}

quint64 LinkServer::skippedFrames(int index) const
{
    const Connection* c = at(index);
    return c ? c->skippedFrames : 0;
}

quint64 LinkServer::droppedRelays(int index) const
{
    const Connection* c = at(index);
    return c ? c->droppedRelays : 0;
}

quint64 LinkServer::droppedRecords(int index) const
{
    const Connection* c = at(index);
    return c ? c->droppedRecords : 0;
}

} // namespace net
