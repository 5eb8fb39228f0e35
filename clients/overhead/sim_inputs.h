#pragma once
// The simulator values the systems cycle reads on every tick: one batch of
// reads in one exchange, kept as raw bytes until converted into the state.
// A failed exchange copies nothing, so the bytes always hold the last good
// read (zeros before the first one).

#include "clients/overhead/overhead_state.h"
#include "platform/simlink/link.h"

#include <array>
#include <cstdint>

namespace overhead {

class SimInputs
{
public:
    // Queues every read in table order and runs the exchange; false, with the
    // last good values kept, when a read could not be queued or the exchange
    // failed.
    bool read(simlink::Link& link);

    // Converts the values of the last good read into the simulator inputs of
    // `s`: speeds, engines, switches, fuel masses, gear, air data.
    void convert(OverheadState& s) const;

    // Values that live for one tick only.
    std::uint16_t lightWord() const;
    bool paused() const;
    std::uint8_t hardwareByte() const;
    std::uint8_t hardwareKey() const;
    std::int32_t noseGear() const;

    // One read of the batch: where, and how many bytes.
    struct Read
    {
        std::uint32_t offset;
        std::uint32_t size;
    };
    // Every read of the batch, in queue order.
    static const Read* reads();
    static std::size_t readCount();

    static constexpr std::size_t kBytes = 130;

private:
    std::array<std::uint8_t, kBytes> bytes_{};
};

// Fuel mass of one tank in pounds: `level` is its fill fraction in units of
// 1/(128 x 65536), `capacityGal` in US gallons, `weight256` the fuel's pounds
// per gallon x 256.
double tankPounds(std::uint32_t level, std::uint32_t capacityGal, std::uint16_t weight256);

} // namespace overhead
