#pragma once
// The one rule every link judges a write by. Several processes write the same
// offsets (the server, the panels, hardware bridges, the simulator), so a
// program's write goes out over what that program last read of those bytes,
// with its own writes that landed laid on it: its base. An exchange's writes
// are judged over the base they were made on; its reads then become the base,
// with the exchange's writes that landed after them laid on top.
//  - Where a byte the program read no longer holds its base (another process
//    changed it since), the write is left out whole, that value stands, and
//    the base stays as it was until the program reads again.
//  - A write that finds the space holding exactly the bytes it would lay
//    changes nothing and goes over all the same: its bytes are its base.
//  - Bytes the program never read don't count: a write of them alone lands
//    as it is (a command byte the simulator clears is written again).
//  - A write of bits changes only the bits of its mask, and lands always.
//  - A value written back unchanged writes nothing.
// A write is judged against the space's bytes under its lock: at once, or
// later in order (OwedWrites) for a write made on a copy while the lock was
// missed. The same writes give the same bytes either way.

#include "platform/simlink/batch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace simlink {

// Copies `size` bytes, or sets them to `value`, without a library call for
// the few bytes of a value: a pass moves hundreds of them.
inline void copyFew(std::uint8_t* to, const std::uint8_t* from, std::uint32_t size)
{
    if (size > 16) {
        std::memcpy(to, from, size);
        return;
    }
    // Two moves of one width that overlap cover every size between it and twice it.
    const auto two = [&](auto word) {
        decltype(word) head, tail;
        std::memcpy(&head, from, sizeof head);
        std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
    };
    if (size >= 8)
        two(std::uint64_t());
    else if (size >= 4)
        two(std::uint32_t());
    else if (size >= 2)
        two(std::uint16_t());
    else if (size == 1)
        *to = *from;
}
inline void fillFew(std::uint8_t* to, std::uint8_t value, std::uint32_t size)
{
    const std::uint8_t pattern[16] = {value, value, value, value, value, value, value, value,
                                      value, value, value, value, value, value, value, value};
    if (size > 16)
        std::memset(to, value, size);
    else
        copyFew(to, pattern, size);
}

// The rule's look at the space: every byte read still holds its base.
inline bool holdsBase(const std::uint8_t* read, const std::uint8_t* base, const std::uint8_t* space,
                      std::uint32_t size)
{
    for (std::uint32_t i = 0; i < size; ++i)
        if (read[i] && space[i] != base[i]) return false;
    return true;
}

// The rule (above): whether a write of `kind` and `data` goes over `space`,
// judged by `base`, which bytes of it were `read`.
inline bool goesOver(Batch::Kind kind, const std::uint8_t* read, const std::uint8_t* base,
                     const std::uint8_t* space, const std::uint8_t* data, std::uint32_t size)
{
    return kind != Batch::Kind::Seen || holdsBase(read, base, space, size) ||
           std::memcmp(space, data, size) == 0;
}

