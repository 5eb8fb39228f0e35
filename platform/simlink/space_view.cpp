#include "platform/simlink/space_view.h"

#include "platform/simlink/link.h"

#include <algorithm>
#include <cstring>

namespace simlink {

SpaceView::SpaceView() : bytes_(kSpaceSize), known_(kSpaceSize) {}

void SpaceView::saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space)
{
    std::memcpy(bytes_.data() + offset, space, size);
    std::fill_n(known_.begin() + offset, size, 1);
}

void SpaceView::found(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space)
{
    std::memcpy(bytes_.data() + offset, space, size);
}

void SpaceView::forget()
{
    std::fill(known_.begin(), known_.end(), 0);
    owed_.clear();
    owedBytes_.clear();
}

bool SpaceView::known(std::uint32_t offset, std::uint32_t size) const
{
    return std::all_of(known_.begin() + offset, known_.begin() + offset + size,
                       [](std::uint8_t k) { return k != 0; });
}

bool SpaceView::seenAny(std::uint32_t offset, std::uint32_t size) const
{
    return std::any_of(known_.begin() + offset, known_.begin() + offset + size,
                       [](std::uint8_t k) { return k != 0; });
}

void SpaceView::believe(std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
                        const std::uint8_t* mask)
{
    Batch::layWrite(mask ? Batch::Kind::Bits : Batch::Kind::Always, bytes_.data() + offset, data,
                    mask, size);
}

bool SpaceView::lay(const Batch& batch, const Batch::Request& r, std::uint8_t* space)
{
    const std::uint8_t* data = batch.writeBytes(r);
    const std::uint8_t* extra = batch.extraBytes(r);
    Batch::Kind kind = r.kind;
    if (kind == Batch::Kind::Seen) {
        // Another process changed a byte since this link saw it: its value
        // stands.
        for (std::uint32_t i = 0; i < r.size; ++i)
            if (known_[r.offset + i] && space[r.offset + i] != bytes_[r.offset + i]) {
                believe(r.offset, r.size, data, nullptr);
                return false;
            }
        kind = Batch::Kind::Always;
    }
    const bool bits = kind == Batch::Kind::Bits;
    believe(r.offset, r.size, data, bits ? extra : nullptr);
    return Batch::layWrite(kind, space + r.offset, data, extra, r.size);
}

void SpaceView::owe(const Batch& batch, const Batch::Request& r)
{
    if (r.size == 0) return;
    const std::uint8_t* data = batch.writeBytes(r);
    const std::uint8_t* extra = batch.extraBytes(r);
    const std::uint8_t* seen = bytes_.data() + r.offset;
    Batch::Kind kind = r.kind;
    const std::uint8_t* after = nullptr; // the base or the mask
    switch (r.kind) {
    case Batch::Kind::Seen:
        // Over what the view holds; a range never seen goes as it is.
        kind = known(r.offset, r.size) ? Batch::Kind::Over : Batch::Kind::Always;
        after = seen;
        break;
    case Batch::Kind::Over:
    case Batch::Kind::Bits:
        after = extra;
        break;
    case Batch::Kind::Always:
        break;
    }
    // A value written again over its own last write, the kind unchanged,
    // takes that write's place: a pass that writes a value each time owes
    // it once.
    for (auto last = owed_.rbegin(); last != owed_.rend(); ++last) {
        if (last->offset + last->size <= r.offset || r.offset + r.size <= last->offset) continue;
        if (last->offset == r.offset && last->size == r.size && last->kind == kind &&
            (kind == Batch::Kind::Always ||
             (kind == Batch::Kind::Over &&
              std::memcmp(owedBytes_.data() + last->at, after, r.size) == 0))) {
            std::memcpy(owedBytes_.data() + last->at, data, r.size);
            believe(r.offset, r.size, data, nullptr);
            return;
        }
        break;
    }
    const std::size_t at = owedBytes_.size();
    owedBytes_.insert(owedBytes_.end(), data, data + r.size);
    if (kind != Batch::Kind::Always) owedBytes_.insert(owedBytes_.end(), after, after + r.size);
    owed_.push_back({r.offset, r.size, kind, at});
    believe(r.offset, r.size, data, kind == Batch::Kind::Bits ? extra : nullptr);
}

void SpaceView::settle(std::uint8_t* space,
                       std::vector<std::pair<std::uint32_t, std::uint32_t>>& changed)
{
    changed.clear();
    for (const Owed& o : owed_) {
        const std::uint8_t* data = owedBytes_.data() + o.at;
        if (Batch::layWrite(o.kind, space + o.offset, data, data + o.size, o.size))
            changed.emplace_back(o.offset, o.offset + o.size);
        found(o.offset, o.size, space + o.offset);
    }
    owed_.clear();
    owedBytes_.clear();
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

} // namespace simlink
