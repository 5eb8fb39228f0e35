#pragma once
// Flap and slat surface positions of the aircraft, one per flap lever
// position 0..5 (AIRCRAFT.cfg); all 0 when the file gives none.

#include <array>

namespace core {

struct FlapPositions
{
    std::array<long double, 6> FlapsPositions{};
    std::array<long double, 6> SlatsPositions{};
};

} // namespace core
