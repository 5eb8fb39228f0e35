#include "platform/simlink/shared_space.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace simlink {

namespace fs = std::filesystem;

namespace {

bool lockFile(int fd, int how)
{
    while (::flock(fd, how) != 0)
        if (errno != EINTR) return false;
    return true;
}

using Clock = std::chrono::steady_clock;

constexpr const char* kRemoved = "space removed";
constexpr const char* kFolder = "space is a folder";
constexpr const char* kTooShort = "space too short";

// Why a file of `size` bytes is no space; null when it is a whole one.
const char* sizeFault(off_t size)
{
    if (size < static_cast<off_t>(kSpaceSize)) return kTooShort;
    if (size > static_cast<off_t>(kSpaceSize)) return "space too long";
    return nullptr;
}

// Why the space's file could not be opened or looked at, from errno.
std::string openFault(int code)
{
    if (code == ENOENT) return kRemoved;
    if (code == EISDIR) return kFolder;
    return std::string("space not opened: ") + std::strerror(code);
}

// Reads or writes all `size` bytes at `offset`; a short count means the file
// was cut meanwhile.
template <typename Call, typename Bytes>
bool transferAll(Call call, int fd, Bytes* bytes, std::size_t size, std::uint32_t offset)
{
    while (size > 0) {
        const ssize_t n = call(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint32_t>(n);
    }
    return true;
}

std::string describe(const fs::path& file, const char* what)
{
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

} // namespace

SharedSpace::SharedSpace(fs::path file) : file_(std::move(file)), watch_(file_.string()) {}

SharedSpace::~SharedSpace()
{
    {
        std::lock_guard lock(mutex_);
        stopTaking_ = true;
    }
    wake_.notify_all();
    if (taker_.joinable()) taker_.join();
    close();
}

fs::path SharedSpace::defaultPath()
{
    const char* env = std::getenv("A320_SIM_SPACE");
    if (env && *env) return fs::path(env);
    return fs::path("/dev/shm/a320-offsets");
}

bool SharedSpace::open()
{
    batch_.reset();
    std::lock_guard lock(mutex_);
    if (isOpen()) return true;
    std::string why; // a space never opened is not said lost
    fd_ = openWhole(file_, why);
    if (isOpen()) {
        watch_.found();
        return true;
    }
    openError_ = why == kRemoved
                     ? "no offset space at " + file_.string() + " (run 'sim-offsets create')"
                     : "cannot open the offset space " + file_.string() + ": " + why;
    return false;
}

void SharedSpace::close()
{
    batch_.reset();
    std::lock_guard lock(mutex_);
    flushOwed();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    lost_ = false;
    copiedAt_.reset();
    forgetViews();
    takerFound_ = nullptr;
}

bool SharedSpace::read(std::uint32_t offset, std::uint32_t size, void* dest)
{
    return batch_.addRead(isOpen(), offset, size, dest);
}

bool SharedSpace::write(std::uint32_t offset, std::uint32_t size, const void* src)
{
    return batch_.addWrite(isOpen(), offset, size, src);
}

bool SharedSpace::writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                            const void* mask)
{
    return batch_.addWriteBits(isOpen(), offset, size, src, mask);
}

void SharedSpace::judgeBy(std::shared_ptr<SpaceView> view)
{
    std::lock_guard lock(mutex_);
    // Each peer's view once: a connection is judged by it request after request.
    std::erase_if(views_, [](const auto& v) { return v.expired(); });
    if (std::none_of(views_.begin(), views_.end(), [&](const auto& v) { return v.lock() == view; }))
        views_.push_back(view);
    judge_ = std::move(view);
}

void SharedSpace::forgetViews()
{
    owed_.clear();
    owedFullSaid_ = false;
    view_->forget();
    for (const auto& v : views_)
        if (const auto view = v.lock()) view->forget();
    views_.clear();
}

bool SharedSpace::process()
{
    if (batch_.chainFailed()) {
        batch_.endFailedChain();
        return false;
    }
    if (batch_.keepsBack()) {
        batch_.keepBack();
        return true;
    }
    bool ok = isOpen();
    // An empty exchange tells only that the space is there, not that its
    // lock is free: it says the link back only for a space taken up anew.
    bool through = false;
    if (ok) {
        std::lock_guard lock(mutex_);
        const bool wasLost = lost_;
        landed_.clear();
        lockBusy_ = false;
        ok = batch_.empty() ? attach() : lockedExchange();
        through = ok && (!batch_.empty() || wasLost);
        judge_ = view_;
    }
    if (through) watch_.found();
    batch_.reset();
    return ok;
}

void SharedSpace::holdWrites()
{
    batch_.setHolding(true);
}

void SharedSpace::releaseWrites()
{
    batch_.setHolding(false);
    // A chain begun and not yet processed takes the kept writes with it.
    if (batch_.holdsWrites() && batch_.chainEmpty()) process();
}

bool SharedSpace::lockedExchange()
{
    // One look at the file under the lock tells whether it was removed (the
    // space made anew at the same place is then taken up) and whether it is
    // whole: a display polls every 50 ms, and each system call counts.
    for (int tries = 0; tries < 2; ++tries) {
        if (lost_ && !attach()) return false;
        if (!lockWithin(batch_.hasWrites() || !owed_.empty() ? LOCK_EX : LOCK_SH))
            return missedLock();
        // Nothing is written into a short space (it would grow it).
        const char* fault = fileFault();
        if (fault == kRemoved) {
            lockFile(fd_, LOCK_UN);
            letGo();
            continue;
        }
        // This look at the file stands for any the thread made before.
        takerFound_ = nullptr;
        // The copy, while the taking thread keeps one, is read anew whole,
        // what was written on it laid first, as it was made first, and the
        // exchange works on it instead of reading the same bytes again.
        const bool ok = !fault && exchange(copiedAt_ || !owed_.empty());
        lockFile(fd_, LOCK_UN);
        // A read or write cut short: the file was cut meanwhile. The copy is
        // of a space that is no more.
        if (!ok) {
            copiedAt_.reset();
            watch_.lost(fault ? fault : kTooShort);
        }
        return ok;
    }
    return false;
}

bool SharedSpace::lockWithin(int how)
{
    // Once missed, the lock is only tried until it is taken again: the
    // other exchanges of a pass cost it nothing more; nor does a fresh copy
    // wait for it.
    // An exchange that must go through in the space waits for it each time.
    const auto now = Clock::now();
    const bool wait = inSpaceOnly_ || (!lockMissedSince_ && !copyFresh(now));
    const auto deadline = now + (wait ? lockWait_ : Clock::duration::zero());
    for (;;) {
        if (::flock(fd_, how | LOCK_NB) == 0) {
            lockMissedSince_.reset();
            return true;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

bool SharedSpace::missedLock()
{
    const auto now = Clock::now();
    lastMissed_ = now;
    if (!inSpaceOnly_) {
        if (!taker_.joinable()) taker_ = std::thread([this] { takeInMoments(); });
        wake_.notify_one();
    }
    if (const char* found = std::exchange(takerFound_, nullptr)) {
        // The thread found the space removed or cut, and let its copy go: met
        // as an exchange would.
        if (found == kRemoved)
            letGo();
        else
            watch_.lost(found);
        return false;
    }
    if (!inSpaceOnly_ && copyFresh(now)) {
        lockMissedSince_.reset();
        // A host's peer keeps the writes it was refused, and sends them again.
        if (owesNothing_ && batch_.hasWrites()) {
            lockBusy_ = true;
            return false;
        }
        return exchangeOnCopy();
    }
    // A holder that lets go within a pass or two is no lost simulator. The
    // writes made on the copy wait for it all the same: each is judged
    // against the space when it goes out, so none lands over a newer value.
    if (!lockMissedSince_) lockMissedSince_ = now;
    if (now - *lockMissedSince_ >= kLockedIsLost) watch_.lost("space locked");
    return false;
}

bool SharedSpace::roomToOwe()
{
    if (owed_.roomFor(batch_)) return true;
    if (!owedFullSaid_)
        watch_.say("simulator link " + watch_.name() + " owes the space all the writes it may (" +
                   std::to_string(OwedWrites::kMostBytes >> 10) +
                   " KiB with their bases): more are refused until it is taken");
    owedFullSaid_ = true;
    return false;
}

bool SharedSpace::copyFresh(Clock::time_point now) const
{
    return copiedAt_ && now - *copiedAt_ <= kCopyFresh;
}

bool SharedSpace::exchangeOnCopy()
{
    // In queue order: a read after a write of the exchange sees it, each
    // write judged against the copy as it would be against the space, and
    // owed to it with the base it was judged on. The reads are owed at
    // their place (from the copy's bytes: a later read may overwrite a
    // destination) and seen once the exchange went through, as in the space.
    if (!roomToOwe()) return false;
    const bool see = readsSeen();
    const bool writes = batch_.hasWrites();
    if (writes) owed_.beginExchange();
    judge_->beginExchange();
    staged_.clear();
    for (const auto& r : batch_.requests()) {
        if (r.dest) {
            const std::uint8_t* bytes = copy_.data() + r.offset;
            staged_.insert(staged_.end(), bytes, bytes + r.size);
            if (see && writes) owed_.seenLater(judge_, r.offset, r.size, bytes);
        } else {
            judge_->wrote(owed_.write(judge_, r.kind, r.offset, r.size, batch_.writeBytes(r),
                                      batch_.extraBytes(r), copy_.data()));
        }
    }
    judge_->deliver(batch_, staged_, see);
    if (see && !writes)
        for (const auto& r : batch_.requests())
            owed_.saw(judge_, r.offset, r.size, copy_.data() + r.offset);
    return true;
}

void SharedSpace::flushOwed()
{
    // Writes that went through on the copy are the space's: a link closed
    // beside a busy bridge waits for one of its free moments to write them.
    const auto deadline = Clock::now() + kCloseWait;
    while (!owed_.empty() && fd_ >= 0 && !lost_) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            if (!fileFault()) takeWhole();
            lockFile(fd_, LOCK_UN);
            break;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (Clock::now() >= deadline) break;
        // The taking thread may meet the free moment first.
        mutex_.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mutex_.lock();
    }
    if (!owed_.empty())
        watch_.say("simulator link " + watch_.name() +
                   " closed with writes never written: " + owed_.describe());
}

bool SharedSpace::readWhole()
{
    image_.resize(kSpaceSize);
    return transferAll(::pread, fd_, image_.data(), kSpaceSize, 0);
}

bool SharedSpace::writeChanged()
{
    // A peer's request may change tens of thousands of bytes apart: the whole
    // space was read under the exclusive lock, so the bytes between two
    // changed ranges go back as they are, in one call where that costs less.
    std::sort(changed_.begin(), changed_.end());
    std::size_t apart = 0;
    for (const auto& range : changed_) {
        if (apart > 0 && range.first <= changed_[apart - 1].second + Run::kCall / 2)
            changed_[apart - 1].second = std::max(changed_[apart - 1].second, range.second);
        else
            changed_[apart++] = range;
    }
    changed_.resize(apart);
    for (const auto& [low, high] : changed_)
        if (!transferAll(::pwrite, fd_, image_.data() + low, high - low, low)) return false;
    return true;
}

bool SharedSpace::takeWhole()
{
    changed_.clear();
    if (readWhole()) {
        settleOwed();
        if (writeChanged()) {
            copy_.swap(image_);
            copiedAt_ = Clock::now();
            return true;
        }
    }
    copiedAt_.reset();
    return false;
}

void SharedSpace::takeInMoments()
{
    // While the passes miss the lock, it is tried every millisecond, so that
    // the few free milliseconds of a busy bridge's cycle are met. Once taken,
    // the thread rests until a little before the bridge's next free moment,
    // as far as the time between its last two takes tells it. A lock kept
    // past a second (a stuck bridge) is tried every 10 ms only. A second
    // without a miss, and nothing owed, and it sleeps until the next miss.
    using std::chrono::milliseconds;
    constexpr milliseconds kTry{1}, kStuckTry{10}, kLinger{1000}, kEarly{5}, kShortestRest{10},
        kLongestRest{40};
    std::optional<Clock::time_point> lastTaken;
    auto takenOrWoken = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopTaking_) {
        const auto now = Clock::now();
        // Nor is there anything to take from a space closed or let go.
        if ((now - lastMissed_ > kLinger && owed_.empty()) || fd_ < 0 || lost_) {
            copiedAt_.reset();
            lastTaken.reset();
            wake_.wait(lock);
            takenOrWoken = Clock::now();
            continue;
        }
        Clock::duration next = now - takenOrWoken > kLockedIsLost ? kStuckTry : kTry;
        if (takeOnce()) {
            takenOrWoken = now;
            const auto cycle = lastTaken ? now - *lastTaken : Clock::duration(kLongestRest);
            next = std::clamp<Clock::duration>(cycle - kEarly, kShortestRest, kLongestRest);
            lastTaken = now;
        }
        wake_.wait_for(lock, next, [this] { return stopTaking_; });
    }
}

bool SharedSpace::takeOnce()
{
    if (fd_ < 0 || lost_ || takerFound_) return false;
    if (::flock(fd_, (owed_.empty() ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) return false;
    const char* fault = fileFault();
    const bool ok = !fault && takeWhole();
    lockFile(fd_, LOCK_UN);
    if (ok) takenAt_ = copiedAt_;
    if (!ok) {
        takerFound_ = fault ? fault : kTooShort;
        copiedAt_.reset();
    }
    return ok;
}

void SharedSpace::settleOwed()
{
    owed_.settle(image_.data(), changed_);
    owedFullSaid_ = false;
}

void SharedSpace::letGo()
{
    if (!owed_.empty())
        watch_.say("simulator link " + watch_.name() +
                   " let go of a space removed with writes never written: " + owed_.describe());
    ::close(fd_);
    fd_ = -1; // the number may soon be another file's
    lost_ = true;
    // What was copied from the removed space, or owed to it, is not the next one's.
    copiedAt_.reset();
    forgetViews();
}

int SharedSpace::openWhole(const fs::path& file, std::string& why)
{
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        why = openFault(errno);
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        why = openFault(errno);
    else if (const char* fault = sizeFault(st.st_size))
        why = fault;
    else
        return fd;
    ::close(fd);
    return -1;
}

bool SharedSpace::attach()
{
    // A space removed by its host is let go; the one made anew at the same
    // place, once there, is the simulator back.
    if (!lost_ && fileFault() == kRemoved) letGo();
    if (!lost_) return true;
    std::string why;
    const int fd = openWhole(file_, why);
    if (fd < 0) {
        watch_.lost(why);
        return false;
    }
    fd_ = fd;
    lost_ = false;
    takerFound_ = nullptr; // about the space let go
    return true;
}

const char* SharedSpace::fileFault() const
{
    struct stat st
    {
    };
    if (::fstat(fd_, &st) != 0 || st.st_nlink == 0) return kRemoved;
    return sizeFault(st.st_size);
}

bool SharedSpace::exchange(bool whole)
{
    if (!whole && !batch_.hasWrites()) return readSpan();
    // Queue order is kept on a copy of the bytes the exchange touches: the
    // whole space while a copy is kept or writes are owed (those settled
    // first), else each run of nearby values, read in one call when it holds
    // reads, bytes between its writes or writes judged against the space.
    // The requests are applied to the copy in order, each write as the view
    // judges it, and the changed bytes go back: the whole space's changed
    // ranges, or each run's written bytes in one call. Bytes between two
    // writes go back as they were read: the exclusive lock is held, so no
    // other program changed them meanwhile. Every read is held back until
    // the whole exchange has gone through.
    changed_.clear();
    if (whole) {
        if (!readWhole()) return false;
        settleOwed();
    } else {
        planRuns();
        if (image_.empty()) image_.resize(kSpaceSize);
        for (const Run& run : runs_)
            if (run.readFirst &&
                !transferAll(::pread, fd_, image_.data() + run.low, run.high - run.low, run.low))
                return false;
    }
    judge_->run(batch_, image_.data(), staged_, changed_, owesNothing_ ? &landed_ : nullptr);
    if (whole) {
        if (!writeChanged()) return false;
    } else {
        for (const Run& run : runs_)
            if (run.writeLow < run.writeHigh &&
                !transferAll(::pwrite, fd_, image_.data() + run.writeLow,
                             run.writeHigh - run.writeLow, run.writeLow))
                return false;
    }
    judge_->deliver(batch_, staged_, readsSeen());
    if (whole) {
        copy_.swap(image_);
        copiedAt_ = Clock::now();
    }
    return true;
}

void SharedSpace::take(Run& run, const Run& more)
{
    // Bytes between two values are read first, to be written back as they are.
    run.readFirst = run.readFirst || more.readFirst || more.low > run.high;
    run.high = std::max(run.high, more.high);
    run.writeLow = std::min(run.writeLow, more.writeLow);
    run.writeHigh = std::max(run.writeHigh, more.writeHigh);
}

void SharedSpace::planRuns()
{
    pieces_.clear();
    // What a peer tells changes its base within the exchange: every write
    // is then judged against the space's own bytes.
    const bool told = std::any_of(batch_.requests().begin(), batch_.requests().end(),
                                  [](const auto& r) { return r.kind == Batch::Kind::Told; });
    // The bytes the exchange's writes so far give, one look at each byte of
    // a request however many writes came before it: a peer's request may
    // hold tens of thousands.
    if (written_.empty()) written_.resize(kSpaceSize);
    for (const auto& r : batch_.requests()) {
        if (r.size == 0 || (!r.dest && r.kind == Batch::Kind::Told)) continue;
        const std::uint8_t* marks = written_.data() + r.offset;
        if (!r.dest) {
            // A write that can change nothing is neither read for nor written,
            // unless an earlier write of the exchange left its base otherwise.
            if (!told && judge_->needless(r.kind, r.offset, r.size, batch_.writeBytes(r)) &&
                !std::memchr(marks, 1, r.size))
                continue;
            std::memset(written_.data() + r.offset, 1, r.size);
            // A write over bytes seen is judged against the space's own.
            const bool judged =
                told || r.kind != Batch::Kind::Seen || judge_->seenAny(r.offset, r.size);
            pieces_.push_back({r.offset, r.offset + r.size, false, judged});
            continue;
        }
        // A read whose bytes earlier writes of the exchange gave reads them
        // from the copy, never from the file: each of those writes lands
        // whole, or is judged against the space its run reads first.
        if (std::memchr(marks, 0, r.size))
            pieces_.push_back({r.offset, r.offset + r.size, true, false});
    }
    for (const Piece& p : pieces_)
        if (!p.read) std::memset(written_.data() + p.low, 0, p.high - p.low);
    std::sort(pieces_.begin(), pieces_.end(),
              [](const Piece& a, const Piece& b) { return a.low < b.low; });
    // Reads next to each other are one read whatever else the cut does: the
    // main read's hundreds of values then weigh as one. Values closer than
    // kNear share a run whatever else: parted, they would save a few hundred
    // bytes copied for another call, and the cut below then weighs a few
    // hundred clumps at most however many values the exchange holds.
    clumps_.clear();
    for (const Piece& p : pieces_) {
        const Run one{p.low, p.high, p.read || p.needsSpace, p.read ? kSpaceSize : p.low,
                      p.read ? 0 : p.high};
        Run* last = clumps_.empty() ? nullptr : &clumps_.back();
        const bool readsAlone = last && p.read && last->writeLow >= last->writeHigh;
        if (last && p.low <= last->high + (readsAlone ? Run::kCall : Run::kNear))
            take(*last, one);
        else
            clumps_.push_back(one);
    }
    // The cheapest cut of the clumps into runs, each run one range read and
    // one range written back: a call costs about as much as copying tens of
    // KiB, so values far apart still share a run when that saves a call.
    const std::size_t n = clumps_.size();
    best_.assign(n + 1, {});
    for (std::size_t j = 1; j <= n; ++j)
        best_[j].cost = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = 0; i < n; ++i) {
        Run run{clumps_[i].low, clumps_[i].low, false, kSpaceSize, 0};
        for (std::size_t j = i; j < n; ++j) {
            take(run, clumps_[j]);
            const std::uint64_t c = best_[i].cost + run.cost();
            // A run only grows: past the cheapest whole cut found, so does
            // every cut that holds it.
            if (c > best_[n].cost) break;
            if (c < best_[j + 1].cost) best_[j + 1] = {c, i, run};
        }
    }
    runs_.clear();
    for (std::size_t j = n; j > 0; j = best_[j].from)
        runs_.push_back(best_[j].last);
}

bool SharedSpace::readSpan()
{
    // A display's poll reads dozens of small values: one read of the range
    // they span costs far less than a system call each.
    // A read of nothing counts too: every read then lies in the span.
    std::uint32_t low = kSpaceSize, high = 0;
    for (const auto& r : batch_.requests()) {
        low = std::min(low, r.offset);
        high = std::max(high, r.offset + r.size);
    }
    if (low >= high) return true;
    // A buffer of its own: one an exchange with writes shrinks would be
    // zero-filled again, span after span.
    span_.resize(std::max<std::size_t>(span_.size(), high - low));
    if (!transferAll(::pread, fd_, span_.data(), high - low, low)) return false;
    judge_->deliverSpan(batch_.requests(), span_.data(), low, readsSeen());
    return true;
}

bool SharedSpace::create(const fs::path& file, std::string& error)
{
    struct stat st
    {
    };
    if (::stat(file.c_str(), &st) == 0) {
        const char* fault = S_ISDIR(st.st_mode)    ? kFolder
                            : !S_ISREG(st.st_mode) ? "space not a file"
                                                   : sizeFault(st.st_size);
        if (!fault) return true;
        error = file.string() + " exists but is not an offset space: " + fault;
        return false;
    }
    // Built under a temporary name and linked into place, so that no program
    // ever opens a space of the wrong size, and an existing one is never replaced.
    fs::path temp = file;
    temp += ".new." + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Said of the space asked for: the temporary name is no name its user gave.
    if (fd < 0) {
        const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
        error = errno == ENOENT
                    ? "cannot create " + file.string() + ": no folder " + folder.string()
                    : describe(file, "cannot create");
        return false;
    }
    bool sized = ::ftruncate(fd, kSpaceSize) == 0;
    if (!sized) error = describe(file, "cannot size");
    ::close(fd);
    int linkError = 0;
    bool linked = false;
    if (sized) {
        linked = ::link(temp.c_str(), file.c_str()) == 0;
        linkError = linked ? 0 : errno;
    }
    ::unlink(temp.c_str());
    // Another host that made it first made the same empty space.
    if (linked || linkError == EEXIST) return true;
    if (sized) {
        errno = linkError;
        error = describe(file, "cannot create");
    }
    return false;
}

bool SharedSpace::remove(const fs::path& file, std::string& error)
{
    if (::unlink(file.c_str()) == 0) return true;
    error =
        errno == ENOENT ? "no offset space at " + file.string() : describe(file, "cannot remove");
    return false;
}

} // namespace simlink
