#include "server/core/flap_lever.h"

#include <cmath>

namespace core {

std::int32_t flapLeverDetent(std::int32_t v, std::int32_t current)
{
    const long double x = v;
    if (v == 0) return 0;
    if (x >= 3266.6L && x <= 3286.6L) return 1;
    if (x >= 6543.2L && x <= 6563.2L) return 2;
    if (x >= 9819.8L && x <= 9839.8L) return 3;
    if (x >= 13096.4L && x <= 13116.4L) return 4;
    if (v == 16383) return 5;
    return current;
}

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
    for (int i = 4; i >= 0; --i)
        if (s > slats[i] || f > flaps[i]) return i + 1;
    return 0;
}

} // namespace core
