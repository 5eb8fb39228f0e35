#pragma once
// The TCAS traffic table, copied from the simulator every 2 s into the
// traffic slots of the cycle state.

#include "platform/simlink/link.h"
#include "server/model/cycle_state.h"

namespace cycle {

// Reads the whole table in one exchange and decodes every slot. A slot whose
// entry empties keeps its values, only TrafficUsed clears; a failed exchange
// (the link not open) changes nothing.
void readTrafficTable(simlink::Link& link, State& state);

} // namespace cycle
