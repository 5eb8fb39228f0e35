#pragma once
// One value written to the simulator and exchanged at once, as the pass and
// the laws do for each command.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <cstdint>

namespace core {

// Queues `value` (little-endian, its own width) at `offset` and runs the
// exchange; false when either failed. The exchange runs even after a failed
// queue call, so the failed chain ends here and the next command starts anew.
template <simlink::SpaceValue T> bool writeNow(simlink::Link& link, std::uint32_t offset, T value)
{
    std::uint8_t bytes[sizeof(T)];
    simlink::encodeLE(value, bytes);
    const bool queued = link.write(offset, sizeof(T), bytes);
    return link.process() && queued;
}

} // namespace core
