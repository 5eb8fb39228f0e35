/*
 * Judges a program's writes against what that program last read, and queues writes and reads that
 * have to wait until they can be replayed over the space. A SpaceView holds a base byte and a read
 * flag for each offset. Its run() takes a batch in request order, staging the reads and laying the
 * writes on base and space alike; deliver() then copies the staged bytes out and, if asked,
 * records them as read, relying on the laid flags of that run(). OwedWrites keeps its entries in
 * owed_ and their bytes in bytes_. Its settle() replays them in order over a rebuilt base for each
 * view, gives that base back to the views and empties the queue.
 */
#include "platform/simlink/space_view.h"

#include "platform/simlink/link.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace simlink {

// marks_ is scratch for deliver(), which sets bytes in it and clears them again, so it is all zero
// between calls.
SpaceView::SpaceView() : base_(kSpaceSize), read_(kSpaceSize), marks_(kSpaceSize) {}

// Base and flag change together, as a base byte means something only once it is flagged read.
// offset + size must stay within kSpaceSize.
void SpaceView::saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes)
{
    copyFew(base_.data() + offset, bytes, size);
    markRead(offset, size);
}

bool SpaceView::seenAny(std::uint32_t offset, std::uint32_t size) const
{
    const std::uint8_t* read = read_.data() + offset;
    for (std::uint32_t i = 0; i < size; ++i)
        if (read[i]) return true;
    return false;
}

// Clearing the flags is enough: needless() looks at a base byte only where its flag is set, so the
// old bytes may stay.
void SpaceView::forget()
{
    std::fill(read_.begin(), read_.end(), 0);
}

// Every byte must have been read and be equal to its base. With a base of 05 07, both read, a Seen
// write of 05 07 is needless; 05 08 is not, and is then judged whole, its unchanged first byte
// included.
bool SpaceView::needless(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                         const std::uint8_t* data) const
{
    // Where the space holds the base the write lays what is there; where not,
    // it is left out.
    if (kind != Batch::Kind::Seen || size == 0) return false;
    const std::uint8_t* base = base_.data() + offset;
    const std::uint8_t* read = read_.data() + offset;
    for (std::uint32_t i = 0; i < size; ++i)
        if (!read[i] || base[i] != data[i]) return false;
    return true;
}

// `space` points at the start of the whole space and the offset is added here, unlike
// OwedWrites::layOver(), which takes a pointer to the write's own first byte.
bool SpaceView::holdsBase(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space) const
{
    return simlink::holdsBase(read_.data() + offset, base_.data() + offset, space + offset, size);
}

bool SpaceView::lands(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                      const std::uint8_t* data, const std::uint8_t* space) const
{
    return goesOver(kind, read_.data() + offset, base_.data() + offset, space + offset, data, size);
}

// The result tells whether the space is to be reported as changed, which is less than the write
// having gone over. An idle write gives over true and laid false, one that gives way gives false
// for both, and one that is laid gives true for both, whatever is returned.
bool SpaceView::lay(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                    const std::uint8_t* data, const std::uint8_t* extra, std::uint8_t* space,
                    bool* over, bool* laid)
{
    // One that can change nothing lays nothing either way: its bytes may not
    // even have been read from the space.
    const bool idle = size == 0 || needless(kind, offset, size, data);
    const bool goes = idle || lands(kind, offset, size, data, space);
    if (over) *over = goes;
    if (laid) *laid = !idle && goes;
    if (idle || !goes) return false;
    // The base takes the write too, so that the program's next write here is judged over its own
    // value. This has to follow lands(), which needs the base as it was before.
    Batch::layWrite(kind, base_.data() + offset, data, extra, size);
    return Batch::layWrite(kind, space + offset, data, extra, size);
}

// The judging half of lay(), for writes that are owed: with no copy to judge against, a write that
// isn't empty or needless is taken.
bool SpaceView::takes(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                      const std::uint8_t* data, const std::uint8_t* copy) const
{
    return size > 0 && !needless(kind, offset, size, data) &&
           (!copy || lands(kind, offset, size, data, copy));
}

// Lays without judging, so takes() must have said yes first.
void SpaceView::layTaken(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                         const std::uint8_t* data, const std::uint8_t* extra, std::uint8_t* copy)
{
    Batch::layWrite(kind, base_.data() + offset, data, extra, size);
    if (copy) Batch::layWrite(kind, copy + offset, data, extra, size);
}

