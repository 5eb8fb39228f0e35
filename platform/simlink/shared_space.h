#pragma once
// The offset space shared by every program on this computer: a 64 KiB file,
// read and written in place (never through a mapping, so a file cut short
// under a program cannot bring it down). The simulator stand-in
// (tools/sim-offsets) creates it; while it does not exist open() fails, so the
// programs keep retrying as they would without a simulator. Each exchange
// holds an advisory lock on the file, so a batch is never seen half done by
// another process. A file found short at an exchange, or removed, is a lost
// simulator: the exchange fails, and the link takes up the space again once a
// whole one is back at its place. The lock is waited for a few milliseconds at
// most: a process that holds it longer costs that exchange, never the
// caller's pass. A bridge that leaves the lock free only for moments is met
// by a thread of the link that, once the lock was missed, takes it in those
// moments: it writes what the passes wrote meanwhile and copies the whole
// space, and an exchange that misses the lock goes through on that copy while
// it is fresh; those writes are owed to the space until the lock is taken,
// however long a stuck bridge keeps it, and a link closed meanwhile waits
// kCloseWait for it. Every write is judged as space_view.h says. A lost space
// and its return are logged once each. While writes are held (a pass), a
// chain of writes alone waits for the next exchange: a pass's one-value
// commands share a few exchanges, each a lock, a size check and a call or two.

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"
#include "platform/simlink/link_watch.h"
#include "platform/simlink/space_view.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace simlink {

class SharedSpace : public Link
{
public:
    explicit SharedSpace(std::filesystem::path file);
    ~SharedSpace() override;
    SharedSpace(const SharedSpace&) = delete;
    SharedSpace& operator=(const SharedSpace&) = delete;

    // "/dev/shm/a320-offsets", or the value of A320_SIM_SPACE when set.
    static std::filesystem::path defaultPath();

    bool open() override;
    // Why the last open() failed, for the user: "no offset space at F (run
    // 'sim-offsets create')", "cannot open the offset space F: space is a
    // folder"; the reason is the one a lost space's line would give.
    std::string openError() const override { return openError_; }
    void close() override;
    // Stays open while the simulator is lost: the exchanges then fail.
    bool isOpen() const override { return fd_ >= 0 || lost_; }
    bool read(std::uint32_t offset, std::uint32_t size, void* dest) override;
    bool write(std::uint32_t offset, std::uint32_t size, const void* src) override;
    bool writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                   const void* mask) override;
    bool process() override;
    // Host side: the view the next process() judges its writes by, a
    // peer's instead of this link's own; its reads, which serve the peer's
    // copy, are no read of the peer's program. The space's views are
    // forgotten with a space let go.
    void judgeBy(std::shared_ptr<SpaceView> view);
    // Host side: the peer's program read [offset, offset + size) as `bytes`
    // holds it, before the writes queued next; taken only if the exchange
    // goes through.
    bool peerRead(std::uint32_t offset, std::uint32_t size, const std::uint8_t* bytes)
    {
        return batch_.addTold(isOpen(), offset, size, bytes);
    }
    // Host side: an exchange with writes goes through in the space, under
    // its lock, or fails with nothing applied: the host owes its peers
    // nothing, each peer's link keeps what was refused. Reads alone may
    // still go through on a fresh copy.
    void setOwesNothing(bool on) { owesNothing_ = on; }
    // Of the last exchange with writes that went through, one byte a write
    // in queue order: 1 where it went over the space, 0 where it was left out.
    const std::vector<std::uint8_t>& landed() const { return landed_; }
    // The last exchange failed on a lock missed while a copy taken in one of
    // its holder's free moments is fresh: a busy holder, which will let go
    // again within one of its cycles.
    bool lockBusy() const { return lockBusy_; }
    // Host side: a copy taken in one of the holder's free moments is fresh,
    // as lockBusy() tells of an exchange.
    bool holderBusy()
    {
        std::lock_guard lock(mutex_);
        return copyFresh(std::chrono::steady_clock::now());
    }
    // Host side: when the link's thread last took the lock in one of a busy
    // holder's free moments; none before it has.
    std::optional<std::chrono::steady_clock::time_point> takenInMoment()
    {
        std::lock_guard lock(mutex_);
        return takenAt_;
    }
    // A host sets it for a peer's request that asks it so.
    void setInSpaceOnly(bool on) override { inSpaceOnly_ = on; }
    void holdWrites() override;
    void releaseWrites() override;
    const std::filesystem::path& file() const { return file_; }
    // Where the lost and found lines go (stderr unless set).
    void setLog(LinkWatch::Log log) { watch_.setLog(std::move(log)); }
    // How long an exchange waits for the lock; kLockWait unless set.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // Longer than any exchange takes, far shorter than a pass.
    static constexpr std::chrono::milliseconds kLockWait{5};
    // A lock missed that long, pass after pass, is a lost simulator.
    static constexpr std::chrono::milliseconds kLockedIsLost{1000};
    // An exchange that misses the lock goes through on a copy this fresh:
    // three cycles of a bridge that frees the lock every 50 ms.
    static constexpr std::chrono::milliseconds kCopyFresh{150};
    // How long a link closed with writes owed waits for the lock.
    static constexpr std::chrono::milliseconds kCloseWait{2000};

    // Host side. Makes a zero-filled space at `file` unless one is there
    // already (then it is left as it is); the file appears whole or not at all.
    // On failure `error` says why.
    static bool create(const std::filesystem::path& file, std::string& error);
    static bool remove(const std::filesystem::path& file, std::string& error);

