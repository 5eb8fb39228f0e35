#pragma once
// One navigation text file held in memory, its lines found by a key cut from
// fixed columns. Once made it never changes, so a worker can build it while
// the window thread keeps reading the one it replaces.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navdata {

class KeyedLines
{
public:
    // The key of a line, or nullopt for a line that no lookup can match
    // (comments, lines too short for the key). Keys are at most 7 bytes.
    using KeyOf = std::function<std::optional<std::string_view>(std::string_view line)>;
    // Reads the fields of a keyed line; throws text::ConversionError for a
    // line that does not convert. Its message is kept with the line.
    using Check = std::function<void(std::string_view line)>;

    // A line's position, degrees, north and east positive.
    struct Place
    {
        long double lat = 0;
        long double lon = 0;
    };
    // Reads the position of a keyed line; throws text::ConversionError for a
    // line that is too short for its columns or does not convert. The
    // message is kept with the line.
    using PlaceOf = std::function<Place(std::string_view line)>;
    // A keyed line, in file order, with its position (0, 0 when it has none),
    // its number in the file and 1 + the index of its error (0 for none).
    struct PlacedLine
    {
        Place place;
        std::uint32_t number = 0;
        std::uint32_t error = 0;
    };

    // A keyed line, the conversion error of its check (empty when none) and
    // its 0-based number in the file (so lookups in two indexes of one file
    // can be merged in file order).
    struct Match
    {
        std::string_view line;
        std::string_view error;
        std::uint32_t number = 0;
    };

    // No lines.
    KeyedLines() = default;
    // Lines end at LF; a CR before it is no part of the line.
    // With `placeOf`, every keyed line is placed too, once.
    KeyedLines(std::string content, const KeyOf& keyOf, const Check& check = {},
               const PlaceOf& placeOf = {});
    // The file's lines; an unreadable file holds none.
    static KeyedLines read(const std::filesystem::path& file, const KeyOf& keyOf,
                           const Check& check = {}, const PlaceOf& placeOf = {});

    // The lines whose key equals `key`, in file order.
    std::vector<std::string_view> linesWithKey(std::string_view key) const;
    std::vector<Match> matchesWithKey(std::string_view key) const;
    // The lines whose key begins with `prefix` (every keyed line for ""), in
    // file order.
    std::vector<std::string_view> linesWithKeyPrefix(std::string_view prefix) const;
    std::vector<Match> matchesWithKeyPrefix(std::string_view prefix) const;

    // Every keyed line with its position, in file order; empty when made
    // without a PlaceOf. Searches around a position scan it without
    // converting a single column.
    const std::vector<PlacedLine>& placedLines() const { return placed_; }
    // Indexes into placedLines(), in file order, of the lines without an
    // error whose latitude lies within `window` of `lat` (|line - lat| <
    // window) and of every line with an error: all a search around a place
    // needs to look at, found without scanning the file.
    std::vector<std::uint32_t> placedNear(long double lat, long double window) const;
    // The text of line `number` of the file, and the error of a placed line.
    std::string_view lineText(std::uint32_t number) const;
    std::string_view errorOf(const PlacedLine& line) const;

private:
    struct Line
    {
        std::size_t offset;
        std::size_t length;
    };
    struct Entry
    {
        std::uint64_t key;
        std::uint32_t line;
        // 1 + the index of the line's error in errors_, 0 for none.
        std::uint32_t error;
        auto operator<=>(const Entry&) const = default;
    };

    void place(std::string_view line, std::uint32_t number, const PlaceOf& placeOf);
    Match matchOf(const Entry& entry) const;
    std::vector<Entry>::const_iterator firstWithKey(std::uint64_t key) const;

    std::string content_;
    std::vector<Line> lines_;
    std::vector<Entry> index_; // sorted by key, then line
    std::vector<std::string> errors_;
    std::vector<PlacedLine> placed_;
    // Indexes into placed_: the lines without an error by latitude (a
    // latitude that is not a number left out), and those with one.
    std::vector<std::uint32_t> byLatitude_;
    std::vector<std::uint32_t> placedWithError_;
};

} // namespace navdata