void SpaceView::restore(std::uint32_t offset, std::uint32_t size, const std::uint8_t* stored)
{
    const OwedWrites::Kept k = OwedWrites::kept(stored, size);
    rebase(offset, size, k.base, k.read);
}

// The flags are replaced along with the bytes, so a byte can go back to unread here, which saw()
// cannot do.
void SpaceView::rebase(std::uint32_t offset, std::uint32_t size, const std::uint8_t* base,
                       const std::uint8_t* read)
{
    std::memcpy(base_.data() + offset, base, size);
    std::memcpy(read_.data() + offset, read, size);
}

// `staged` holds the reads end to end, without gaps, and `landed` one entry for each write, none
// for reads or Told requests. A read of 4 bytes, a write and a read of 2 give 6 staged bytes and
// one landed entry.
void SpaceView::run(const Batch& batch, std::uint8_t* space, std::vector<std::uint8_t>& staged,
                    Ranges& changed, std::vector<std::uint8_t>* landed)
{
    std::size_t readBytes = 0;
    for (const auto& r : batch.requests())
        if (r.dest) readBytes += r.size;
    staged.resize(readBytes);
    if (landed) landed->clear();
    beginExchange();
    std::size_t at = 0;
    for (const auto& r : batch.requests()) {
        if (r.dest) {
            // Taken from the space as the batch has left it so far, so a read after a write shows
            // what that write laid.
            copyFew(staged.data() + at, space + r.offset, r.size);
            at += r.size;
            continue;
        }
        if (r.kind == Batch::Kind::Told) {
            saw(r.offset, r.size, batch.writeBytes(r));
            continue;
        }
        bool over = true, laid = false;
        if (lay(batch, r, space, &over, &laid)) changed.emplace_back(r.offset, r.offset + r.size);
        // Recorded for a write that was left out as well, because deliver() pairs these flags with
        // the batch's writes by counting.
        wrote(laid);
        if (landed) landed->push_back(over ? 1 : 0);
    }
}

void SpaceView::deliver(const Batch& batch, const std::vector<std::uint8_t>& staged, bool see)
{
    const auto& requests = batch.requests();
    // Where no write was laid, the base holds nothing of this batch that a read could spoil, so
    // one pass forward will do.
    if (!see || !anyLaid_) {
        // The base and the marks held apart from the loop: a byte stored may
        // be any object's, so they would be looked up anew at each read.
        std::uint8_t* const base = base_.data();
        std::uint8_t* const read = read_.data();
        const std::uint8_t* bytes = staged.data();
        for (const auto& r : requests) {
            if (!r.dest || r.size == 0) continue;
            auto* dest = static_cast<std::uint8_t*>(r.dest);
            if (see)
                sawOne<false>(base + r.offset, read + r.offset, nullptr, bytes, dest, r.size);
            else
                copyFew(dest, bytes, r.size);
            bytes += r.size;
        }
        return;
    }
    // Last first: a byte a later write of the exchange laid keeps it, one
    // it left out takes what the read showed.
    const std::uint8_t* bytes = staged.data() + staged.size();
    // Say a read of offset 10 showed 3 and a later write laid 5 there. run() left 5 in the base;
    // going backwards, the write marks offset 10 first, so the read hands 3 to its caller, sets
    // the flag and leaves the base at 5.
    std::size_t write = laid_.size();
    for (auto r = requests.rbegin(); r != requests.rend(); ++r) {
        if (r->dest) {
            bytes -= r->size;
            copyFew(static_cast<std::uint8_t*>(r->dest), bytes, r->size);
            for (std::uint32_t i = 0; i < r->size; ++i) {
                read_[r->offset + i] = 1;
                if (!marks_[r->offset + i]) base_[r->offset + i] = bytes[i];
            }
        } else if (r->kind != Batch::Kind::Told && laid_[--write]) {
            fillFew(marks_.data() + r->offset, 1, r->size);
        }
    }
    // The marks are cleared by the same ranges that set them, without a sweep of the whole space.
    // One left behind would keep a later read out of the base.
    write = 0;
    for (const auto& r : requests)
        if (!r.dest && r.kind != Batch::Kind::Told && laid_[write++])
            fillFew(marks_.data() + r.offset, 0, r.size);
}

