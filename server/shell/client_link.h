#pragma once
// The client records on the network: what the link server receives goes to
// the message parser, and the parts it relays go out to every connection;
// each connection's records are handled within its record budget, and the
// lines about them logged within its log budget.

#include "platform/net/link_server.h"
#include "server/core/client_messages.h"

namespace shell {

void attachClientMessages(core::ClientMessages& messages, net::LinkServer& server);

} // namespace shell
