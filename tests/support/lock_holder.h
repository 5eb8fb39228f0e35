#pragma once
// Another process's way with the offset space, as a busy bridge has it: the
// exclusive lock taken, held 45 ms, let go for 4 ms, over and over.

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class LockHolder
{
public:
    explicit LockHolder(const std::filesystem::path& space)
        : fd_(::open(space.c_str(), O_RDWR | O_CLOEXEC))
    {
        using namespace std::chrono_literals;
        thread_ = std::thread([this] {
            while (!stop_) {
                ::flock(fd_, LOCK_EX);
                std::this_thread::sleep_for(45ms);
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
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool opened() const { return fd_ >= 0; }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testsupport
