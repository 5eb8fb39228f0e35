#pragma once
// Which simulator link a program uses, picked once from A320_SIM_SPACE:
// "tcp:HOST:PORT" reaches the space another computer serves (NetworkLink);
// anything else names the local space's file (SharedSpace, its default path
// when unset). A file whose name starts with "tcp:" is named "./tcp:...".

#include "platform/simlink/link.h"

#include <memory>
#include <string>
#include <string_view>

namespace simlink {

inline constexpr std::string_view kNetworkPrefix = "tcp:";

// The link `spec` names (as A320_SIM_SPACE would). A "tcp:" value that is no
// HOST:PORT gives a link that never opens, and `error` says why.
std::unique_ptr<Link> makeLink(std::string_view spec, std::string& error);

// The link of A320_SIM_SPACE; a bad network address is told on stderr once,
// and the program then runs as it would without a simulator. A network link
// is watched between exchanges (NetworkLink::watchBetweenExchanges).
std::unique_ptr<Link> makeSimulatorLink();

// The A320_SIM_SPACE line of a program's usage text.
inline constexpr std::string_view kSimSpaceUsage =
    "  A320_SIM_SPACE   the simulator's offset space: a file (default\n"
    "                   /dev/shm/a320-offsets) or tcp:HOST:PORT of a served one\n";

} // namespace simlink
