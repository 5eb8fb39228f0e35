#include "server/core/pid_step.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

namespace {

constexpr long double kOutputFactor = 1.0L / 1.8L;

std::int16_t saturate16(std::int32_t v)
{
    return static_cast<std::int16_t>(
        std::min<std::int32_t>(std::max<std::int32_t>(v, std::numeric_limits<std::int16_t>::min()),
                               std::numeric_limits<std::int16_t>::max()));
}

} // namespace

long double PIDStep(long double u, long double K, long double b, long double h, long double Ti,
                    long double Td, long double N, long double c, long double lo, long double hi,
                    long double r0, long double r1, long double y0, long double y1, long double d0,
                    long double d1)
{
    // A law whose stored output went bad starts again from rest; a step on an
    // input that is not a number keeps the output it had, so one bad value
    // never stays in the law.
    if (!std::isfinite(u)) u = 0;
    const long double a = h / (N * Td);
    const long double d2 = (d1 + a * (c * r1 - y1)) / (1 + a);
    const long double v = u + K * ((b * r1 - y1) - (b * r0 - y0) + (h / Ti) * (r1 - y1) +
                                   (Td / h) * (d2 - 2 * d1 + d0));
    if (!std::isfinite(v)) return u;
    return std::min(std::max(v, lo), hi);
}

long double lawStep(long double u, const LawGains& g, long double h, long double r1, long double y1)
{
    return PIDStep(u, g.K, 1, h, g.Ti, g.Td, 0.1L, 0, g.lo, g.hi, 0, r1, 0, y1, 0, 0);
}

std::int16_t round16(long double x)
{
    return saturate16(text::roundHalfEven32(x));
}
std::int16_t controlP(long double x)
{
    return round16(x * kOutputFactor);
}
// Half-even rounding is symmetric, so negating first is negating the result.
std::int16_t controlE(long double x)
{
    return round16(-(x * kOutputFactor));
}
std::int16_t controlR(long double x)
{
    return round16(-x);
}

long double wrap360(long double deg)
{
    if (deg >= 360) deg -= 360;
    if (deg < 0) deg += 360;
    return deg;
}

std::uint16_t headingWord(long double deg)
{
    // 360 deg is the whole word: a value that rounds to 65536 is north, 0.
    return static_cast<std::uint16_t>(text::roundHalfEven32(deg * 65536 / 360) & 0xFFFF);
}

} // namespace core
