#include "platform/simlink/space_view.h"

#include "platform/simlink/link.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace simlink {

SpaceView::SpaceView() : base_(kSpaceSize), read_(kSpaceSize) {}

void SpaceView::saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes)
{
    std::memcpy(base_.data() + offset, bytes, size);
    std::fill_n(read_.begin() + offset, size, 1);
}

bool SpaceView::seenAny(std::uint32_t offset, std::uint32_t size) const
{
    return std::any_of(read_.begin() + offset, read_.begin() + offset + size,
                       [](std::uint8_t r) { return r != 0; });
}

void SpaceView::forget()
{
    std::fill(read_.begin(), read_.end(), 0);
}

bool SpaceView::needless(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                         const std::uint8_t* data) const
{
    // Where the space holds the base the write lays what is there; where not,
    // it is left out.
    return kind == Batch::Kind::Seen && size > 0 &&
           std::all_of(read_.begin() + offset, read_.begin() + offset + size,
                       [](std::uint8_t r) { return r != 0; }) &&
           std::memcmp(base_.data() + offset, data, size) == 0;
}

bool SpaceView::lay(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                    const std::uint8_t* data, const std::uint8_t* extra, std::uint8_t* space)
{
    if (needless(kind, offset, size, data)) return false;
    if (kind == Batch::Kind::Seen)
        for (std::uint32_t i = offset; i < offset + size; ++i)
            if (read_[i] && space[i] != base_[i]) return false;
    Batch::layWrite(kind, base_.data() + offset, data, extra, size);
    return Batch::layWrite(kind, space + offset, data, extra, size);
}

void SpaceView::run(const Batch& batch, std::uint8_t* space, std::vector<std::uint8_t>& staged,
                    Ranges& changed)
{
    std::size_t readBytes = 0;
    for (const auto& r : batch.requests())
        if (r.dest) readBytes += r.size;
    staged.resize(readBytes);
    std::size_t at = 0;
    for (const auto& r : batch.requests()) {
        if (r.size == 0) continue;
        if (r.dest) {
            std::memcpy(staged.data() + at, space + r.offset, r.size);
            at += r.size;
        } else if (lay(batch, r, space)) {
            changed.emplace_back(r.offset, r.offset + r.size);
        }
    }
}

void SpaceView::deliver(const Batch& batch, const std::vector<std::uint8_t>& staged, bool see)
{
    std::size_t at = 0;
    for (const auto& r : batch.requests()) {
        if (!r.dest || r.size == 0) continue;
        std::memcpy(r.dest, staged.data() + at, r.size);
        if (see) saw(r.offset, r.size, staged.data() + at);
        at += r.size;
    }
}

OwedWrites::Owed* OwedWrites::lastOver(std::uint32_t offset, std::uint32_t size)
{
    for (auto last = owed_.rbegin(); last != owed_.rend(); ++last)
        if (last->offset < offset + size && offset < last->offset + last->size) return &*last;
    return nullptr;
}

void OwedWrites::write(const View& view, Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                       const std::uint8_t* data, const std::uint8_t* extra)
{
    if (size == 0) return;
    const bool bits = kind == Batch::Kind::Bits;
    if (Owed* last = lastOver(offset, size);
        last && last->view == view && last->offset == offset && last->size == size) {
        const std::uint8_t* lastBytes = bytes_.data() + last->at;
        // Just read as it is written: the write can change nothing.
        if (!last->write && !bits && std::memcmp(lastBytes, data, size) == 0) return;
        if (last->write && last->kind == kind &&
            (!bits || std::memcmp(lastBytes + size, extra, size) == 0)) {
            std::memcpy(bytes_.data() + last->at, data, size);
            return;
        }
    }
    const std::size_t at = bytes_.size();
    bytes_.insert(bytes_.end(), data, data + size);
    if (bits) bytes_.insert(bytes_.end(), extra, extra + size);
    owed_.push_back({view, true, kind, offset, size, at});
}

void OwedWrites::saw(const View& view, std::uint32_t offset, std::uint32_t size,
                     const std::uint8_t* bytes)
{
    if (size == 0) return;
    if (owed_.empty()) {
        view->saw(offset, size, bytes);
        return;
    }
    // The same read again changes nothing: a pass that reads a value each
    // time while the lock is kept owes it once.
    const Owed* last = lastOver(offset, size);
    if (last && !last->write && last->view == view && last->offset == offset &&
        last->size == size && std::memcmp(bytes_.data() + last->at, bytes, size) == 0)
        return;
    const std::size_t at = bytes_.size();
    bytes_.insert(bytes_.end(), bytes, bytes + size);
    owed_.push_back({view, false, Batch::Kind::Seen, offset, size, at});
}

void OwedWrites::settle(std::uint8_t* space, Ranges& changed)
{
    changed.clear();
    for (const Owed& o : owed_) {
        const std::uint8_t* data = bytes_.data() + o.at;
        if (!o.write)
            o.view->saw(o.offset, o.size, data);
        else if (o.view->lay(o.kind, o.offset, o.size, data, data + o.size, space))
            changed.emplace_back(o.offset, o.offset + o.size);
    }
    clear();
    std::sort(changed.begin(), changed.end());
    std::size_t kept = 0;
    for (const auto& range : changed) {
        if (kept > 0 && range.first <= changed[kept - 1].second)
            changed[kept - 1].second = std::max(changed[kept - 1].second, range.second);
        else
            changed[kept++] = range;
    }
    changed.resize(kept);
}

std::string OwedWrites::describe() const
{
    std::string text;
    for (const Owed& o : owed_) {
        if (!o.write) continue;
        char one[48];
        std::snprintf(one, sizeof one, "%s0x%04X (%u byte%s)", text.empty() ? "" : ", ", o.offset,
                      o.size, o.size == 1 ? "" : "s");
        text += one;
    }
    return text;
}

void OwedWrites::clear()
{
    owed_.clear();
    bytes_.clear();
}

} // namespace simlink
