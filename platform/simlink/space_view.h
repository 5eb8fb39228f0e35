#pragma once
// What one link's program last saw of the offset space, and the writes it
// owes it. Several processes write the same offsets (the server, the panels,
// hardware bridges, the simulator), so a write of bytes the program reads
// goes out over what it last saw of them: where another process changed any
// of them since, the write is left out whole, that value stands, and is read
// next. A value written back unchanged writes nothing, a change of some bits
// of a byte goes out as those bits alone, and a write of bytes the program
// never read lands as it is. The link judges each write against the
// space's bytes under its lock: at once, or later for a write made on its
// copy while the lock was missed, which is owed until the lock is taken
// again, however long that takes.

#include "platform/simlink/batch.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace simlink {

class SpaceView
{
public:
    SpaceView();

    // The program read [offset, offset + size) as `space` holds it.
    void saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space);
    // Under the lock, after an exchange: the bytes its writes touched as
    // the space holds them now, for the next write over them.
    void found(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space);
    // A byte of [offset, offset + size) read.
    bool seenAny(std::uint32_t offset, std::uint32_t size) const;
    // Nothing seen, nothing owed: a space let go.
    void forget();

    // Lays write `r` of `batch` on `space`, the space's bytes under the lock,
    // as its kind and the view say; true when it changed them.
    bool lay(const Batch& batch, const Batch::Request& r, std::uint8_t* space);
    // Write `r` made on the view while the lock is missed: owed to the
    // space, to be judged at settle().
    void owe(const Batch& batch, const Batch::Request& r);
    bool owes() const { return !owed_.empty(); }
    // Under the lock: the owed writes laid on `space` in their order, and the
    // [low, high) ranges they changed, sorted and apart, in `changed`; each
    // write's bytes then found as the space holds them.
    void settle(std::uint8_t* space, std::vector<std::pair<std::uint32_t, std::uint32_t>>& changed);

private:
    // Every byte of [offset, offset + size) seen.
    bool known(std::uint32_t offset, std::uint32_t size) const;
    // A write's own bytes into the view, as the program now takes them to be.
    void believe(std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
                 const std::uint8_t* mask);

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> known_; // 1 where the program read the byte
    struct Owed
    {
        std::uint32_t offset, size;
        Batch::Kind kind; // Over, Always or Bits
        std::size_t at;   // data, then base or mask, in owedBytes_
    };
    std::vector<Owed> owed_;
    std::vector<std::uint8_t> owedBytes_;
};

} // namespace simlink
