/*
 * Each walk holds a view of what is left of a record; a call returns the text before the next
 * separator and trims that view, so the caller's text must outlive the walk and its values.
 */
#include "common/wire/walk.h"

namespace wire {

namespace {
std::string_view after(std::string_view text, std::size_t from, std::size_t cut)
{
    // `substr` throws when its start lies past the end, so a keyword length beyond the part's size
    // has to become an empty rest here.
    if (from >= text.size()) return text.substr(text.size());
    return text.substr(from, cut);
}
} // namespace

FieldWalk::FieldWalk(std::string_view part, std::size_t keywordLength, Cut cut)
    : rest_(after(part, keywordLength, cut.afterKeyword)), cut_(cut.afterField)
{
}

std::string_view FieldWalk::next()
{
    auto at = rest_.find('@');
    if (at == std::string_view::npos) {
        rest_ = rest_.substr(0, cut_);
        return rest_.substr(0, 0);
    }
    auto field = rest_.substr(0, at);
    rest_ = after(rest_, at + 1, cut_);
    return field;
}

GroupWalk::GroupWalk(std::string_view part, std::size_t keywordLength, std::size_t cut)
    : rest_(after(part, keywordLength, kWhole)), cut_(cut)
{
}

std::string_view GroupWalk::valueAndAdvance()
{
    auto hash = rest_.find('#');
    if (hash == std::string_view::npos) {
        rest_ = rest_.substr(0, cut_);
        return rest_.substr(0, 0);
    }
    auto value = rest_.substr(0, hash);
    // The "#" stays in the rest because `item` matches it: "12#A@3#fin#" gives "12" and leaves
    // "#A@3#fin#".
    rest_ = rest_.substr(hash, cut_);
    return value;
}

std::string_view GroupWalk::first()
{
    return valueAndAdvance();
}

std::optional<std::string_view> GroupWalk::item(std::string_view item)
{
    if (!rest_.starts_with(item)) return std::nullopt;
    rest_.remove_prefix(item.size());
    return valueAndAdvance();
}

} // namespace wire
