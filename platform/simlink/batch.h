#pragma once
// The queue of one chain of link calls, shared by the link implementations so
// that they all keep the same call rules (see link.h). Storage is reused from
// one exchange to the next: a steady cycle queues without allocating.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace simlink {

class Batch
{
public:
    // Queue calls; false (and the chain ended) when the link is down, a
    // previous call of the chain failed, or the range leaves the space.
    bool addRead(bool linkOpen, std::uint32_t offset, std::uint32_t size, void* dest);
    bool addWrite(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* src);
    // A write of the bits set in `mask` alone: the other bits stay as the
    // space holds them when it goes out.
    bool addWriteBits(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* src,
                      const void* mask);
    // A host's: what a peer's program read of those bytes, taken into the
    // peer's view at its place in the exchange, so that the writes after it
    // are judged over it; nothing of it reaches the space.
    bool addTold(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* src);
    // Ends the chain from outside (an injected failure). Writes kept back
    // from earlier chains stay.
    void failChain();
    bool chainFailed() const { return chainFailed_; }
    // Nothing queued and nothing kept back.
    bool empty() const { return requests_.empty(); }
    bool hasWrites() const { return !writeData_.empty(); }

    // While holding, a chain of writes alone is kept back at its process()
    // and goes out ahead of the next exchange: the one-value commands of a
    // pass then share a few exchanges instead of one each.
    void setHolding(bool on) { holding_ = on; }
    // This chain is to be kept back rather than exchanged.
    bool keepsBack() const
    {
        return holding_ && !chainFailed_ && !chainReads_ && requests_.size() > held_;
    }
    // The chain joins the writes kept back, and a new one starts.
    void keepBack();
    bool holdsWrites() const { return held_ > 0; }
    // The requests kept back, first in requests().
    std::size_t heldCount() const { return held_; }
    bool chainEmpty() const { return requests_.size() == held_; }
    // Starts a new chain after a failed one; what was kept back stays.
    void endFailedChain() { chainFailed_ = false; }

    // Forgets the queue, writes kept back included, and starts a new chain.
    void reset();

    static bool inSpace(std::uint32_t offset, std::uint32_t size);

    // How a write goes out. `Seen`: over what its program read of those
    // bytes (space_view.h); `Bits`: the bits of the mask that follows the
    // data; `Told`: not at all (addTold).
    enum class Kind : std::uint8_t { Seen, Bits, Told };
    struct Request
    {
        std::uint32_t offset;
        std::uint32_t size;
        void* dest;            // nullptr for a write
        std::size_t dataIndex; // into writeData_, for a write
        Kind kind = Kind::Seen;
    };
    // The queue as it stands, for a link that sends it elsewhere.
    const std::vector<Request>& requests() const { return requests_; }
    const std::uint8_t* writeBytes(const Request& r) const
    {
        return writeData_.data() + r.dataIndex;
    }
    // A `Bits` write's mask, `size` bytes.
    const std::uint8_t* extraBytes(const Request& r) const
    {
        return writeData_.data() + r.dataIndex + r.size;
    }
    // Lays `size` bytes of `data` of a write of `kind` on `to` as they are,
    // or the bits of `extra`, its mask; true when a byte changed.
    static bool layWrite(Kind kind, std::uint8_t* to, const std::uint8_t* data,
                         const std::uint8_t* extra, std::uint32_t size);

private:
    bool admit(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* buffer);
    bool addWriteOf(Kind kind, bool linkOpen, std::uint32_t offset, std::uint32_t size,
                    const void* src, const void* extra);

    std::vector<Request> requests_;
    std::vector<std::uint8_t> writeData_;
    bool chainFailed_ = false;
    bool holding_ = false;
    bool chainReads_ = false;   // the chain has a read
    std::size_t held_ = 0;      // requests kept back, ahead of the chain's
    std::size_t heldBytes_ = 0; // their bytes in writeData_
};

} // namespace simlink