// [low, high) ranges of the space.
using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class SpaceView
{
public:
    SpaceView();

    // The program read [offset, offset + size) as `bytes` holds it.
    void saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes);
    // The same, `bytes` delivered into `dest` on the way.
    void sawInto(std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes,
                 std::uint8_t* dest)
    {
        sawOne<false>(base_.data() + offset, read_.data() + offset, nullptr, bytes, dest, size);
    }
    // A byte of [offset, offset + size) read.
    bool seenAny(std::uint32_t offset, std::uint32_t size) const;
    // Nothing read: a space let go.
    void forget();
    // Whether byte `at` was read.
    bool wasRead(std::uint32_t at) const { return read_[at] != 0; }
    // Which of [offset, offset + size) were read, 1 a byte, into `out`.
    void readFlags(std::uint32_t offset, std::uint32_t size, std::uint8_t* out) const
    {
        std::copy(read_.begin() + offset, read_.begin() + offset + size, out);
    }
    // Marks [offset, offset + size) read: a few bytes, as a pass reads them.
    void markRead(std::uint32_t offset, std::uint32_t size)
    {
        fillFew(read_.data() + offset, 1, size);
    }
    // The base at `offset`: what was read there, with the writes that landed.
    const std::uint8_t* base(std::uint32_t offset) const { return base_.data() + offset; }

    // Every byte of [offset, offset + size) read holds its base in `space`.
    bool holdsBase(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space) const;
    // A write of bytes the program read, all of them, as it read them (its
    // own writes laid): whatever the space holds, it changes nothing, so the
    // space need not be looked at.
    bool needless(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                  const std::uint8_t* data) const;
    // Lays a write of `kind` (`extra` a write of bits' mask) on `space`, the
    // whole space's bytes under the lock, as the rule says; true when it
    // changed them.
    // `over`, when given, says whether it went over the space or could
    // change nothing (a host tells its peer so), as against left out.
    // `laid`, when given, whether it was laid on the base.
    bool lay(Batch::Kind kind, std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
             const std::uint8_t* extra, std::uint8_t* space, bool* over = nullptr,
             bool* laid = nullptr);
    bool lay(const Batch& batch, const Batch::Request& r, std::uint8_t* space, bool* over = nullptr,
             bool* laid = nullptr)
    {
        return lay(r.kind, r.offset, r.size, batch.writeBytes(r), batch.extraBytes(r), space, over,
                   laid);
    }
    // A write made on a copy of the space, which the space itself judges
    // later: whether it goes over `copy` (taken as going over when there is
    // none) and may change something; and, when it does, laid on the base
    // and the copy, so that a read of the copy shows what the rule would lay.
    bool takes(Batch::Kind kind, std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
               const std::uint8_t* copy) const;
    void layTaken(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                  const std::uint8_t* data, const std::uint8_t* extra, std::uint8_t* copy);
    // A write taken that never went out: the base of its bytes as `stored`
    // (OwedWrites::store) kept it.
    void restore(std::uint32_t offset, std::uint32_t size, const std::uint8_t* stored);
    // The base of [offset, offset + size) and which of it was read, as given.
    void rebase(std::uint32_t offset, std::uint32_t size, const std::uint8_t* base,
                const std::uint8_t* read);

    // One exchange of `batch` on `space` (the whole space's bytes) in queue
    // order, each write judged: the reads' bytes into `staged`, in order,
    // and the [low, high) ranges of the writes that changed bytes appended
    // to `changed`; what a peer told (Batch::addTold) taken into the view at
    // its place. The exchange's writes are judged over the base they were
    // made on, with the exchange's own writes laid: its reads are seen once
    // it has gone through (deliver()), for a value computed before them
    // never goes over what they show. When `landed` is given, one byte a
    // write, in order: 1 where it went over the space (or could change
    // nothing), 0 where it was left out.
    void run(const Batch& batch, std::uint8_t* space, std::vector<std::uint8_t>& staged,
             Ranges& changed, std::vector<std::uint8_t>* landed = nullptr);
    // The reads of an exchange that went through: `staged` into their
    // destinations, and seen unless `see` is false (a host's reads for a
    // peer, which are no read of the peer's program). The base is then what
    // the reads showed, with the exchange's writes laid after them on top.
    void deliver(const Batch& batch, const std::vector<std::uint8_t>& staged, bool see = true);
    // For an exchange judged elsewhere (on a copy): a new one begins, and
    // its next write was laid on the base or not, as deliver() asks.
    void beginExchange()
    {
        laid_.clear();
        anyLaid_ = false;
    }
    void wrote(bool laid)
    {
        laid_.push_back(laid ? 1 : 0);
        anyLaid_ = anyLaid_ || laid;
    }
    // The same for `reads` alone, taken in one read of the space: `span`
    // holds their bytes from offset `low` on, a read of nothing's too. The
    // bytes seen are marked in `alsoMarked` as well, when given.
    void deliverSpan(std::span<const Batch::Request> reads, const std::uint8_t* span,
                     std::uint32_t low, bool see = true, std::uint8_t* alsoMarked = nullptr);

