#pragma once
// One value written to several simulator offsets in one exchange.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <cstdint>
#include <initializer_list>

namespace overhead {

// The exchange runs even after a failed queue call: it copies nothing then,
// and ends the failed chain before the next group. False when anything failed.
template <simlink::SpaceValue T>
bool writeSame(simlink::Link& link, std::initializer_list<std::uint32_t> offsets, T value)
{
    std::uint8_t bytes[sizeof(T)];
    simlink::encodeLE(value, bytes);
    bool queued = true;
    for (std::uint32_t offset : offsets)
        if (queued) queued = link.write(offset, sizeof(T), bytes);
    return link.process() && queued;
}

} // namespace overhead
