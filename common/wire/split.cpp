/*
 * Cuts a received text at each "##" into views, without copying, and can then blank the parts that
 * lack the closing "fin#".
 */
#include "common/wire/split.h"

namespace wire {

bool EndsWithFin(std::string_view part)
{
    // Without this test the subtraction below would wrap around for a shorter part.
    if (part.size() < 4) return false;
    auto tail = part.substr(part.size() - 4);
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return up(tail[0]) == 'F' && up(tail[1]) == 'I' && up(tail[2]) == 'N' && tail[3] == '#';
}

void SplitMessageParts(std::string_view text, Incomplete incomplete,
                       std::vector<std::string_view>& parts)
{
    parts.clear();
    std::size_t start = 0;
    for (;;) {
        auto pair = text.find("##", start);
        if (pair == std::string_view::npos) break;
        parts.push_back(text.substr(start, pair + 1 - start));
        // The next part starts on the second "#": "#A@fin##B@fin#" gives "#A@fin#" and "#B@fin#".
        start = pair + 1;
    }
    parts.push_back(text.substr(start));
    if (incomplete == Incomplete::Blank)
        for (auto& p : parts)
            if (!EndsWithFin(p)) p = p.substr(0, 0);
}

std::vector<std::string_view> SplitMessageParts(std::string_view text, Incomplete incomplete)
{
    std::vector<std::string_view> parts;
    SplitMessageParts(text, incomplete, parts);
    return parts;
}

} // namespace wire
