#pragma once
// The offset space shared by every program on this computer: a 64 KiB
// memory-mapped file. The simulator stand-in (tools/sim-offsets) creates it;
// while it does not exist open() fails, so the programs keep retrying as they
// would without a simulator. Each exchange holds an advisory lock on the file,
// so a batch is never seen half done by another process. Removing the file
// while a program has it open counts as losing the simulator: every exchange
// of that program fails from then on.

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"

#include <filesystem>
#include <string>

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
    void close() override;
    bool isOpen() const override { return space_ != nullptr; }
    bool read(std::uint32_t offset, std::uint32_t size, void* dest) override;
    bool write(std::uint32_t offset, std::uint32_t size, const void* src) override;
    bool process() override;
    const std::filesystem::path& file() const { return file_; }

    // Host side. Makes a zero-filled space at `file` unless one is there
    // already (then it is left as it is); the file appears whole or not at all.
    // On failure `error` says why.
    static bool create(const std::filesystem::path& file, std::string& error);
    static bool remove(const std::filesystem::path& file, std::string& error);

private:
    std::filesystem::path file_;
    int fd_ = -1;
    std::uint8_t* space_ = nullptr;
    Batch batch_;
};

} // namespace simlink
