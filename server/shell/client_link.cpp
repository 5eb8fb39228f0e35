/*
 * Wires the link server and the message parser to each other through callbacks. These hold
 * references to both objects, so neither may be called through them after the other is gone.
 */
#include "server/shell/client_link.h"

#include <QByteArray>

namespace shell {

void attachClientMessages(core::ClientMessages& messages, net::LinkServer& server)
{
    server.setOnReceivedFrom(
        [&messages](net::LinkServer::ConnectionId from, const QByteArray& text) {
            // The view borrows the received bytes and is good only during this call.
            messages.handleRead(
                from, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        });
    server.setOnClosed(
        [&messages](net::LinkServer::ConnectionId from) { messages.connectionClosed(from); });
    messages.setRelay([&server](net::LinkServer::ConnectionId from, std::string_view part) {
        server.relayFrom(from, QByteArray(part.data(), static_cast<qsizetype>(part.size())));
    });
    messages.setRecordBudget(
        [&server](net::LinkServer::ConnectionId from) { return server.takeRecordBudget(from); });
    messages.setLogBudget(
        [&server](net::LinkServer::ConnectionId from) { return server.takeLogLine(from); });
}

} // namespace shell