// `span` begins at offset `low`: with low 100, a read at 104 starts at span + 4. alsoMarked is
// indexed by the full offset instead, as the base and flags are. Every request passed must be a
// read, since its dest is used untested.
void SpaceView::deliverSpan(std::span<const Batch::Request> reads, const std::uint8_t* span,
                            std::uint32_t low, bool see, std::uint8_t* alsoMarked)
{
    if (!see) {
        for (const auto& r : reads)
            copyFew(static_cast<std::uint8_t*>(r.dest), span + (r.offset - low), r.size);
        return;
    }
    std::uint8_t* const base = base_.data();
    std::uint8_t* const read = read_.data();
    if (alsoMarked) {
        for (const auto& r : reads)
            sawOne<true>(base + r.offset, read + r.offset, alsoMarked + r.offset,
                         span + (r.offset - low), static_cast<std::uint8_t*>(r.dest), r.size);
        return;
    }
    for (const auto& r : reads)
        sawOne<false>(base + r.offset, read + r.offset, nullptr, span + (r.offset - low),
                      static_cast<std::uint8_t*>(r.dest), r.size);
}

// An upper bound: a write is counted as a new entry although write() may reuse one, and a read
// although saw() may add nothing.
bool OwedWrites::roomFor(const Batch& batch) const
{
    std::size_t bytes = bytes_.size();
    for (const auto& r : batch.requests())
        bytes += r.dest ? r.size : stored(r.size);
    return bytes <= kMostBytes;
}

// An entry is four runs of `size` bytes: data, mask, base, read flags. For size 2 they start at 0,
// 2, 4 and 6. Kinds without a mask get zeros there, so the later runs keep their places. data and
// extra must not point into `bytes`, which may move as it grows.
void OwedWrites::store(std::vector<std::uint8_t>& bytes, const SpaceView& view, Batch::Kind kind,
                       std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
                       const std::uint8_t* extra)
{
    bytes.insert(bytes.end(), data, data + size);
    if (kind == Batch::Kind::Bits)
        bytes.insert(bytes.end(), extra, extra + size);
    else
        bytes.resize(bytes.size() + size);
    bytes.insert(bytes.end(), view.base(offset), view.base(offset) + size);
    bytes.resize(bytes.size() + size);
    view.readFlags(offset, size, bytes.data() + bytes.size() - size);
}

bool OwedWrites::layOver(Batch::Kind kind, std::uint32_t size, const std::uint8_t* stored,
                         std::uint8_t* space)
{
    const Kept k = kept(stored, size);
    if (!goesOver(kind, k.read, k.base, space, k.data, size)) return false;
    return Batch::layWrite(kind, space, k.data, k.mask, size);
}

// For Bits an equal mask is enough, whatever the data, as the same bits are set anew. Otherwise
// the data must be the same, or the stored write must have had no byte read before it and `seen`
// be false.
bool OwedWrites::replaces(Batch::Kind kind, const std::uint8_t* stored, const std::uint8_t* data,
                          const std::uint8_t* extra, std::uint32_t size, bool seen)
{
    const Kept k = kept(stored, size);
    if (kind == Batch::Kind::Bits) return std::memcmp(k.mask, extra, size) == 0;
    return std::memcmp(k.data, data, size) == 0 ||
           (!seen && std::none_of(k.read, k.read + size, [](std::uint8_t r) { return r; }));
}

// Newest first, over the entries of all views, so another program's entry in between is found too.
// Ranges are half open: an entry at 4 of size 4 does not meet a query at 8. The pointer is good
// until owed_ grows.
OwedWrites::Owed* OwedWrites::lastOver(std::uint32_t offset, std::uint32_t size)
{
    for (auto last = owed_.rbegin(); last != owed_.rend(); ++last)
        if (last->offset < offset + size && offset < last->offset + last->size) return &*last;
    return nullptr;
}

