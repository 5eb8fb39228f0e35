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
    // Ends the chain from outside (an injected failure).
    void failChain();
    bool chainFailed() const { return chainFailed_; }
    bool empty() const { return requests_.empty(); }
    bool hasWrites() const { return !writeData_.empty(); }

    // Copies every request against `space` (kSpaceSize bytes) in queue order.
    void applyTo(std::uint8_t* space) const;
    // Forgets the queue and starts a new chain.
    void reset();

    static bool inSpace(std::uint32_t offset, std::uint32_t size);

    struct Request
    {
        std::uint32_t offset;
        std::uint32_t size;
        void* dest;            // nullptr for a write
        std::size_t dataIndex; // into writeData_, for a write
    };
    // The queue as it stands, for a link that sends it elsewhere.
    const std::vector<Request>& requests() const { return requests_; }
    const std::uint8_t* writeBytes(const Request& r) const
    {
        return writeData_.data() + r.dataIndex;
    }

private:
    bool admit(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* buffer);

    std::vector<Request> requests_;
    std::vector<std::uint8_t> writeData_;
    bool chainFailed_ = false;
};

} // namespace simlink
