/*
 * Finds the flap configuration by searching both position tables, first for a close match, then
 * downwards for an entry exceeded.
 */
#include "server/core/flap_lever.h"

#include <cmath>

namespace core {

std::int32_t flapConfig(long double s, long double f, const std::array<long double, 6>& slats,
                        const std::array<long double, 6>& flaps)
{
    const auto zero = [](const std::array<long double, 6>& t) {
        for (long double v : t)
            if (v != 0) return false;
        return true;
    };
    // Without aircraft data every position would match a clean aircraft.
    if (zero(slats) && zero(flaps)) return 0;

    for (int i = 1; i <= 5; ++i)
        if (std::fabs(s - slats[i]) <= 1 && std::fabs(f - flaps[i]) <= 1) return i;
    // Passing entry i gives i + 1: past entry 1 but not entry 2 means 2.
    for (int i = 4; i >= 0; --i)
        if (s > slats[i] || f > flaps[i]) return i + 1;
    return 0;
}

} // namespace core
