#include "clients/ewd/sim_reads.h"

namespace ewd {

namespace {

struct ReadSpec
{
    std::uint32_t offset;
    std::uint32_t size;
};

// In the order of SimRead.
constexpr ReadSpec kReads[] = {
    {0x332E, 2}, {0x2010, 8}, {0x2110, 8}, {0x2018, 8}, {0x2118, 8}, {0x2030, 8},
    {0x2130, 8}, {0x0918, 8}, {0x09B0, 8}, {0x08BE, 2}, {0x0956, 2}, {0x126C, 4},
    {0x0BDC, 4}, {0x02BC, 4}, {0x30F0, 2}, {0x30F8, 2},
};
static_assert(std::size(kReads) == static_cast<std::size_t>(SimRead::Count));

} // namespace

bool SimReads::exchange(simlink::Link& link)
{
    // The exchange lands in a scratch copy, so a failed one leaves the last
    // good values whole.
    std::array<std::array<std::uint8_t, 8>, kCount> incoming{};
    bool queued = true;
    for (std::size_t i = 0; i < kCount; ++i)
        queued = link.read(kReads[i].offset, kReads[i].size, incoming[i].data()) && queued;
    // The exchange runs even after a failed queue call, which ends that chain.
    if (!link.process() || !queued) return false;
    bytes_ = incoming;
    return true;
}

} // namespace ewd
