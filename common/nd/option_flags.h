#pragma once
// The TCAS panel flags as the ND's map worker reads them, decoded from the
// panel's navigation selector byte and the transponder's TCAS mode byte.

#include <array>
#include <cstdint>

namespace nd {

// [0] TCAS on (the transponder in mode C); traffic band: [1] ALL, [4] THRT, [6] BLW, [7] ABV;
// TCAS mode: [2] TA, [3] TA/RA, [5] standby.
using NdOptionFlags = std::array<bool, 8>;

// Bits 4-5 of `selectorBits` choose the band, bits 6-7 the TCAS mode; bit 7
// alone leaves the mode flags as they are. A `tcasMode` of 0 means TCAS on.
void decodeNdOptionFlags(std::uint8_t selectorBits, std::uint8_t tcasMode, NdOptionFlags& flags);

} // namespace nd