// True means the view, and the copy if there is one, took the write. False does not mean that
// nothing is owed: a write that gives way on the copy is queued all the same, and is judged again
// in settle().
bool OwedWrites::write(const View& view, Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                       const std::uint8_t* data, const std::uint8_t* extra, std::uint8_t* copy)
{
    if (size == 0 || view->needless(kind, offset, size, data)) return false;
    const bool bits = kind == Batch::Kind::Bits;
    // Judged in order, a write that went over only by finding its own bytes
    // there and a later one over it give what the later alone gives only
    // where the later is the same bytes again.
    const bool byBase = bits || !copy || view->holdsBase(offset, size, copy);
    Owed* last = lastOver(offset, size);
    const std::uint8_t* stored = last ? bytes_.data() + last->at : nullptr;
    // An entry is reused only if it is the newest over these bytes and matches in view, range and
    // kind; with anything else in between, merging would change the order of the replay.
    if (last && last->write && last->view == view && last->offset == offset && last->size == size &&
        last->kind == kind &&
        (bits ? std::memcmp(stored + size, extra, size) == 0
              : last->byBase || std::memcmp(stored, data, size) == 0)) {
        // Only the data changes. The base and flags kept stay those of the first write, whose
        // place in the order this one takes: over base 1, an owed 5 followed by 9 becomes one
        // entry of 9 with base 1.
        std::memcpy(bytes_.data() + last->at, data, size);
        last->byBase = byBase;
    } else {
        // bytes_.size() is taken before store() appends, so that `at` is where the entry's bytes
        // begin.
        owed_.push_back({view, true, kind, offset, size, bytes_.size(), byBase, false, exchange_});
        store(bytes_, *view, kind, offset, size, data, extra);
    }
    // One that gives way on the copy leaves it and the base as they are, as
    // it would the space: a read of the copy shows what the rule would lay.
    if (!view->takes(kind, offset, size, data, copy)) return false;
    view->layTaken(kind, offset, size, data, extra, copy);
    return true;
}

