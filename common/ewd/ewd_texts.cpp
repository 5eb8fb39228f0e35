#include "common/ewd/ewd_texts.h"

#include "platform/text/numbers.h"

#include <cmath>

namespace ewd {

std::string tenthsText(long double value)
{
    return text::formatTruncated(value, 1, '.');
}

std::string roundedText(long double value)
{
    return text::formatInt(text::roundHalfEven(value));
}

std::string eprText(long double epr)
{
    if (!std::isfinite(epr)) return text::formatFloat(epr, '.');
    const long double whole = std::trunc(epr);
    const long double fraction = epr - whole;
    // The general text of a fraction holds no exponent from 0.00001 up; below
    // that its plain text begins "0.00000", of which characters 3 to 5 are the
    // zeros.
    std::string f = text::formatFloat(fraction, '.');
    if (f.find('E') != std::string::npos) f = text::formatTruncated(fraction, 5, '.');
    std::string out = text::formatInt(text::truncToInt(whole));
    out += '.';
    if (f.size() > 2) out.append(f, 2, 3);
    return out;
}

} // namespace ewd
