#pragma once
// A received text cut into parts as every client cuts it, each handed to a
// display's reader. A value that does not convert is the reader's own error
// and loses that record; any other exception escapes, and is a finding.

#include "common/wire/split.h"
#include "platform/text/errors.h"

#include <string_view>
#include <vector>

namespace fuzz {

template <typename Read> void readParts(std::string_view text, Read&& read)
{
    std::vector<std::string_view> parts;
    wire::SplitMessageParts(text, wire::Incomplete::Blank, parts);
    for (const std::string_view part : parts) {
        if (part.empty()) continue;
        try {
            read(part);
        } catch (const text::ConversionError&) {
        }
    }
}

} // namespace fuzz
