#pragma once
// Writes the crew made that must reach the simulator, not merely be tried: a
// radio tuned on a busy bridge is kept until an exchange takes it through.

#include "platform/simlink/exchange.h"
#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace simlink {

class KeptWrites
{
public:
    // Writes `value` at once, after whatever is still kept; kept for later
    // exchanges when it did not go through. A newer value for the same bytes
    // takes the place of one still kept.
    template <SpaceValue T> void write(Link& link, std::uint32_t offset, T value)
    {
        std::erase_if(kept_,
                      [&](const Kept& k) { return k.offset == offset && k.size == sizeof(T); });
        // Run even after a failed queue call: its process() ends that chain.
        const bool queued = queue(link);
        if (writeThrough(link, offset, value) && queued) {
            kept_.clear();
            return;
        }
        Kept k{offset, sizeof(T), {}};
        encodeLE(value, k.bytes.data());
        kept_.push_back(k);
    }

    // Queues what is kept, in its order, ahead of the caller's own requests;
    // the caller reports the exchange with sent().
    bool queue(Link& link) const
    {
        return std::all_of(kept_.begin(), kept_.end(), [&](const Kept& k) {
            return link.write(k.offset, k.size, k.bytes.data());
        });
    }
    void sent(bool through)
    {
        if (through) kept_.clear();
    }
    bool empty() const { return kept_.empty(); }

private:
    struct Kept
    {
        std::uint32_t offset;
        std::uint32_t size;
        std::array<std::uint8_t, 8> bytes;
    };
    std::vector<Kept> kept_;
};

} // namespace simlink
