/*
 * Indexes the lines of one text by a short key, so that a lookup is a binary search instead of a
 * scan. The constructor does all the parsing: it splits the text, packs and sorts the keys, and
 * runs the optional check and position readers once for each keyed line. A conversion error is
 * stored as text beside the line rather than thrown, so one bad line doesn't stop the others from
 * being found. Lookups only read these tables, and the lines and errors they return are views into
 * this object, which must outlive them.
 */
#include "common/navdata/keyed_lines.h"

#include "platform/text/errors.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace navdata {

namespace {

// Up to 7 bytes and their count in one word, so equal keys are equal words.
std::uint64_t packKey(std::string_view key)
{
    // The count sits in the top byte, so words sort by key length first and then by bytes: "AB"
    // becomes 0x0241420000000000.
    std::uint64_t k = static_cast<std::uint64_t>(key.size()) << 56;
    // Without the unsigned cast a byte from 0x80 up would be sign-extended and overwrite the bytes
    // before it.
    for (std::size_t i = 0; i < key.size() && i < 7; ++i)
        k |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << (8 * (6 - i));
    return k;
}

} // namespace

KeyedLines::KeyedLines(std::string content, const KeyOf& keyOf, const Check& check,
                       const PlaceOf& placeOf)
    : content_(std::move(content))
{
    const std::string_view all(content_);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        // Taken before `end` is clamped, so a last line without LF still ends the loop. "A\r\nB"
        // gives offset 0, length 1 and offset 3, length 1; a closing LF adds no empty line.
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos) end = all.size();
        std::size_t length = end - start;
        if (length > 0 && all[start + length - 1] == '\r') --length;
        // Offsets, not views: a copied or moved object still reads its own text.
        lines_.push_back({start, length});
        start = next;
    }
    // Line numbers are 32 bits wide; a text with too many lines is treated as holding none.
    if (lines_.size() >= std::numeric_limits<std::uint32_t>::max()) lines_.clear();

    index_.reserve(lines_.size());
    for (std::uint32_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lineText(i);
        const auto key = keyOf(line);
        if (!key) continue;
        std::uint32_t error = 0;
        if (check) {
            try {
                check(line);
            } catch (const text::ConversionError& e) {
                errors_.emplace_back(e.what());
                // Taken after the append, so the number is 1 + the index and 0 stays free for "no
                // error". The line is still indexed.
                error = static_cast<std::uint32_t>(errors_.size());
            }
        }
        index_.push_back({packKey(*key), i, error});
        if (placeOf) place(line, i, placeOf);
    }
    // Entries compare by key, then line, which leaves lines with equal keys in file order.
    std::sort(index_.begin(), index_.end());

    for (std::uint32_t i = 0; i < placed_.size(); ++i) {
        // A failed line has no usable latitude, so it is kept apart for placedNear() to return
        // every time. NaN must stay out of byLatitude_, since it would break the ordering the sort
        // and the searches rely on.
        if (placed_[i].error)
            placedWithError_.push_back(i);
        else if (!std::isnan(placed_[i].place.lat))
            byLatitude_.push_back(i);
    }
    std::stable_sort(byLatitude_.begin(), byLatitude_.end(),
                     [this](std::uint32_t a, std::uint32_t b) {
                         return placed_[a].place.lat < placed_[b].place.lat;
                     });
}

std::vector<std::uint32_t> KeyedLines::placedNear(long double lat, long double window) const
{
    // The rounded difference grows with the latitude, so the lines within
    // the window are one run of byLatitude_.
    auto difference = [&](std::uint32_t i) { return placed_[i].place.lat - lat; };
    // Both ends are exclusive: for latitude 50 and window 1, a line at 49 or 51 is left out and
    // one at 49.5 is kept.
    const auto first =
        std::partition_point(byLatitude_.begin(), byLatitude_.end(),
                             [&](std::uint32_t i) { return difference(i) <= -window; });
    const auto last = std::partition_point(first, byLatitude_.end(),
                                           [&](std::uint32_t i) { return difference(i) < window; });
    std::vector<std::uint32_t> near(first, last);
    near.insert(near.end(), placedWithError_.begin(), placedWithError_.end());
    // Indexes into placed_ follow the file, so sorting them merges the two lists back into file
    // order.
    std::sort(near.begin(), near.end());
    return near;
}

