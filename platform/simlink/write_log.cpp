#include "platform/simlink/write_log.h"

#include "platform/simlink/link.h"
#include "platform/simlink/wire_format.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace simlink {

namespace {

// A write kept, `size` bytes a lane: as OwedWrites::store keeps it (data,
// mask, base, read), then which of its base an own write laid, and the
// base, read marks and own marks it takes back to when left out.
struct Lanes
{
    std::uint8_t *data, *mask, *base, *read, *own, *back, *backRead, *backOwn;
};
Lanes lanesOf(std::uint8_t* at, std::uint32_t size)
{
    const std::size_t n = size;
    return {at, at + n, at + 2 * n, at + 3 * n, at + 4 * n, at + 5 * n, at + 6 * n, at + 7 * n};
}

bool anyMarked(const std::uint8_t* flags, std::uint32_t size)
{
    return std::any_of(flags, flags + size, [](std::uint8_t f) { return f != 0; });
}

} // namespace

WriteLog::WriteLog(SpaceView& view, std::vector<std::uint8_t>& copy,
                   std::vector<std::uint8_t>& have, std::vector<std::uint8_t>& untold)
    : view_(view), copy_(copy), have_(have), untold_(untold), ownLaid_(kSpaceSize),
      covered_(kSpaceSize)
{
}

void WriteLog::keep(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                    const std::uint8_t* data, const std::uint8_t* extra)
{
    // A few bytes a lane, without a library call.
    const std::size_t at = bytes_.size();
    bytes_.resize(at + bytesOf(size));
    const Lanes l = lanesOf(bytes_.data() + at, size);
    copyFew(l.data, data, size);
    if (kind == Batch::Kind::Bits)
        copyFew(l.mask, extra, size);
    else
        fillFew(l.mask, 0, size);
    copyFew(l.base, view_.base(offset), size);
    view_.readFlags(offset, size, l.read);
    copyFew(l.own, ownLaid_.data() + offset, size);
    copyFew(l.back, l.base, size);
    copyFew(l.backRead, l.read, size);
    copyFew(l.backOwn, l.own, size);
    ++live_;
    liveBytes_ += bytesOf(size);
}

void WriteLog::layTaken(const Entry& e, const std::uint8_t* data, const std::uint8_t* extra)
{
    view_.layTaken(e.kind, e.offset, e.size, data, extra, copy_.data());
    fillFew(ownLaid_.data() + e.offset, 1, e.size);
}

std::size_t WriteLog::sent(std::uint64_t seq, Batch::Kind kind, std::uint32_t offset,
                           std::uint32_t size, const std::uint8_t* data, const std::uint8_t* extra,
                           bool laid)
{
    entries_.push_back({seq, offset, size, bytes_.size(), kind, false, laid, false});
    keep(kind, offset, size, data, extra);
    if (laid) layTaken(entries_.back(), data, extra);
    return entries_.size() - 1;
}

void WriteLog::readBefore(std::size_t entry, std::uint32_t at, std::uint8_t value)
{
    const Entry& e = entries_[entry];
    const Lanes l = lanesOf(bytes_.data() + e.at, e.size);
    const std::uint32_t i = at - e.offset;
    l.back[i] = value;
    l.backRead[i] = 1;
    l.backOwn[i] = 0;
}

std::size_t WriteLog::owe(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                          const std::uint8_t* data, const std::uint8_t* extra, bool laid)
{
    Entry* last = nullptr;
    for (std::size_t i = entries_.size(); i-- > head_ && !last;) {
        Entry& e = entries_[i];
        if (!e.done && e.offset < offset + size && offset < e.offset + e.size) last = &e;
    }
    // With nothing read since but what the last owed write of them laid.
    std::uint8_t* stored = last ? bytes_.data() + last->at : nullptr;
    bool fold = laid && last && last->owed && last->laid && last->offset == offset &&
                last->size == size && last->kind == kind &&
                OwedWrites::replaces(kind, stored, data, extra, size, view_.seenAny(offset, size));
    for (std::uint32_t b = 0; b < size && fold && kind != Batch::Kind::Bits; ++b)
        fold = ownLaid_[offset + b] || *view_.base(offset + b) == stored[b];
    if (fold) std::memcpy(stored, data, size);
    if (!fold) {
        entries_.push_back({0, offset, size, bytes_.size(), kind, true, laid, false});
        keep(kind, offset, size, data, extra);
        ++owedCount_;
    }
    if (laid) layTaken({0, offset, size, 0, kind, true, laid, false}, data, extra);
    return fold ? kFolded : entries_.size() - 1;
}

