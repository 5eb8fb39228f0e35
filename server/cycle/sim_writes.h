#pragma once
// Writes of the cycle's handlers: each value goes out in its own exchange at
// once; a failure is not reported and changes nothing here.

#include "platform/simlink/exchange.h"
#include "server/model/autopilot_offsets.h"

#include <cstdint>

namespace cycle {

// The autopilot words the cycle's handlers write.
using model::ApHeadingOffset;
using model::ApMachOffset;
using model::ApMasterOffset;
using model::ApSpeedOffset;
using model::ApVsOffset;
using model::AthrArmOffset;

using simlink::readNow;
using simlink::writeNow;

// The low 16 bits of a value, as a word of the user area holds them.
inline std::uint16_t low16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

} // namespace cycle