void KeyedLines::place(std::string_view line, std::uint32_t number, const PlaceOf& placeOf)
{
    PlacedLine placed{{}, number, 0};
    try {
        placed.place = placeOf(line);
    } catch (const text::ConversionError& e) {
        errors_.emplace_back(e.what());
        placed.error = static_cast<std::uint32_t>(errors_.size());
    }
    // Added on failure too, with position 0, 0 and its error number.
    placed_.push_back(placed);
}

KeyedLines KeyedLines::read(const std::filesystem::path& file, const KeyOf& keyOf,
                            const Check& check, const PlaceOf& placeOf)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0) return {};
    std::string content(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(content.data(), size);
    // Keeps only what was really read, in case the file got shorter after its size was taken.
    content.resize(static_cast<std::size_t>(in.gcount()));
    return KeyedLines(std::move(content), keyOf, check, placeOf);
}

std::string_view KeyedLines::lineText(std::uint32_t line) const
{
    return std::string_view(content_).substr(lines_[line].offset, lines_[line].length);
}

std::string_view KeyedLines::errorOf(const PlacedLine& line) const
{
    return line.error ? std::string_view(errors_[line.error - 1]) : std::string_view();
}

std::vector<KeyedLines::Entry>::const_iterator KeyedLines::firstWithKey(std::uint64_t key) const
{
    return std::lower_bound(index_.begin(), index_.end(), Entry{key, 0, 0});
}

std::vector<std::string_view> KeyedLines::linesWithKey(std::string_view key) const
{
    std::vector<std::string_view> out;
    for (const Match& m : matchesWithKey(key))
        out.push_back(m.line);
    return out;
}

KeyedLines::Match KeyedLines::matchOf(const Entry& entry) const
{
    return {lineText(entry.line),
            entry.error ? std::string_view(errors_[entry.error - 1]) : std::string_view(),
            entry.line};
}

std::vector<KeyedLines::Match> KeyedLines::matchesWithKey(std::string_view key) const
{
    std::vector<Match> out;
    // packKey() drops bytes past the seventh, so "ABCDEFGH" and "ABCDEFGI" would look equal.
    if (key.size() > 7) return out;
    const std::uint64_t k = packKey(key);
    for (auto it = firstWithKey(k); it != index_.end() && it->key == k; ++it)
        out.push_back(matchOf(*it));
    return out;
}

std::vector<std::string_view> KeyedLines::linesWithKeyPrefix(std::string_view prefix) const
{
    std::vector<std::string_view> out;
    for (const Match& m : matchesWithKeyPrefix(prefix))
        out.push_back(m.line);
    return out;
}

std::vector<KeyedLines::Match> KeyedLines::matchesWithKeyPrefix(std::string_view prefix) const
{
    std::vector<Match> out;
    if (prefix.size() > 7) return out;
    // Keys are ordered by length first: the keys of each length that begin
    // with the prefix form one run, from the prefix padded with 0x00 bytes to
    // the prefix padded with 0xFF bytes.
    std::vector<const Entry*> found;
    // An entry has one key length, so it falls in one run at most and is found once.
    for (std::size_t length = prefix.size(); length <= 7; ++length) {
        std::string low(prefix), high(prefix);
        low.resize(length, '\x00');
        high.resize(length, '\xFF');
        const std::uint64_t last = packKey(high);
        for (auto it = firstWithKey(packKey(low)); it != index_.end() && it->key <= last; ++it)
            found.push_back(&*it);
    }
    // The runs come out by length and key; callers expect file order.
    std::sort(found.begin(), found.end(),
              [](const Entry* a, const Entry* b) { return a->line < b->line; });
    out.reserve(found.size());
    for (const Entry* e : found)
        out.push_back(matchOf(*e));
    return out;
}

} // namespace navdata
