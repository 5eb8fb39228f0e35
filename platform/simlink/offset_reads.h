#pragma once
// A fixed table of reads run as one exchange, each landing in its own slot.
// The exchange lands in a scratch copy, so a failed queue call or exchange
// keeps the last good bytes of every slot.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace simlink {

struct OffsetRead
{
    std::uint32_t offset;
    std::uint32_t size; // 1..8 bytes
};

// The bytes of one exchange's reads, one slot per read, in table order.
class OffsetReads
{
public:
    explicit OffsetReads(std::span<const OffsetRead> table);

    // Queues every read and runs the exchange; false when a queue call or the
    // exchange failed, and the last good bytes are then kept.
    bool exchange(Link& link);

    template <SpaceValue T, class Which> T get(Which which) const
    {
        return decodeLE<T>(slot(which).data());
    }
    template <class Which> std::span<const std::uint8_t> bytes(Which which) const
    {
        const auto i = static_cast<std::size_t>(which);
        return {slots_[i].data(), table_[i].size};
    }

private:
    template <class Which> const std::array<std::uint8_t, 8>& slot(Which which) const
    {
        return slots_[static_cast<std::size_t>(which)];
    }

    std::span<const OffsetRead> table_;
    std::vector<std::array<std::uint8_t, 8>> slots_;
    std::vector<std::array<std::uint8_t, 8>> incoming_;
};

} // namespace simlink