std::size_t WriteLog::sendOwed(std::vector<std::uint8_t>& body, std::size_t room, std::uint64_t seq)
{
    // Each goes after what its program had read of its bytes then, but where
    // an earlier write of this request laid them: the host's view holds what
    // that one left there, landed or not, as a file link's settle replays it.
    std::vector<std::size_t> taken;
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.done || !e.owed) continue;
        const std::size_t mark = body.size();
        const std::uint8_t* stored = bytes_.data() + e.at;
        const OwedWrites::Kept k = OwedWrites::kept(stored, e.size);
        const std::uint8_t* own = lanesOf(const_cast<std::uint8_t*>(stored), e.size).own;
        const bool bits = e.kind == Batch::Kind::Bits;
        const auto tells = [&](std::uint32_t b) {
            return k.read[b] && !(own[b] && covered_[e.offset + b]);
        };
        for (std::uint32_t b = 0; b < e.size && !bits;) {
            if (!tells(b)) {
                ++b;
                continue;
            }
            std::uint32_t end = b;
            while (end < e.size && tells(end))
                ++end;
            wire::putOperation(body, wire::kSeen, e.offset + b, end - b, k.base + b);
            b = end;
        }
        wire::putOperation(body, bits ? wire::kWriteBits : wire::kWrite, e.offset, e.size, k.data,
                           k.mask);
        if (body.size() > room) {
            body.resize(mark);
            break;
        }
        fillFew(covered_.data() + e.offset, 1, e.size);
        taken.push_back(i);
    }
    for (const std::size_t i : taken) {
        Entry& e = entries_[i];
        fillFew(covered_.data() + e.offset, 0, e.size);
        e.owed = false;
        e.seq = seq;
    }
    owedCount_ -= taken.size();
    return taken.size();
}

void WriteLog::finish(Entry& e)
{
    if (e.owed) --owedCount_;
    e.done = true;
    --live_;
    liveBytes_ -= bytesOf(e.size);
}

void WriteLog::unlay(std::size_t i)
{
    const Entry& e = entries_[i];
    const Lanes l = lanesOf(bytes_.data() + e.at, e.size);
    // A later write of a byte kept the base this one laid: it takes this
    // one's instead, and where it would take back to what this one laid,
    // what this one takes back to. The first later write of it alone.
    for (std::size_t j = i + 1; j < entries_.size(); ++j) {
        const Entry& m = entries_[j];
        if (m.done) continue;
        const std::uint32_t low = std::max(e.offset, m.offset);
        const std::uint32_t high = std::min(e.offset + e.size, m.offset + m.size);
        const Lanes ml = lanesOf(bytes_.data() + m.at, m.size);
        for (std::uint32_t b = low; b < high; ++b) {
            if (covered_[b]) continue;
            covered_[b] = 1;
            const std::uint32_t at = b - e.offset, mat = b - m.offset;
            if (ml.backOwn[mat]) {
                ml.back[mat] = l.back[at];
                ml.backRead[mat] = l.backRead[at];
                ml.backOwn[mat] = l.backOwn[at];
            }
            if (!ml.own[mat]) continue;
            ml.base[mat] = l.base[at];
            ml.read[mat] = l.read[at];
            ml.own[mat] = l.own[at];
        }
    }
    // Elsewhere the base, unless the program read the byte since, and the
    // copy, which waits for the host's value before it is read again.
    for (std::uint32_t b = e.offset; b < e.offset + e.size; ++b) {
        if (std::exchange(covered_[b], 0)) continue;
        const std::uint32_t at = b - e.offset;
        if (ownLaid_[b]) {
            // The host's view of the byte may be another: it is told anew.
            view_.rebase(b, 1, l.back + at, l.backRead + at);
            ownLaid_[b] = l.backOwn[at];
            untold_[b] = l.backRead[at];
        }
        copy_[b] = l.base[at];
        have_[b] = 0;
    }
    for (std::size_t j = i + 1; j < entries_.size(); ++j)
        if (!entries_[j].done) fillFew(covered_.data() + entries_[j].offset, 0, entries_[j].size);
}

void WriteLog::layLanded(std::size_t i)
{
    const Entry& e = entries_[i];
    const Lanes l = lanesOf(bytes_.data() + e.at, e.size);
    for (std::size_t j = i + 1; j < entries_.size(); ++j)
        if (!entries_[j].done) fillFew(covered_.data() + entries_[j].offset, 1, entries_[j].size);
    // Its bytes whose base is still the one it was judged on, or the read
    // of its exchange before it.
    for (std::uint32_t b = e.offset; b < e.offset + e.size; ++b) {
        const std::uint32_t at = b - e.offset;
        const std::uint8_t now = *view_.base(b);
        if (covered_[b] || (now != l.base[at] && now != l.back[at])) continue;
        std::uint8_t byte = now;
        Batch::layWrite(e.kind, &byte, l.data + at, l.mask + at, 1);
        view_.rebase(b, 1, &byte, now == l.base[at] ? l.read + at : l.backRead + at);
        copy_[b] = byte;
        ownLaid_[b] = 1;
    }
    for (std::size_t j = i + 1; j < entries_.size(); ++j)
        if (!entries_[j].done) fillFew(covered_.data() + entries_[j].offset, 0, entries_[j].size);
}

