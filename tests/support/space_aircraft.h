#pragma once
// The test aircraft flown on a shared offset space as a simulator's bridge
// flies it: every 50 ms under the space's exclusive lock, read what the
// programs wrote, one step, write the aircraft back.

#include "tests/support/test_aircraft.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test_support {

class SpaceAircraft
{
public:
    static constexpr double kStep = 0.05;

    explicit SpaceAircraft(const std::filesystem::path& space)
        : fd_(::open(space.c_str(), O_RDWR | O_CLOEXEC)), space_(simlink::kSpaceSize)
    {
    }
    ~SpaceAircraft()
    {
        stop();
        if (fd_ >= 0) ::close(fd_);
    }
    SpaceAircraft(const SpaceAircraft&) = delete;
    SpaceAircraft& operator=(const SpaceAircraft&) = delete;

    bool opened() const { return fd_ >= 0; }

    // One exchange: the first writes the aircraft as it stands, every later
    // one flies a step on what the programs wrote before. False when the
    // space could not be read or written whole.
    bool exchange()
    {
        ::flock(fd_, LOCK_EX);
        bool ok =
            ::pread(fd_, space_.data(), space_.size(), 0) == static_cast<ssize_t>(space_.size());
        if (ok) {
            link.setBytes(0, space_);
            if (!first_) {
                aircraft.step(kStep);
                seconds += kStep;
            }
            first_ = false;
            aircraft.write();
            const auto bytes = link.bytes(0, simlink::kSpaceSize);
            ok = ::pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
        }
        ::flock(fd_, LOCK_UN);
        return ok;
    }

    // Flies on a thread of its own every 50 ms until stop(), calling `each`
    // there after every exchange, the lock let go.
    void start(std::function<void()> each = {})
    {
        thread_ = std::thread([this, each = std::move(each)] {
            auto next = std::chrono::steady_clock::now();
            while (!stop_) {
                next += std::chrono::milliseconds(50);
                if (exchange() && each) each();
                std::this_thread::sleep_until(next);
            }
        });
    }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    simlink::MemoryLink link;
    TestAircraft aircraft{link};
    // Seconds flown.
    double seconds = 0;

private:
    int fd_;
    std::vector<std::uint8_t> space_;
    bool first_ = true;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace test_support
