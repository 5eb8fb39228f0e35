/*
 * Keeps the typed code, its matches and the selection in step. Typing and clicking both go through
 * `setCode`, which rebuilds the matches and clears the selection; `accept` then judges the code
 * against those matches.
 */
#include "tools/procedures/model/add_airport_codes.h"

#include "tools/procedures/model/airport_list.h"

#include <algorithm>

namespace procedures {

std::optional<std::string> AddAirportCodes::setCode(std::string code)
{
    code_ = std::move(code);
    matches_.clear();
    selected_ = -1;
    if (code_.empty()) return std::nullopt;
    if (!airportLines_) return std::string(MissingAirportFileMessage);
    matches_ = SearchAirportsByPrefix(*airportLines_, code_);
    return std::nullopt;
}

std::optional<std::string> AddAirportCodes::pick(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= matches_.size()) return std::nullopt;
    // `setCode` takes its argument by value, so the code is copied out of `matches_` before that
    // list is cleared.
    auto message = setCode(matches_[static_cast<std::size_t>(index)]);
    if (!matches_.empty()) selected_ = 0;
    return message;
}

std::optional<std::string> AddAirportCodes::accept()
{
    const auto listed = [this](const std::string& c) {
        return std::find(matches_.begin(), matches_.end(), c) != matches_.end();
    };
    if (listed(code_)) return std::nullopt;
    // Typed in other letter case, or a beginning only one code has.
    if (matches_.empty() ||
        !std::all_of(matches_.begin(), matches_.end(),
                     [this](const std::string& c) { return c == matches_.front(); }))
        return std::string(UnknownIcaoMessage);
    // With "lfm" typed and LFMN the sole match, this puts "LFMN" into `code_`.
    pick(0);
    return std::nullopt;
}

} // namespace procedures
