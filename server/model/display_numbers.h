#pragma once
// Numbers in the server's own display texts (MCDU pages, PFD and FCU labels)
// use ',' as decimal separator, for writing and reading alike; the wire, the
// files and the few texts that say so use '.' and call platform/text directly.

#include "platform/text/numbers.h"

#include <string>
#include <string_view>

namespace model {

inline constexpr char DisplaySeparator = ',';

inline std::string formatDisplayFloat(long double value)
{
    return text::formatFloat(value, DisplaySeparator);
}

// Throws text::ConversionError for a text that is no number in this form.
inline long double parseDisplayFloat(std::string_view text)
{
    return text::parseFloat(text, DisplaySeparator);
}

} // namespace model
