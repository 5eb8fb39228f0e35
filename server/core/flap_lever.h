#pragma once
// What the flap lever and the flap and slat surfaces show.

#include <array>
#include <cstdint>

namespace core {

// The detent 0..5 of the flap control value (0 .. 16383 with the detents 1..4
// each 10 either side of 3276.6, 6553.2, 9829.8, 13106.4); a value between
// detents gives `current` back.
std::int32_t flapLeverDetent(std::int32_t controlValue, std::int32_t current);

// The flap configuration 0..5 (clean, "1", "1+F", "2", "3", "FULL") of the
// slat and flap surface angles (deg): the first lever position 1..5 whose
// table entries both lie within 1 deg; else the highest position one of the
// angles goes beyond. Tables that are all zero (no aircraft data) give 0.
std::int32_t flapConfig(long double slatDeg, long double flapDeg,
                        const std::array<long double, 6>& slatsPositions,
                        const std::array<long double, 6>& flapsPositions);

} // namespace core
