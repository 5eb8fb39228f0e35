#pragma once
// The simulator link: a caller queues reads and writes of the simulator's
// 64 KiB offset space and runs them in one exchange with process().
//
// Call rules every implementation keeps:
//  - read/write only queue; process() runs the whole queue in one exchange, in
//    queue order (a write is seen by a later read of the same exchange, and a
//    later read into an overlapping destination overwrites an earlier one);
//  - a failed queue call (link not open, range outside the space) ends its
//    chain: every call up to and including the next process() fails, and the
//    requests queued so far are dropped, never carried into a later exchange;
//  - a failed exchange copies nothing: read destinations keep their values;
//  - failures are reported only through the results, never to the user;
//  - an exchange that went through has its writes on their way in order: a
//    link to another computer does not wait for them to be applied (see
//    network_link.h), and a later exchange's reads see them all the same;
//  - several processes write the same offsets: a write of bytes the program
//    read lands only where the space still holds what it read of them (a
//    read earlier in the same exchange counts, with the program's own writes
//    that landed after it), or already holds the bytes it would lay; where
//    another process changed them since, the write is left out whole, that
//    value stands and the next read shows it (space_view.h). A write of
//    bytes the program never read lands as it is.

#include <cstddef>
#include <cstdint>
#include <string>

namespace simlink {

// Size of the offset space; offsets run 0 .. 0xFFFF.
inline constexpr std::uint32_t kSpaceSize = 0x10000;

class Link
{
public:
    virtual ~Link() = default;

    // Opens the link; false while the simulator is not there (callers retry).
    virtual bool open() = 0;
    // Closes the link and drops anything queued.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Why the last open() failed, for the user; a link that has nothing to
    // say (the default) leaves it empty.
    virtual std::string openError() const { return {}; }

    // Queues a read of `size` bytes at `offset` into `dest`, filled by the next
    // successful process(). `dest` must stay valid until then.
    virtual bool read(std::uint32_t offset, std::uint32_t size, void* dest) = 0;
    // Queues a write of `size` bytes from `src` to `offset`; the bytes are
    // copied at once, so `src` may be reused after the call.
    virtual bool write(std::uint32_t offset, std::uint32_t size, const void* src) = 0;
    // Queues a write of the bits set in `mask` alone, from `src`: the other
    // bits of those bytes stay as the space holds them when it goes out.
    virtual bool writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                           const void* mask) = 0;
    // Runs every queued request in one exchange and empties the queue.
    virtual bool process() = 0;

    // Between holdWrites() and releaseWrites() (a pass), a link may keep a
    // chain of writes alone back at its process(), which then answers as its
    // queue calls did; kept writes go out in their order ahead of the next
    // exchange's own requests, or at releaseWrites(), and are lost with that
    // exchange should it fail. Reads still see every earlier write. A link
    // that exchanges at once (the default) keeps the same rules.
    virtual void holdWrites() {}
    virtual void releaseWrites() {}

    // From now on an exchange goes through in the space itself, under its
    // lock, or fails: none on a copy nor owed to the space. A one-time
    // command that says its writes are in. A link with no copy (the
    // default) always is.
    virtual void setInSpaceOnly(bool) {}
};

// Holds a link's writes for a scope: one pass's commands in a few exchanges.
class HeldWrites
{
public:
    explicit HeldWrites(Link& link) : link_(link) { link_.holdWrites(); }
    ~HeldWrites() { link_.releaseWrites(); }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

private:
    Link& link_;
};

} // namespace simlink