private:
    // One read of `size` bytes: `bytes` into `dest` and `base`, marked in
    // `read` (and `also`). A pass reads hundreds of values of a few bytes,
    // so these share one look at the size and no library call (as copyFew).
    template <bool kAlso>
    static void sawOne(std::uint8_t* base, std::uint8_t* read, std::uint8_t* also,
                       const std::uint8_t* bytes, std::uint8_t* dest, std::uint32_t size)
    {
        if (size > 16) {
            std::memcpy(dest, bytes, size);
            std::memcpy(base, bytes, size);
            std::memset(read, 1, size);
            if constexpr (kAlso) std::memset(also, 1, size);
            return;
        }
        const auto two = [&](auto word) {
            using Word = decltype(word);
            constexpr Word ones = Word(~Word(0)) / 0xFF; // 1 in each byte
            const std::uint32_t last = size - sizeof(Word);
            Word head, tail;
            std::memcpy(&head, bytes, sizeof head);
            std::memcpy(&tail, bytes + last, sizeof tail);
            std::memcpy(dest, &head, sizeof head);
            std::memcpy(dest + last, &tail, sizeof tail);
            std::memcpy(base, &head, sizeof head);
            std::memcpy(base + last, &tail, sizeof tail);
            std::memcpy(read, &ones, sizeof ones);
            std::memcpy(read + last, &ones, sizeof ones);
            if constexpr (kAlso) {
                std::memcpy(also, &ones, sizeof ones);
                std::memcpy(also + last, &ones, sizeof ones);
            }
        };
        if (size >= 8) {
            two(std::uint64_t());
        } else if (size >= 4) {
            two(std::uint32_t());
        } else if (size >= 2) {
            two(std::uint16_t());
        } else if (size == 1) {
            *dest = *bytes;
            *base = *bytes;
            *read = 1;
            if constexpr (kAlso) *also = 1;
        }
    }
    // Whether a write of `kind` and `data` goes over `space` (goesOver).
    bool lands(Batch::Kind kind, std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
               const std::uint8_t* space) const;
    std::vector<std::uint8_t> base_;
    std::vector<std::uint8_t> read_; // 1 where the program read the byte
    // Of the exchange run: 1 a write laid on the base, in order.
    std::vector<std::uint8_t> laid_;
    bool anyLaid_ = false;
    std::vector<std::uint8_t> marks_; // scratch, zero between uses
};

// What links made on a copy while the space's lock was missed, in their
// order: writes, each with the base its program had then, and the reads
// between them. Judged at the next lock in that order, as they would have
// been then: each write over what its program read and its own writes owed
// before it that land. Bounded: a hold that lasts does not grow it without end.
class OwedWrites
{
public:
    using View = std::shared_ptr<SpaceView>;
    // What may be owed at once, bases and reads counted.
    static constexpr std::size_t kMostBytes = std::size_t(1) << 20;