void WriteLog::settle(std::uint64_t seq, const std::uint8_t* landed, std::size_t count)
{
    // Requests are answered in the order sent, and their writes were logged
    // in that order: this one's are the first not yet told of.
    std::size_t k = 0;
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.done) continue;
        if (e.owed || e.seq != seq) break;
        const bool over = k >= count || landed[k];
        ++k;
        if (e.laid && !over) unlay(i);
        if (!e.laid && over) layLanded(i);
        finish(e);
    }
    dropDone();
}

void WriteLog::oweOrDrop(std::size_t i, bool dropThem)
{
    Entry& e = entries_[i];
    if (dropThem) {
        if (e.laid) unlay(i);
        finish(e);
    } else {
        e.owed = true;
        ++owedCount_;
    }
}

void WriteLog::refuse(std::uint64_t seq, bool dropThem)
{
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.done && !e.owed && e.seq == seq) oweOrDrop(i, dropThem);
    }
    // A write owed that a later one of the same bytes repeats, with nothing
    // read of them between, gives way to it: the later takes its base, as
    // a write owed in its place would have (owe()).
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        Entry& l = entries_[i];
        if (l.done || !l.owed) continue;
        for (std::size_t j = i + 1; j < entries_.size(); ++j) {
            Entry& m = entries_[j];
            if (m.done || !(m.offset < l.offset + l.size && l.offset < m.offset + m.size)) continue;
            std::uint8_t* later = bytes_.data() + m.at;
            const std::uint8_t* earlier = bytes_.data() + l.at;
            const std::uint8_t* own = lanesOf(later, m.size).own;
            const Lanes ml = lanesOf(later, m.size);
            const bool same = m.owed && m.laid && l.laid && m.offset == l.offset &&
                              m.size == l.size && m.kind == l.kind &&
                              OwedWrites::replaces(m.kind, earlier, ml.data, ml.mask, m.size,
                                                   anyMarked(ml.read, m.size)) &&
                              (m.kind == Batch::Kind::Bits ||
                               std::all_of(own, own + m.size, [](std::uint8_t b) { return b; }));
            if (same) {
                // Its base, which was read, and whose base its own write laid,
                // and what it takes back to where that was this one's.
                const Lanes ll = lanesOf(const_cast<std::uint8_t*>(earlier), l.size);
                copyFew(ml.base, ll.base, m.size);
                copyFew(ml.read, ll.read, m.size);
                copyFew(ml.own, ll.own, m.size);
                for (std::uint32_t b = 0; b < m.size; ++b)
                    if (ml.backOwn[b]) {
                        ml.back[b] = ll.back[b];
                        ml.backRead[b] = ll.backRead[b];
                        ml.backOwn[b] = ll.backOwn[b];
                    }
                finish(l);
            }
            break;
        }
    }
    dropDone();
}

void WriteLog::unanswered(bool dropThem)
{
    for (std::size_t i = head_; i < entries_.size(); ++i)
        if (!entries_[i].done && !entries_[i].owed) oweOrDrop(i, dropThem);
    dropDone();
}

void WriteLog::layOnCopy()
{
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.done)
            OwedWrites::layOver(e.kind, e.size, bytes_.data() + e.at, copy_.data() + e.offset);
    }
}

void WriteLog::dropDone()
{
    while (head_ < entries_.size() && entries_[head_].done)
        ++head_;
    if (head_ == entries_.size()) {
        // Nothing left untold: no base holds a write of the program's own
        // that is not known landed (a read need not clear it meanwhile).
        for (const Entry& e : entries_)
            fillFew(ownLaid_.data() + e.offset, 0, e.size);
        entries_.clear();
        bytes_.clear();
        head_ = 0;
        return;
    }
    // The front is dropped once it is as long as the rest: each entry moves
    // a few times at most.
    if (head_ < 64 || head_ * 2 < entries_.size()) return;
    std::size_t kept = 0, at = 0;
    for (std::size_t i = head_; i < entries_.size(); ++i) {
        Entry e = entries_[i];
        if (e.done) continue;
        const std::size_t size = bytesOf(e.size);
        std::memmove(bytes_.data() + at, bytes_.data() + e.at, size);
        e.at = at;
        at += size;
        entries_[kept++] = e;
    }
    entries_.resize(kept);
    bytes_.resize(at);
    head_ = 0;
}

std::string WriteLog::describe() const
{
    std::string text;
    for (std::size_t i = head_; i < entries_.size(); ++i)
        if (!entries_[i].done)
            OwedWrites::describeWrite(text, entries_[i].offset, entries_[i].size);
    return text;
}

void WriteLog::clear()
{
    entries_.clear();
    bytes_.clear();
    head_ = live_ = liveBytes_ = owedCount_ = 0;
    std::fill(ownLaid_.begin(), ownLaid_.end(), 0);
}

} // namespace simlink
