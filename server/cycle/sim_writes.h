#pragma once
// Writes of the cycle's handlers: each value goes out in its own exchange at
// once; a failure is not reported and changes nothing here.

#include "platform/simlink/exchange.h"

#include <cstdint>

namespace cycle {

// The simulator's autopilot airspeed (2 bytes, kt).
inline constexpr std::uint32_t ApSpeedOffset = 0x07E2;
// The simulator's autopilot Mach (4 bytes, Mach x 65536).
inline constexpr std::uint32_t ApMachOffset = 0x07E8;

using simlink::readNow;
using simlink::writeNow;

// The low 16 bits of a value, as a word of the user area holds them.
inline std::uint16_t low16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

} // namespace cycle
