#pragma once
// Writes of the cycle's handlers: each value goes out in its own exchange at
// once; a failure is not reported and changes nothing here.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <cstdint>

namespace cycle {

// The simulator's autopilot Mach (4 bytes, Mach x 65536).
inline constexpr std::uint32_t ApMachOffset = 0x07E8;

// Queues `value` (little-endian, its own width) and runs the exchange. The
// exchange runs after a failed queue call too, which ends the failed chain.
template <simlink::SpaceValue T> bool writeNow(simlink::Link& link, std::uint32_t offset, T value)
{
    std::uint8_t bytes[sizeof(T)];
    simlink::encodeLE(value, bytes);
    const bool queued = link.write(offset, sizeof(T), bytes);
    return link.process() && queued;
}

// Reads one value in its own exchange; false, with `value` unchanged, when it
// failed.
template <simlink::SpaceValue T> bool readNow(simlink::Link& link, std::uint32_t offset, T& value)
{
    std::uint8_t bytes[sizeof(T)]{};
    const bool queued = link.read(offset, sizeof(T), bytes);
    if (!link.process() || !queued) return false;
    value = simlink::decodeLE<T>(bytes);
    return true;
}

// The low 16 bits of a value, as a word of the user area holds them.
inline std::uint16_t low16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

} // namespace cycle