void OwedWrites::saw(const View& view, std::uint32_t offset, std::uint32_t size,
                     const std::uint8_t* bytes)
{
    if (size == 0) return;
    // The view learns of the read at once; the entry queued below is there for settle(), which
    // rebuilds the base from the entries.
    view->saw(offset, size, bytes);
    // Nothing owed: the writes owed later keep this base as theirs.
    if (owed_.empty()) return;
    // The same read again changes nothing: a pass that reads a value each
    // time while the lock is missed owes it once.
    const Owed* last = lastOver(offset, size);
    if (last && !last->write && last->view == view && last->offset == offset &&
        last->size == size && std::memcmp(bytes_.data() + last->at, bytes, size) == 0)
        return;
    owed_.push_back(
        {view, false, Batch::Kind::Seen, offset, size, bytes_.size(), false, false, exchange_});
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

// Unlike saw(), this leaves the view as it is: the bytes reach its base in settle(), after the
// writes of the same exchange have been judged.
void OwedWrites::seenLater(const View& view, std::uint32_t offset, std::uint32_t size,
                           const std::uint8_t* bytes)
{
    if (size == 0) return;
    owed_.push_back(
        {view, false, Batch::Kind::Seen, offset, size, bytes_.size(), false, true, exchange_});
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

// Ends an exchange for one view: its put-off reads become base, except where a write that went
// over has cleared the pending flag. Ranges may overlap, as a byte's flag is cleared when it is
// first taken.
void OwedWrites::seePending(Replay& r)
{
    for (const auto& [low, high] : r.pendingRanges)
        for (std::uint32_t i = low; i < high; ++i)
            if (r.pending[i]) {
                r.base[i] = r.pendingBytes[i];
                r.read[i] = 1;
                r.known[i] = 1;
                r.pending[i] = 0;
            }
    r.pendingRanges.clear();
}

// A free slot is taken as it is. Its old base and read bytes do no harm, because settle() trusts a
// byte only once it is known, and leaves known and pending all zero.
OwedWrites::Replay& OwedWrites::replayOf(const SpaceView* view)
{
    for (Replay& r : replays_)
        if (r.view == view) return r;
    for (Replay& r : replays_)
        if (!r.view) {
            r.view = view;
            return r;
        }
    Replay& r = replays_.emplace_back();
    r.view = view;
    r.base.resize(kSpaceSize);
    r.read.resize(kSpaceSize);
    r.known.resize(kSpaceSize);
    r.pending.resize(kSpaceSize);
    r.pendingBytes.resize(kSpaceSize);
    return r;
}

void OwedWrites::settle(std::uint8_t* space, Ranges& changed)
{
    // Each view's base is replayed: a byte its entries owed before touched
    // holds what they left there, whether or not they landed; any other the
    // base its program had when it made the write.
    changed.clear();
    for (const Owed& o : owed_) {
        Replay& r = replayOf(o.view.get());
        const std::uint8_t* stored = bytes_.data() + o.at;
        const std::uint32_t end = o.offset + o.size;
        // The view's first entry of another exchange: the reads put off in the last one count from
        // here on.
        if (o.exchange != r.exchange) {
            seePending(r);
            r.exchange = o.exchange;
        }
        if (!o.write && o.later) {
            std::memcpy(r.pendingBytes.data() + o.offset, stored, o.size);
            std::fill(r.pending.begin() + o.offset, r.pending.begin() + end, 1);
            r.pendingRanges.emplace_back(o.offset, end);
            continue;
        }
        if (!o.write) {
            std::memcpy(r.base.data() + o.offset, stored, o.size);
            std::fill(r.read.begin() + o.offset, r.read.begin() + end, 1);
            std::fill(r.known.begin() + o.offset, r.known.begin() + end, 1);
            continue;
        }
        const Kept k = OwedWrites::kept(stored, o.size);
        // Only the first entry to touch a byte brings its own base. Say a program with base 1 owes
        // 5, then 7 kept with base 5. If the 5 gives way here, the replayed base stays 1 and the 7
        // is judged over 1, not over a 5 that was never laid.
        for (std::uint32_t i = o.offset; i < end; ++i)
            if (!r.known[i]) {
                r.base[i] = k.base[i - o.offset];
                r.read[i] = k.read[i - o.offset];
                r.known[i] = 1;
            }
        if (!goesOver(o.kind, r.read.data() + o.offset, r.base.data() + o.offset, space + o.offset,
                      k.data, o.size))
            continue;
        Batch::layWrite(o.kind, r.base.data() + o.offset, k.data, k.mask, o.size);
        // A read of its exchange before it shows it no more.
        std::fill(r.pending.begin() + o.offset, r.pending.begin() + end, 0);
        if (Batch::layWrite(o.kind, space + o.offset, k.data, k.mask, o.size))
            changed.emplace_back(o.offset, end);
    }
    // The last exchange of each view has no later entry to end it, so its put-off reads are taken
    // here, before the bases are handed back.
    for (Replay& r : replays_)
        if (r.view) seePending(r);
    // What the replay knows is each view's base now.
    for (const Owed& o : owed_) {
        Replay& r = replayOf(o.view.get());
        for (std::uint32_t i = o.offset; i < o.offset + o.size; ++i)
            if (r.known[i]) {
                o.view->rebase(i, 1, &r.base[i], &r.read[i]);
                // Clearing it hands back a byte under overlapping entries once, and leaves the
                // slot ready for another view.
                r.known[i] = 0;
            }
    }
    for (Replay& r : replays_) {
        r.view = nullptr;
        r.exchange = 0;
    }
    // A host's many peers leave no more than a few kept.
    if (replays_.size() > 2) replays_.resize(2);
    // Writes that gave way go as well: they have been judged and are not tried again.
    clear();
    std::sort(changed.begin(), changed.end());
    std::size_t apart = 0;
    for (const auto& range : changed) {
        // Ranges that overlap or touch are joined in place: 4-8 and 8-10 become 4-10, while 4-8
        // and 9-10 stay apart. The sort by start makes comparing with the last one kept enough.
        if (apart > 0 && range.first <= changed[apart - 1].second)
            changed[apart - 1].second = std::max(changed[apart - 1].second, range.second);
        else
            changed[apart++] = range;
    }
    changed.resize(apart);
}

std::string OwedWrites::describe() const
{
    std::string text;
    for (const Owed& o : owed_)
        if (o.write) describeWrite(text, o.offset, o.size);
    return text;
}

void OwedWrites::describeWrite(std::string& text, std::uint32_t offset, std::uint32_t size)
{
    // The longest text, with 8 hex digits and a 10-digit size, is 31 characters and its end mark.
    // A second write of 4 bytes at 0x3D0 adds ", 0x03D0 (4 bytes)".
    char one[48];
    std::snprintf(one, sizeof one, "%s0x%04X (%u byte%s)", text.empty() ? "" : ", ", offset, size,
                  size == 1 ? "" : "s");
    text += one;
}

// Both go together, since each entry's `at` is a place in bytes_.
void OwedWrites::clear()
{
    owed_.clear();
    bytes_.clear();
}

} // namespace simlink
