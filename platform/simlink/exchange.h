#pragma once
// One value written to or read from the simulator in its own exchange, run at
// once, as the cycles' handlers do for each command.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <cstdint>

namespace simlink {

// Queues `value` (little-endian, its own width) at `offset` and runs the
// exchange; false when either failed. The exchange runs even after a failed
// queue call, so the failed chain ends here and the next command starts anew.
template <SpaceValue T> bool writeNow(Link& link, std::uint32_t offset, T value)
{
    std::uint8_t bytes[sizeof(T)];
    encodeLE(value, bytes);
    const bool queued = link.write(offset, sizeof(T), bytes);
    return link.process() && queued;
}

// As writeNow, but the value is read back in the same exchange: a chain with
// a read is never kept back by held writes (link.h), so true means the write
// has gone through, not that it waits for a later exchange that may fail.
template <SpaceValue T> bool writeThrough(Link& link, std::uint32_t offset, T value)
{
    std::uint8_t bytes[sizeof(T)], echo[sizeof(T)];
    encodeLE(value, bytes);
    const bool queued = link.write(offset, sizeof(T), bytes) && link.read(offset, sizeof(T), echo);
    return link.process() && queued;
}

// Reads one value in its own exchange; false, with `value` unchanged, when it
// failed.
template <SpaceValue T> bool readNow(Link& link, std::uint32_t offset, T& value)
{
    std::uint8_t bytes[sizeof(T)]{};
    const bool queued = link.read(offset, sizeof(T), bytes);
    if (!link.process() || !queued) return false;
    value = decodeLE<T>(bytes);
    return true;
}

// Reads the value at `offset`, then writes the bits `change(value)` changed,
// each in its own exchange: the other bits go out as the space holds them
// then, whatever another process set meanwhile. A failed read writes
// nothing: the change would be unknown; nor does a change of no bit.
template <SpaceValue T, class Change>
bool changeNow(Link& link, std::uint32_t offset, Change change)
{
    T value{};
    if (!readNow(link, offset, value)) return false;
    const T changed = change(value);
    std::uint8_t bytes[sizeof(T)], was[sizeof(T)], mask[sizeof(T)];
    encodeLE(changed, bytes);
    encodeLE(value, was);
    bool any = false;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        mask[i] = static_cast<std::uint8_t>(bytes[i] ^ was[i]);
        any = any || mask[i] != 0;
    }
    if (!any) return true;
    const bool queued = link.writeBits(offset, sizeof(T), bytes, mask);
    return link.process() && queued;
}

} // namespace simlink
