/*
 * Maps a lever reading to a detent, keeping the caller's last one in the gaps.
 */
#include "common/ewd/flap_lever.h"

namespace ewd {

std::int32_t flapLeverDetent(std::int32_t v, std::int32_t current)
{
    const long double x = v;
    if (v == 0) return 0;
    if (x >= 3266.6L && x <= 3286.6L) return 1;
    if (x >= 6543.2L && x <= 6563.2L) return 2;
    if (x >= 9819.8L && x <= 9839.8L) return 3;
    if (x >= 13096.4L && x <= 13116.4L) return 4;
    // An exact match: 16382 still gives current.
    if (v == 16383) return 5;
    return current;
}

} // namespace ewd
