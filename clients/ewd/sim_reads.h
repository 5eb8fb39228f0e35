#pragma once
// The simulator values the E/WD reads every cycle, queued together and run in
// one exchange.

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ewd {

enum class SimRead : std::size_t {
    ThrottleAxis,  // 0x332E s16, raw axis
    N1Left,        // 0x2010 f64, %
    N1Right,       // 0x2110 f64
    N2Left,        // 0x2018 f64, %
    N2Right,       // 0x2118 f64
    EprLeft,       // 0x2030 f64
    EprRight,      // 0x2130 f64
    FuelFlowLeft,  // 0x0918 f64, lb/h
    FuelFlowRight, // 0x09B0 f64
    EgtLeft,       // 0x08BE u16, 16384ths of 860 deg C
    EgtRight,      // 0x0956 u16
    FuelOnBoard,   // 0x126C s32, lb
    FlapLever,     // 0x0BDC s32, 0 up .. 16383 full
    Airspeed,      // 0x02BC s32, 128ths of a knot
    FlapAngle,     // 0x30F0 s16, 256ths of a degree
    SlatAngle,     // 0x30F8 s16, 256ths of a degree
    Count,
};

class SimReads
{
public:
    // Queues every read and runs the exchange. False when a queue call or the
    // exchange failed; the values of the last good exchange are then kept.
    bool exchange(simlink::Link& link);

    template <simlink::SpaceValue T> T value(SimRead which) const
    {
        return simlink::decodeLE<T>(bytes_[static_cast<std::size_t>(which)].data());
    }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(SimRead::Count);
    std::array<std::array<std::uint8_t, 8>, kCount> bytes_{};
};

} // namespace ewd
