#pragma once
// Several commands to the simulator in one exchange, as the laws give them.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <cstdint>

namespace core {

// Writes queued one after the other and exchanged together: the first failed
// queue call ends the chain, and process() then ends it at the link.
class WriteChain
{
public:
    explicit WriteChain(simlink::Link& link) : link_(link) {}
    template <simlink::SpaceValue T> WriteChain& put(std::uint32_t offset, T value)
    {
        if (!ok_) return *this;
        std::uint8_t bytes[sizeof(T)];
        simlink::encodeLE(value, bytes);
        ok_ = link_.write(offset, sizeof(T), bytes);
        return *this;
    }
    bool process() { return link_.process() && ok_; }

private:
    simlink::Link& link_;
    bool ok_ = true;
};

} // namespace core
