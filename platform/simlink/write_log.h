#pragma once
// The writes a link to another computer made whose fate its host has not
// told, in their order: sent and awaiting their reply, or owed (refused, sent
// on a connection lost before its reply, or made while others are owed, so
// that none lands ahead of them). Each is kept with the base its program had
// when it made it, so that it is judged the same when it goes again.
//
// A write that went over the link's copy is laid on the program's base and
// the copy at once, so that the program's next writes and reads follow it;
// the host's word that it was left out takes it back. One left out on the
// copy still goes, for the space may hold the base again, and is laid once
// the host says it landed. Bounded: past kMostBytes, more are refused.

#include "platform/simlink/batch.h"
#include "platform/simlink/space_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simlink {

class WriteLog
{
public:
    // The program's base, the link's copy of the space with which of its
    // bytes hold the host's value, and which bytes read the host is to be
    // told of: what the log lays and takes back.
    WriteLog(SpaceView& view, std::vector<std::uint8_t>& copy, std::vector<std::uint8_t>& have,
             std::vector<std::uint8_t>& untold);

    // What may be kept at once, bases counted.
    static constexpr std::size_t kMostBytes = OwedWrites::kMostBytes;
    // What a write of `size` bytes takes kept.
    static std::size_t bytesOf(std::uint32_t size) { return 8 * std::size_t(size); }

    bool empty() const { return live_ == 0; }
    // Writes owed: to go again.
    std::size_t owed() const { return owedCount_; }
    // Room for `bytes` more.
    bool roomFor(std::size_t bytes) const { return liveBytes_ + bytes <= kMostBytes; }

    // A write sent in request `seq`; `laid` when it went over the copy, and
    // is then laid on the base and the copy. Its number in the log.
    std::size_t sent(std::uint64_t seq, Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                     const std::uint8_t* data, const std::uint8_t* extra, bool laid);
    // The program read byte `at` as `value` in the exchange of write
    // `entry` (laid), before it: left out, the write takes the byte back to
    // that, not to the base it was judged on.
    void readBefore(std::size_t entry, std::uint32_t at, std::uint8_t value);
    static constexpr std::size_t kFolded = static_cast<std::size_t>(-1);
    // A write made while others are owed: owed after them, judged on the
    // copy as sent() does. The same value written again, with nothing read
    // since but what the last owed write of it laid, takes its place:
    // judged in order the two give what the later gives alone, so a pass
    // that writes a value each time through a hold keeps it once. Its
    // number in the log, or kFolded.
    std::size_t owe(Batch::Kind kind, std::uint32_t offset, std::uint32_t size,
                    const std::uint8_t* data, const std::uint8_t* extra, bool laid);
    // The program read [offset, offset + size): its base there is no write
    // of its own.
    void read(std::uint32_t offset, std::uint32_t size)
    {
        if (!empty()) fillFew(ownLaid_.data() + offset, 0, size);
    }

    // Appends to `body` the owed writes, in order, as many as fit `room`
    // bytes, each after what its program had read of its bytes (seen
    // operations), then marks them sent in request `seq`; how many.
    std::size_t sendOwed(std::vector<std::uint8_t>& body, std::size_t room, std::uint64_t seq);
    // The host's word on request `seq`: whether each of its writes landed,
    // one byte a write (1 landed; missing bytes count as landed).
    void settle(std::uint64_t seq, const std::uint8_t* landed, std::size_t count);
    // The host refused request `seq`: nothing of it applied. Its writes are
    // owed, or, when `dropThem` (a one-time command's, which must never land
    // later), taken back and dropped.
    void refuse(std::uint64_t seq, bool dropThem);
    // The connection was lost: the writes sent and not answered may or may
    // not have landed. They are owed, to go again on the next connection
    // before any later write (one found there already counts as landed), or
    // taken back and dropped when `dropThem`.
    void unanswered(bool dropThem);
    // The writes not yet told of laid on the copy: the program's latest word.
    void layOnCopy();
    // "0x66C4 (2 bytes), 0x3110 (1 byte)": the writes kept.
    std::string describe() const;
    void clear();

private:
    struct Entry
    {
        std::uint64_t seq; // of the request it went in, while not owed
        std::uint32_t offset, size;
        std::size_t at; // in bytes_: its lanes (write_log.cpp)
        Batch::Kind kind;
        bool owed;
        bool laid;
        bool done; // its fate told; dropped once the entries before it are
    };
    void keep(Batch::Kind kind, std::uint32_t offset, std::uint32_t size, const std::uint8_t* data,
              const std::uint8_t* extra);
    void layTaken(const Entry& e, const std::uint8_t* data, const std::uint8_t* extra);
    // Entry `i` did not land: the bytes it laid on the base take back what
    // they held before it, and so does the base a later write of them was
    // kept with.
    void unlay(std::size_t i);
    // Entry `i` left out on the copy and landed in the space: its bytes that
    // nothing since changed in the base now hold it.
    void layLanded(std::size_t i);
    void finish(Entry& e);
    // Entry `i`, sent, is owed again, or taken back and dropped.
    void oweOrDrop(std::size_t i, bool dropThem);
    // Drops the entries told of at the front, and compacts now and then.
    void dropDone();

    SpaceView& view_;
    std::vector<std::uint8_t>& copy_;
    std::vector<std::uint8_t>& have_;
    std::vector<std::uint8_t>& untold_;
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> bytes_;
    std::size_t head_ = 0; // entries before it are done
    std::size_t live_ = 0, liveBytes_ = 0, owedCount_ = 0;
    // 1 where the base holds the program's own write, not read since.
    std::vector<std::uint8_t> ownLaid_;
    std::vector<std::uint8_t> covered_; // scratch, zero between uses
};

} // namespace simlink
