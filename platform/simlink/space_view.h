#pragma once
// What one link last saw of the offset space, and the writes it owes it.
// Several processes write the same offsets (the server, the panels, hardware
// bridges, the simulator), so a write goes out over what its program last
// saw: where another process changed those bytes since, its value stands
// and is read, never written over by a value computed before it. A value
// written back unchanged writes nothing, and a change of some bits of a byte
// goes out as those bits alone. The link judges each write against the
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

    // The view: the space as last seen, with this link's writes since.
    const std::uint8_t* bytes() const { return bytes_.data(); }
    // The bytes [offset, offset + size) of the space seen as `space` holds them.
    void saw(std::uint32_t offset, std::uint32_t size, const std::uint8_t* space);
    // The whole space seen: `space` (kSpaceSize bytes) becomes the view,
    // and holds what the view held.
    void sawWhole(std::vector<std::uint8_t>& space);
    // A byte of [offset, offset + size) seen.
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
    // [low, high) ranges they changed, sorted and apart, in `changed`.
    void settle(std::uint8_t* space, std::vector<std::pair<std::uint32_t, std::uint32_t>>& changed);

private:
    // Every byte of [offset, offset + size) seen.
    bool known(std::uint32_t offset, std::uint32_t size) const;
    // A write's own bytes into the view, as the program now takes them to be.
    void believe(std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
                 const std::uint8_t* mask);

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> known_; // 1 where bytes_ holds a byte seen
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
