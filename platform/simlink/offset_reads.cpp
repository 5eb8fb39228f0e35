#include "platform/simlink/offset_reads.h"

namespace simlink {

OffsetReads::OffsetReads(std::span<const OffsetRead> table)
    : table_(table), slots_(table.size()), incoming_(table.size())
{
}

bool OffsetReads::exchange(Link& link)
{
    bool queued = true;
    for (std::size_t i = 0; i < table_.size(); ++i)
        queued = link.read(table_[i].offset, table_[i].size, incoming_[i].data()) && queued;
    // The exchange runs even after a failed queue call, which ends that chain.
    if (!link.process() || !queued) return false;
    slots_.swap(incoming_);
    return true;
}

} // namespace simlink
