#pragma once
// An in-process link for tests: the simulator's side is a plain byte space the
// test sets and reads back, failures are injected on demand, and every call is
// logged. What the test sets is another process's value: the link's writes
// are judged over what its program read, as on every link (space_view.h).

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"
#include "platform/simlink/space_view.h"
#include "platform/simlink/values.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace simlink {

class MemoryLink : public Link
{
public:
    MemoryLink();

    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool read(std::uint32_t offset, std::uint32_t size, void* dest) override;
    bool write(std::uint32_t offset, std::uint32_t size, const void* src) override;
    bool writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                   const void* mask) override;
    bool process() override;

    // The simulator's side, outside any exchange.
    // A range outside the space throws std::out_of_range.
    template <SpaceValue T> void set(std::uint32_t offset, T value)
    {
        encodeLE(value, at(offset, sizeof(T)));
    }
    template <SpaceValue T> T get(std::uint32_t offset) const
    {
        return decodeLE<T>(at(offset, sizeof(T)));
    }
    void setBytes(std::uint32_t offset, std::span<const std::uint8_t> bytes);
    std::span<const std::uint8_t> bytes(std::uint32_t offset, std::uint32_t size) const;
    // Runs at the start of every exchange that goes ahead, before its requests:
    // a script that moves the simulator's values from one exchange to the next.
    void setOnExchange(std::function<void(MemoryLink&)> script) { onExchange_ = std::move(script); }

    // Failure injection.
    void setOpenFails(bool fails) { openFails_ = fails; }
    // Every exchange fails (the simulator is gone) until cleared.
    void setExchangesFail(bool fail) { exchangesFail_ = fail; }
    // The next `count` exchanges fail.
    void failNextExchanges(int count) { failCountdown_ = count; }
    // A read or write queued at exactly this offset fails.
    void failQueueAt(std::uint32_t offset);
    void clearFailures();

    struct Call
    {
        enum class Kind { Open, Close, Read, Write, Process };
        Kind kind;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool ok = false;
        std::vector<std::uint8_t> data; // the bytes of a write
    };
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    int exchangeCount() const { return exchanges_; }

private:
    // A write, of the bits of `mask` alone when given, logged as a write of `src`.
    bool logWrite(std::uint32_t offset, std::uint32_t size, const void* src, const void* mask);
    std::uint8_t* at(std::uint32_t offset, std::size_t size);
    const std::uint8_t* at(std::uint32_t offset, std::size_t size) const;

    std::vector<std::uint8_t> space_;
    Batch batch_;
    SpaceView view_;
    std::vector<std::uint8_t> staged_;
    Ranges changed_;
    bool open_ = false;
    bool openFails_ = false;
    bool exchangesFail_ = false;
    int failCountdown_ = 0;
    std::vector<std::uint32_t> failOffsets_;
    std::function<void(MemoryLink&)> onExchange_;
    std::vector<Call> calls_;
    int exchanges_ = 0;
};

} // namespace simlink
