#include "platform/simlink/batch.h"

#include "platform/simlink/link.h"

#include <cstring>

namespace simlink {

bool Batch::inSpace(std::uint32_t offset, std::uint32_t size)
{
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
    if (!admit(linkOpen, offset, size, src)) return false;
    const std::size_t at = writeData_.size();
    const auto* bytes = static_cast<const std::uint8_t*>(src);
    writeData_.insert(writeData_.end(), bytes, bytes + size);
    requests_.push_back({offset, size, nullptr, at});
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

void Batch::applyTo(std::uint8_t* space) const
{
    for (const Request& r : requests_) {
        if (r.size == 0) continue;
        if (r.dest)
            std::memcpy(r.dest, space + r.offset, r.size);
        else
            std::memcpy(space + r.offset, writeData_.data() + r.dataIndex, r.size);
    }
}

void Batch::reset()
{
    requests_.clear();
    writeData_.clear();
    chainFailed_ = false;
    chainReads_ = false;
    held_ = 0;
    heldBytes_ = 0;
}

} // namespace simlink
