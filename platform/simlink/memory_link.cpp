/*
 * Runs the link rules over a plain byte vector in the process itself. Calls are queued in a Batch,
 * and process() applies them through the view and then empties the queue, whether or not the
 * exchange went through. Each link call is also logged with its result, and failures can be
 * injected into opening, queueing and exchanging. Direct access to the bytes goes through at(),
 * which checks the range.
 */
#include "platform/simlink/memory_link.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace simlink {

MemoryLink::MemoryLink() : space_(kSpaceSize, 0) {}

bool MemoryLink::open()
{
    // An injected failure does not close a link that is already open: open_ keeps its value, and
    // that value is returned.
    if (!openFails_) open_ = true;
    batch_.reset();
    calls_.push_back({Call::Kind::Open, 0, 0, open_, {}});
    return open_;
}

void MemoryLink::close()
{
    open_ = false;
    batch_.reset();
    view_.forget();
    calls_.push_back({Call::Kind::Close, 0, 0, true, {}});
}

void MemoryLink::failQueueAt(std::uint32_t offset)
{
    failOffsets_.push_back(offset);
}

void MemoryLink::clearFailures()
{
    openFails_ = false;
    exchangesFail_ = false;
    failCountdown_ = 0;
    failOffsets_.clear();
}

bool MemoryLink::read(std::uint32_t offset, std::uint32_t size, void* dest)
{
    bool injected =
        std::find(failOffsets_.begin(), failOffsets_.end(), offset) != failOffsets_.end();
    // Failing the chain also drops what it queued before, and later calls are refused until
    // process() resets the batch.
    if (injected) batch_.failChain();
    bool ok = !injected && batch_.addRead(open_, offset, size, dest);
    calls_.push_back({Call::Kind::Read, offset, size, ok, {}});
    return ok;
}

bool MemoryLink::write(std::uint32_t offset, std::uint32_t size, const void* src)
{
    return logWrite(offset, size, src, nullptr);
}

bool MemoryLink::writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                           const void* mask)
{
    return logWrite(offset, size, src, mask);
}

bool MemoryLink::logWrite(std::uint32_t offset, std::uint32_t size, const void* src,
                          const void* mask)
{
    bool injected =
        std::find(failOffsets_.begin(), failOffsets_.end(), offset) != failOffsets_.end();
    if (injected) batch_.failChain();
    bool ok = !injected && (mask ? batch_.addWriteBits(open_, offset, size, src, mask)
                                 : batch_.addWrite(open_, offset, size, src));
    Call call{Call::Kind::Write, offset, size, ok, {}};
    // The bytes are logged even when the write was refused, so the log shows what was attempted.
    if (src && size > 0) {
        const auto* b = static_cast<const std::uint8_t*>(src);
        call.data.assign(b, b + size);
    }
    calls_.push_back(std::move(call));
    return ok;
}

bool MemoryLink::process()
{
    bool ok = open_ && !batch_.chainFailed() && !exchangesFail_ && failCountdown_ == 0;
    // Counted down after ok is settled: a count of 2 fails this exchange and the next, and the
    // third may go through. Exchanges that fail for another reason use up the count too.
    if (failCountdown_ > 0) --failCountdown_;
    if (ok) {
        ++exchanges_;
        // Runs before the queue is applied, so bytes it sets in the space are in place when this
        // exchange's requests run.
        if (onExchange_) onExchange_(*this);
        changed_.clear();
        view_.run(batch_, space_.data(), staged_, changed_);
        view_.deliver(batch_, staged_);
    }
    // Has to follow run() and deliver(), which both work from the queue. On a failed exchange it
    // also ends the failed chain, so the next call starts anew.
    batch_.reset();
    calls_.push_back({Call::Kind::Process, 0, 0, ok, {}});
    return ok;
}

const std::uint8_t* MemoryLink::at(std::uint32_t offset, std::size_t size) const
{
    // The size is checked before it is narrowed to 32 bits; 0x100000001 would otherwise pass as 1.
    if (size > kSpaceSize || !Batch::inSpace(offset, static_cast<std::uint32_t>(size)))
        throw std::out_of_range("offset range outside the space");
    return space_.data() + offset;
}

std::uint8_t* MemoryLink::at(std::uint32_t offset, std::size_t size)
{
    // Casting const away is sound because this overload runs on a non-const object, whose bytes
    // are writable.
    return const_cast<std::uint8_t*>(std::as_const(*this).at(offset, size));
}

void MemoryLink::setBytes(std::uint32_t offset, std::span<const std::uint8_t> bytes)
{
    // An empty span returns before at(), so its offset is not checked and nothing is thrown.
    if (bytes.empty()) return;
    std::memcpy(at(offset, bytes.size()), bytes.data(), bytes.size());
}

std::span<const std::uint8_t> MemoryLink::bytes(std::uint32_t offset, std::uint32_t size) const
{
    return {at(offset, size), size};
}

} // namespace simlink
