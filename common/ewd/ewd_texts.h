#pragma once
// The number texts of the engine display.

#include <string>

namespace ewd {

// N1, N2 and thrust limits: the whole part, "." and the first decimal digit,
// both truncated ("85.9" for 85.97), no unit.
std::string tenthsText(long double value);
// EGT, fuel flow and fuel on board: rounded, halves to even ("632" for 632.5).
std::string roundedText(long double value);
// EPR: the whole part, "." and the third to fifth characters of the fraction's
// plain decimal text (at most 15 significant digits): "1.296", "1.3", "1.05",
// and "1." for exactly 1. A fraction below 0.00001 reads as zeros ("1.000"),
// never as digits of an exponent form.
std::string eprText(long double epr);

} // namespace ewd
