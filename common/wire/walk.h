#pragma once
// Taking a record apart after its keyword matched. Both walks work on views of
// the part and never read past its end; a missing separator gives empty values
// instead of running on.

#include <cstddef>
#include <optional>
#include <string_view>

namespace wire {

inline constexpr std::size_t kWhole = std::string_view::npos;

// How much of the rest a reader keeps: after skipping the keyword, and after
// each field. The readers differ, and a value that lies beyond a cut reads as
// missing, so each keeps its own.
struct Cut
{
    std::size_t afterKeyword;
    std::size_t afterField;
};
inline constexpr Cut kServerCut{kWhole, 512}; // the server's parser
inline constexpr Cut kClientCut{512, 512};    // the clients' readers
inline constexpr Cut kKeyBodyCut{50, 512};    // a key record's number and key text
inline constexpr Cut kNoCut{kWhole, kWhole};

// Plain record: "#KEYWORD@" then fields each followed by "@", then "fin#".
class FieldWalk
{
public:
    // The rest starts after the first `keywordLength` characters of `part`.
    FieldWalk(std::string_view part, std::size_t keywordLength, Cut cut);
    // The text before the first "@" of the rest; the rest then continues after
    // that "@". With no "@" left the field is empty and the rest stays (cut).
    std::string_view next();
    std::string_view rest() const { return rest_; }
    // Whether another "@"-ended field is left (bounds a repeated-group loop).
    bool hasField() const { return rest_.find('@') != std::string_view::npos; }
    // Whether the rest begins with "fin#" (the end of the record).
    bool atFin() const { return rest_.starts_with("fin#"); }

private:
    std::string_view rest_;
    std::size_t cut_;
};

// Group record: "#KEY@" value, then items "#ITEM@" value, closed by "#fin#";
// a value runs to the next "#".
class GroupWalk
{
public:
    // The rest starts after the first `keywordLength` characters of `part`;
    // after each value it is kept from the next "#" on, at most `cut` characters.
    GroupWalk(std::string_view part, std::size_t keywordLength, std::size_t cut = 512);
    // The record's own value, up to the first "#".
    std::string_view first();
    // When the rest begins with `item` (the whole "#ITEM@"), its value; the
    // rest moves past it. Otherwise nullopt and nothing is consumed, so an
    // absent item leaves the walk where it was for the next one.
    std::optional<std::string_view> item(std::string_view item);
    std::string_view rest() const { return rest_; }

private:
    std::string_view valueAndAdvance();

    std::string_view rest_;
    std::size_t cut_;
};

} // namespace wire
