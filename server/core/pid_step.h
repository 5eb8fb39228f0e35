#pragma once
// The one clamped control-law step every law of the server uses, and the
// forms its results take on the way to the simulator's control values.

#include <cstdint>

namespace core {

// One step of a PID law with setpoint weights and a filtered derivative.
// u: previous output; K: gain; b, c: setpoint weights of the proportional and
// derivative terms; h: time step (s); Ti, Td: integral and derivative times;
// N: derivative filter factor; lo, hi: output limits (min(max(v, lo), hi), so
// hi wins when they cross); r0, r1 and y0, y1: previous and newest setpoint
// and measurement; d0, d1: the two previous filtered derivative terms.
// A u that is not finite counts as 0; a step whose result is not finite
// (an input that is not a number) returns u.
long double PIDStep(long double u, long double K, long double b, long double h, long double Ti,
                    long double Td, long double N, long double c, long double lo, long double hi,
                    long double r0, long double r1, long double y0, long double y1, long double d0,
                    long double d1);

// The laws' one form of the step: b = 1, c = 0, N = 0.1, no older setpoint,
// measurement or derivative terms.
struct LawGains
{
    long double K;
    long double Ti;
    long double Td;
    long double lo;
    long double hi;
};
long double lawStep(long double u, const LawGains& g, long double h, long double r1,
                    long double y1);

// The limits of a control command before the 1/1.8 factor (16383 after it).
inline constexpr long double kControlLimit = 29489.4L;

// Control values, saturated to the 16-bit range (NaN gives 0):
// E(x) = -round(x / 1.8), P(x) = round(x / 1.8), R(x) = -round(x).
std::int16_t controlE(long double x);
std::int16_t controlP(long double x);
std::int16_t controlR(long double x);
// round(x) into 16 bits, saturated.
std::int16_t round16(long double x);

// An angle brought into [0, 360) by one turn either way.
long double wrap360(long double deg);
// A heading (deg) as the simulator's 16-bit heading word.
std::uint16_t headingWord(long double deg);

} // namespace core
