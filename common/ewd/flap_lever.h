#pragma once
// The flap lever's detent, read alike by the server's input/output pass and
// the E/WD display.

#include <cstdint>

namespace ewd {

// The detent 0..5 of the flap control value (0 .. 16383 with the detents 1..4
// each 10 either side of 3276.6, 6553.2, 9829.8, 13106.4); a value between
// detents gives `current` back.
std::int32_t flapLeverDetent(std::int32_t controlValue, std::int32_t current);

} // namespace ewd
