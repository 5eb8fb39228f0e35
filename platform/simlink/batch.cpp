/*
 * Builds a chain of link calls: each call is vetted, write bytes are copied into one buffer, and a
 * request stores an index into it because a pointer would dangle when the buffer grows. Requests
 * kept back from earlier chains sit at the front of both vectors, with held_ and heldBytes_
 * marking where the current chain begins. A refused call cuts both vectors back to those marks,
 * and the failure sticks until reset() or endFailedChain().
 */
#include "platform/simlink/batch.h"

#include "platform/simlink/link.h"

#include <cstring>

namespace simlink {

bool Batch::inSpace(std::uint32_t offset, std::uint32_t size)
{
    // The sum is taken in 64 bits so that a huge size cannot wrap back into range. Offset 0xFFFE
    // with size 2 just fits; the second test refuses an empty range at 0x10000.
    return std::uint64_t(offset) + size <= kSpaceSize && offset < kSpaceSize;
}

bool Batch::admit(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* buffer)
{
    if (chainFailed_) return false;
    if (!linkOpen || !inSpace(offset, size) || (size > 0 && buffer == nullptr)) {
        failChain();
        return false;
    }
    return true;
}

bool Batch::addRead(bool linkOpen, std::uint32_t offset, std::uint32_t size, void* dest)
{
    if (!admit(linkOpen, offset, size, dest)) return false;
    requests_.push_back({offset, size, dest, 0});
    chainReads_ = true;
    return true;
}

bool Batch::addWrite(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* src)
{
    return addWriteOf(Kind::Seen, linkOpen, offset, size, src, nullptr);
}

bool Batch::addWriteBits(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* src,
                         const void* mask)
{
    if (size > 0 && !mask) {
        failChain();
        return false;
    }
    return addWriteOf(Kind::Bits, linkOpen, offset, size, src, mask);
}

bool Batch::addTold(bool linkOpen, std::uint32_t offset, std::uint32_t size, const void* src)
{
    return addWriteOf(Kind::Told, linkOpen, offset, size, src, nullptr);
}

bool Batch::addWriteOf(Kind kind, bool linkOpen, std::uint32_t offset, std::uint32_t size,
                       const void* src, const void* extra)
{
    if (!admit(linkOpen, offset, size, src)) return false;
    const std::size_t at = writeData_.size();
    const auto* bytes = static_cast<const std::uint8_t*>(src);
    writeData_.insert(writeData_.end(), bytes, bytes + size);
    if (kind == Kind::Bits) {
        const auto* more = static_cast<const std::uint8_t*>(extra);
        // The mask goes directly behind the data, where extraBytes() looks for it.
        writeData_.insert(writeData_.end(), more, more + size);
    }
    requests_.push_back({offset, size, nullptr, at, kind});
    return true;
}

void Batch::failChain()
{
    chainFailed_ = true;
    chainReads_ = false;
    requests_.resize(held_);
    writeData_.resize(heldBytes_);
}

void Batch::keepBack()
{
    held_ = requests_.size();
    heldBytes_ = writeData_.size();
}

bool Batch::layWrite(Kind kind, std::uint8_t* to, const std::uint8_t* data,
                     const std::uint8_t* extra, std::uint32_t size)
{
    bool changed = false;
    for (std::uint32_t i = 0; i < size; ++i) {
        // With 0xF0 in the space, data 0x0F and mask 0x03, the result is 0xF0 | 0x03 = 0xF3.
        const auto b = kind == Kind::Bits
                           ? static_cast<std::uint8_t>((to[i] & ~extra[i]) | (data[i] & extra[i]))
                           : data[i];
        changed = changed || b != to[i];
        to[i] = b;
    }
    return changed;
}

void Batch::reset()
{
    // holding_ is left alone, so a hold outlasts the exchanges run within it.
    requests_.clear();
    writeData_.clear();
    chainFailed_ = false;
    chainReads_ = false;
    held_ = 0;
    heldBytes_ = 0;
}

} // namespace simlink