    bool empty() const { return owed_.empty(); }
    // Room for the writes and reads of `batch`: nothing of an exchange is
    // owed unless all of it can be.
    bool roomFor(const Batch& batch) const;
    // A write made on `copy` (the whole space as last taken; none: owed
    // blind), owed unless it can change nothing: one that gives way on the
    // copy may find the space as its program read it when it is judged
    // there. Laid on `view`'s base and the copy only where it goes over the
    // copy (SpaceView::takes). True when so laid. One that repeats the range
    // and kind of the same view's last owed use of those bytes takes its
    // place where judged in order the two give what the later gives alone,
    // so a pass that writes a value each time owes it once.
    bool write(const View& view, Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
               const std::uint8_t* data, const std::uint8_t* extra, std::uint8_t* copy);
    // The program read the copy: into its view, and owed for the writes after it.
    void saw(const View& view, std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes);
    // An exchange with writes on the copy begins: its reads are owed at
    // their place with seenLater(), and its view sees them once it went
    // through (SpaceView::deliver), as they are judged in the space: the
    // exchange's writes over the base they were made on, the reads then
    // the base but where a later write of the exchange landed.
    void beginExchange() { ++exchange_; }
    void seenLater(const View& view, std::uint32_t offset, std::uint32_t size,
                   const std::uint8_t* bytes);
    // Under the lock: everything owed, in order, on `space`; the [low, high)
    // ranges changed, sorted and apart, in `changed`. Each view is left with
    // the base the writes that landed give it, as if made under the lock: a
    // write that gave way leaves none of its bytes in it.
    void settle(std::uint8_t* space, Ranges& changed);
    // The writes owed, for a line about those never written: "0x66C4 (2
    // bytes), 0x3110 (1 byte)".
    std::string describe() const;
    // Appends one write of `size` bytes at `offset` to such a line.
    static void describeWrite(std::string& text, std::uint32_t offset, std::uint32_t size);
    void clear();

    // A write kept with its base by store(): `size` bytes each of data, a
    // write of bits' mask (else zeros), the base and which were read.
    struct Kept
    {
        const std::uint8_t *data, *mask, *base, *read;
    };
    static Kept kept(const std::uint8_t* stored, std::uint32_t size)
    {
        return {stored, stored + size, stored + 2 * std::size_t(size),
                stored + 3 * std::size_t(size)};
    }
    // A kept write laid on `space` (at its offset) as the rule says; true
    // when it changed a byte.
    static bool layOver(Batch::Kind kind, std::uint32_t size, const std::uint8_t* stored,
                        std::uint8_t* space);
    // Whether a write of `kind`, `data` (and a write of bits' mask `extra`)
    // may take the place of one owed before it of the same bytes, kept as
    // `stored`, whatever the earlier's copy showed: judged in order the two
    // give what it gives alone. So do bits of the same mask, the same bytes
    // again, and bytes its program never read (`seen` false), which land as
    // they are; not another value over bytes read, for the earlier may go
    // over by finding its own bytes there and the later must then be judged
    // over it.
    static bool replaces(Batch::Kind kind, const std::uint8_t* stored, const std::uint8_t* data,
                         const std::uint8_t* extra, std::uint32_t size, bool seen);
    // The bytes a write of `size` takes kept with its base.
    static std::size_t stored(std::uint32_t size) { return 4 * std::size_t(size); }
    // Keeps a write at the end of `bytes`, with `view`'s base of its bytes.
    static void store(std::vector<std::uint8_t>& bytes, const SpaceView& view, Batch::Kind kind,
                      std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
                      const std::uint8_t* extra);

private:
    struct Owed
    {
        View view;
        bool write;
        Batch::Kind kind;
        std::uint32_t offset, size;
        std::size_t at; // in bytes_: a write as store() keeps it, a read's bytes
        bool byBase;    // a write that went over its copy by its base
        bool later;     // a read of an exchange with writes: seen at its end
        std::uint64_t exchange;
    };
    // A view's base as the writes owed leave it while they are judged.
    struct Replay
    {
        const SpaceView* view = nullptr;
        std::vector<std::uint8_t> base, read, known;
        // The reads of its exchange being replayed, seen at its end.
        std::uint64_t exchange = 0;
        std::vector<std::uint8_t> pending, pendingBytes;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pendingRanges;
    };
    Replay& replayOf(const SpaceView* view);
    // The reads pending in `r` taken into its base.
    static void seePending(Replay& r);
    // The last entry owed that shares a byte with [offset, offset + size).
    Owed* lastOver(std::uint32_t offset, std::uint32_t size);

    std::vector<Owed> owed_;
    std::vector<std::uint8_t> bytes_;
    std::vector<Replay> replays_;
    std::uint64_t exchange_ = 0;
};

} // namespace simlink
