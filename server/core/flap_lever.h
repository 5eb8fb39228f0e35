#pragma once
// The flap configuration the flap and slat surfaces show.

#include <array>
#include <cstdint>

namespace core {

// The flap configuration 0..5 (clean, "1", "1+F", "2", "3", "FULL") of the
// slat and flap surface angles (deg): the first lever position 1..5 whose
// table entries both lie within 1 deg; else the highest position one of the
// angles goes beyond. Tables that are all zero (no aircraft data) give 0.
std::int32_t flapConfig(long double slatDeg, long double flapDeg,
                        const std::array<long double, 6>& slatsPositions,
                        const std::array<long double, 6>& flapsPositions);

} // namespace core