private:
    // The file at `file` opened when it holds a whole space, else -1 and
    // `why` says what is wrong with it.
    static int openWhole(const std::filesystem::path& file, std::string& why);
    // False while the space is gone; takes up a new one made in its place.
    bool attach();
    bool lockedExchange();
    // Takes the lock within lockWait_, at once while the copy is fresh.
    bool lockWithin(int how);
    // The exchange whose lock was missed: on the copy, or failed.
    bool missedLock();
    bool copyFresh(std::chrono::steady_clock::time_point now) const;
    // The batch applied to the copy; its writes are owed to the space.
    // False, nothing applied, when they would owe more than may be owed.
    bool exchangeOnCopy();
    // Room to owe the batch's writes; past the bound, said once until the
    // space is next taken.
    bool roomToOwe();
    // Under the lock: what is owed laid on image_, its ranges in changed_.
    void settleOwed();
    // At close: the writes owed, into the file, waiting for the lock
    // kCloseWait at most; what could not be written is said on the log.
    void flushOwed();
    // Under the lock: the whole space into image_.
    bool readWhole();
    // Under the exclusive lock, the whole space in image_: its ranges in changed_
    // into the file, those near each other in one call.
    bool writeChanged();
    // Under the lock: the whole space read, what is owed laid on it and
    // written, and the result kept as the copy, fresh from now.
    bool takeWhole();
    // The thread that takes the lock while the passes miss it.
    void takeInMoments();
    // One try of that thread; true when the lock was taken.
    bool takeOnce();
    void letGo();
    // Every view judged by forgets what it read; nothing is owed.
    void forgetViews();
    // Under the lock, one look at the file: "space removed" (unlinked, or no
    // longer to be looked at), "space too short", "space too long", or null.
    const char* fileFault() const;
    // The queue against the file, under its lock: on the whole space, what
    // is owed laid first, while a copy is kept or writes owed; else on the
    // bytes it touches.
    bool exchange(bool whole);
    // Sorts the requested ranges of an exchange with writes into runs of
    // nearby values, each read and written in at most one call apiece; in
    // about linear time in the requests.
    void planRuns();
    // The reads of a batch without writes, taken in one read of their span.
    bool readSpan();

    std::filesystem::path file_;
    int fd_ = -1;
    bool lost_ = false; // the file was removed: fd_ is closed
    LinkWatch watch_;
    std::string openError_;
    std::chrono::milliseconds lockWait_ = kLockWait;
    std::optional<std::chrono::steady_clock::time_point> lockMissedSince_;
    Batch batch_;
    std::vector<std::uint8_t> staged_; // the reads of one exchange
    std::vector<std::uint8_t> span_;   // the span a batch of reads alone reads
    struct Piece
    {
        std::uint32_t low, high;
        bool read;
        bool needsSpace; // a write judged against the space's bytes
    };
    struct Run
    {
        std::uint32_t low, high;           // [low, high) of the space
        bool readFirst;                    // read before the requests are applied
        std::uint32_t writeLow, writeHigh; // the written bytes; empty when low >= high

        // A call counted as the bytes it could have copied meanwhile; a byte
        // written costs about two read.
        static constexpr std::uint32_t kCall = 32768;
        // Values closer than that always share a run.
        static constexpr std::uint32_t kNear = 256;
        std::uint64_t cost() const
        {
            return (readFirst ? kCall + (high - low) : 0) +
                   (writeLow < writeHigh ? kCall + 2 * (writeHigh - writeLow) : 0);
        }
    };
    // Widens `run` to hold `more`, which begins at or after its start.
    static void take(Run& run, const Run& more);
    std::vector<Piece> pieces_;
    std::vector<std::uint8_t> written_; // 1 where the exchange's writes so far lie
    std::vector<Run> clumps_;           // the pieces sorted, the near ones joined
    std::vector<Run> runs_;
    // The cheapest runs of the first k clumps: their cost, and the last of
    // them, which begins at clump `from`.
    struct Cut
    {
        std::uint64_t cost = 0;
        std::size_t from = 0;
        Run last{};
    };
    std::vector<Cut> best_;
    std::vector<std::uint8_t> image_; // the space's bytes an exchange works on
    Ranges changed_;                  // of image_

    // Shared with the taking thread, under mutex_: fd_, lost_, image_,
    // changed_ and all below.
    // Both threads flock the same open file, where a second flock converts
    // the lock rather than waits for it: mutex_ keeps them apart.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread taker_;
    bool stopTaking_ = false;
    // What the program read of the space, the view an exchange is judged by
    // (a peer's, on the host), the views judged by since the space was taken
    // up, and what the link owes the space.
    std::shared_ptr<SpaceView> view_ = std::make_shared<SpaceView>();
    std::shared_ptr<SpaceView> judge_ = view_;
    // The exchange's reads are its program's: not a host's reads for a peer.
    bool readsSeen() const { return judge_ == view_; }
    std::vector<std::weak_ptr<SpaceView>> views_;
    OwedWrites owed_;
    bool owesNothing_ = false;
    bool inSpaceOnly_ = false;
    bool owedFullSaid_ = false;
    std::vector<std::uint8_t> landed_;
    bool lockBusy_ = false;
    std::vector<std::uint8_t> copy_; // the space as last taken, with our writes since
    std::optional<std::chrono::steady_clock::time_point> copiedAt_;
    std::chrono::steady_clock::time_point lastMissed_{};
    const char* takerFound_ = nullptr; // what the thread found wrong with the file
    std::optional<std::chrono::steady_clock::time_point> takenAt_; // by the thread
};

} // namespace simlink
