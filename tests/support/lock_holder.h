#pragma once
// Another process's way with the offset space, as a busy bridge has it: the
// exclusive lock taken, held 45 ms, let go for 4 ms, over and over. Given an
// offset, it writes there the number of each hold as it takes the lock, so a
// reader can tell how many of its cycles old the values it got are. A hold
// may be made longer (the bridge stuck), and the bridge may write into the
// space in a hold, as a real one does.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testsupport {

class LockHolder
{
public:
    explicit LockHolder(const std::filesystem::path& space,
                        std::optional<std::uint32_t> countAt = std::nullopt)
        : fd_(::open(space.c_str(), O_RDWR | O_CLOEXEC))
    {
        using namespace std::chrono_literals;
        thread_ = std::thread([this, countAt] {
            while (!stop_) {
                ::flock(fd_, LOCK_EX);
                const std::uint32_t hold = ++holds_;
                if (countAt && ::pwrite(fd_, &hold, sizeof hold, *countAt) != sizeof hold) {
                    ::flock(fd_, LOCK_UN);
                    break;
                }
                std::unique_lock lock(mutex_);
                auto length = std::chrono::milliseconds(45);
                if (action_) std::exchange(action_, nullptr)(fd_);
                if (nextHold_) {
                    length = *std::exchange(nextHold_, std::nullopt);
                    stuckAt_ = std::chrono::steady_clock::now();
                }
                changed_.notify_all();
                changed_.wait_for(lock, length, [this] { return stop_.load(); });
                lock.unlock();
                ::flock(fd_, LOCK_UN);
                std::this_thread::sleep_for(4ms);
            }
        });
    }
    ~LockHolder() { stop(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // The next hold lasts `length`, a stuck bridge's; when it began, once it has.
    std::chrono::steady_clock::time_point holdNext(std::chrono::milliseconds length)
    {
        std::unique_lock lock(mutex_);
        stuckAt_.reset();
        nextHold_ = length;
        changed_.wait(lock, [this] { return stuckAt_ || stop_; });
        return stuckAt_.value_or(std::chrono::steady_clock::now());
    }
    // Runs `action` on the space's file at the start of the next hold, under
    // the lock; returns once it ran.
    void inNextHold(std::function<void(int fd)> action)
    {
        std::unique_lock lock(mutex_);
        action_ = std::move(action);
        changed_.wait(lock, [this] { return !action_ || stop_; });
    }
    bool opened() const { return fd_ >= 0; }
    // The holds so far, the one under way counted.
    std::uint32_t holds() const { return holds_; }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint32_t> holds_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::chrono::milliseconds> nextHold_;
    std::optional<std::chrono::steady_clock::time_point> stuckAt_;
    std::function<void(int)> action_;
    std::thread thread_;
};

// How many of a holder's cycles old the values were that a program's passes
// got: 0 or 1 when it takes the lock in every cycle's free moments.
class Staleness
{
public:
    // A pass that got the hold number `seen` from the holder's count.
    void add(const LockHolder& holder, std::uint32_t seen)
    {
        cycles_.push_back(holder.holds() - seen);
    }
    // A pass that failed; counted once one went through.
    void fail() { failed_ += !cycles_.empty(); }
    std::size_t passes() const { return cycles_.size(); }
    int failed() const { return failed_; }
    std::uint32_t longest() const
    {
        return cycles_.empty() ? 0 : *std::max_element(cycles_.begin(), cycles_.end());
    }
    std::uint32_t median() const
    {
        if (cycles_.empty()) return 0;
        std::vector<std::uint32_t> sorted = cycles_;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        return sorted[sorted.size() / 2];
    }

private:
    std::vector<std::uint32_t> cycles_;
    int failed_ = 0;
};

// `passes` passes of `link`, 50 ms apart, beside `holder`, which counts its
// holds at `holdAt`: each writes its number at `passAt` and reads the count.
template <typename Link>
Staleness passesBeside(Link& link, const LockHolder& holder, std::uint32_t holdAt,
                       std::uint32_t passAt, std::uint32_t passes)
{
    while (holder.holds() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Staleness stale;
    for (std::uint32_t pass = 1; pass <= passes; ++pass) {
        std::uint32_t seen = 0;
        // Over a network the reply may come after its pass: seen stays 0.
        if (link.write(passAt, 4, &pass) && link.read(holdAt, 4, &seen) && link.process() &&
            seen > 0)
            stale.add(holder, seen);
        else
            stale.fail();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("passes through %zu of %u, %d failed after the first; values' age in the "
                "holder's cycles: median %u, longest %u\n",
                stale.passes(), passes, stale.failed(), stale.median(), stale.longest());
    return stale;
}

} // namespace testsupport
