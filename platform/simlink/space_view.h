#pragma once
// The one rule every link judges a write by. Several processes write the same
// offsets (the server, the panels, hardware bridges, the simulator), so a
// program's write goes out over what that program last read of those bytes,
// with its own writes that landed laid on it: its base.
//  - Where a byte the program read no longer holds its base (another process
//    changed it since), the write is left out whole, that value stands, and
//    the base stays as it was until the program reads again.
//  - Bytes the program never read don't count: a write of them alone lands
//    as it is (a command byte the simulator clears is written again).
//  - A write of bits changes only the bits of its mask, and lands always.
//  - A value written back unchanged writes nothing.
// A write is judged against the space's bytes under its lock: at once, or
// later in order (OwedWrites) for a write made on a copy while the lock was
// missed. The same writes give the same bytes either way.

#include "platform/simlink/batch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace simlink {

// [low, high) ranges of the space.
using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class SpaceView
{
public:
    SpaceView();

    // The program read [offset, offset + size) as `bytes` holds it.
    void saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes);
    // A byte of [offset, offset + size) read.
    bool seenAny(std::uint32_t offset, std::uint32_t size) const;
    // Nothing read: a space let go.
    void forget();

    // A write of bytes the program read, all of them, as it read them (its
    // own writes laid): whatever the space holds, it changes nothing, so the
    // space need not be looked at.
    bool needless(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                  const std::uint8_t* data) const;
    // Lays a write of `kind` (`extra` a write of bits' mask) on `space`, the
    // whole space's bytes under the lock, as the rule says; true when it
    // changed them.
    bool lay(Batch::Kind kind, std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
             const std::uint8_t* extra, std::uint8_t* space);
    bool lay(const Batch& batch, const Batch::Request& r, std::uint8_t* space)
    {
        return lay(r.kind, r.offset, r.size, batch.writeBytes(r), batch.extraBytes(r), space);
    }

    // One exchange of `batch` on `space` (the whole space's bytes) in queue
    // order, each write judged: the reads' bytes into `staged`, in order,
    // and the [low, high) ranges of the writes that changed bytes appended
    // to `changed`. Its writes were made before its reads were seen.
    void run(const Batch& batch, std::uint8_t* space, std::vector<std::uint8_t>& staged,
             Ranges& changed);
    // The reads of an exchange that went through: `staged` into their
    // destinations, and seen unless `see` is false (a host's reads for a
    // peer, which are no read of the peer's program).
    void deliver(const Batch& batch, const std::vector<std::uint8_t>& staged, bool see = true);

private:
    std::vector<std::uint8_t> base_;
    std::vector<std::uint8_t> read_; // 1 where the program read the byte
};

// What links made on a copy while the space's lock was missed, in their
// order: writes, and the reads between them, each of one program's view.
// Judged in that order at the next lock, each write on its own base.
class OwedWrites
{
public:
    using View = std::shared_ptr<SpaceView>;

    bool empty() const { return owed_.empty(); }
    // A write owed. One that only repeats the range and kind of the same
    // view's last owed use of those bytes takes its place: judged in order,
    // the two give what the later gives alone, so a pass that writes a value
    // each time owes it once. One of the value its program just read of
    // them changes nothing and is not owed.
    void write(const View& view, Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
               const std::uint8_t* data, const std::uint8_t* extra);
    // The program read on the copy: seen after the writes owed before it.
    // Straight into the view when nothing is owed.
    void saw(const View& view, std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes);
    // Under the lock: everything owed, in order, on `space`; the [low, high)
    // ranges changed, sorted and apart, in `changed`.
    void settle(std::uint8_t* space, Ranges& changed);
    // The writes owed, for a line about those never written: "0x66C4 (2
    // bytes), 0x3110 (1 byte)".
    std::string describe() const;
    void clear();

private:
    struct Owed
    {
        View view;
        bool write;
        Batch::Kind kind;
        std::uint32_t offset, size;
        std::size_t at; // data, then a mask, in bytes_
    };
    // The last entry owed that shares a byte with [offset, offset + size).
    Owed* lastOver(std::uint32_t offset, std::uint32_t size);

    std::vector<Owed> owed_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace simlink
