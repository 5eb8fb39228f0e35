/*
 * Keeps a text file in memory with a sorted index from short keys to line numbers. refresh
 * compares the file's path, size and time with those of the last load and reads it again only on a
 * difference. load splits the content into lines, asks keyOf_ for each line's key and sorts the
 * packed keys, so that lookups are binary searches. The views returned point into content_, so
 * they end when a refresh loads or clears.
 */
#include "server/navdb/keyed_lines.h"

#include "platform/text/files.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace navdb {

namespace {

// Up to 7 bytes and their count in one word, so equal keys are equal words.
std::uint64_t packKey(std::string_view key)
{
    // The count fills the top byte and the first character the byte below it: "AB" packs to
    // 0x0241420000000000. Words therefore sort by length first, then by bytes, which the prefix
    // search relies on.
    std::uint64_t k = static_cast<std::uint64_t>(key.size()) << 56;
    for (std::size_t i = 0; i < key.size() && i < 7; ++i)
        k |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << (8 * (6 - i));
    return k;
}

} // namespace

KeyedLines::KeyedLines(fs::path folder, std::string fileName, KeyOf keyOf)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), keyOf_(std::move(keyOf))
{
}

void KeyedLines::refresh()
{
    const auto file = text::findFileNoCase(folder_, fileName_);
    std::error_code sizeError, timeError;
    const auto size = file ? fs::file_size(*file, sizeError) : 0;
    const auto time = file ? fs::last_write_time(*file, timeError) : fs::file_time_type{};
    // A file that is missing or cannot be examined empties the index instead of leaving old lines
    // in it.
    if (!file || sizeError || timeError) {
        clear();
        return;
    }
    if (loadedPath_ == file && loadedSize_ == size && loadedTime_ == time) return;
    load(*file);
    // Recorded after load, which begins with clear and so resets loadedPath_.
    loadedPath_ = file;
    loadedSize_ = size;
    loadedTime_ = time;
}

void KeyedLines::clear()
{
    loadedPath_.reset();
    content_.clear();
    lines_.clear();
    index_.clear();
}

void KeyedLines::load(const fs::path& file)
{
    clear();
    // Opening at the end lets tellg give the size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return;
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0) return;
    content_.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(content_.data(), size);
    // Cut to what was really read, in case the read came up short.
    content_.resize(static_cast<std::size_t>(in.gcount()));

    // Lines end at LF; a CR before it is no part of the line.
    const std::string_view all(content_);
    // "A\r\nB" gives the lines (0, 1) and (3, 1): the last line needs no LF, and a closing LF adds
    // no empty line.
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos) end = all.size();
        std::size_t length = end - start;
        if (length > 0 && all[start + length - 1] == '\r') --length;
        lines_.push_back({start, length});
        start = next;
    }
    // The index holds 32-bit line numbers, so a file with more lines is treated as empty.
    if (lines_.size() > std::numeric_limits<std::uint32_t>::max()) lines_.clear();

    index_.reserve(lines_.size());
    for (std::uint32_t i = 0; i < lines_.size(); ++i) {
        const auto key = keyOf_(all.substr(lines_[i].offset, lines_[i].length));
        // A line without a key stays in lines_ but cannot be looked up.
        if (key) index_.push_back({packKey(*key), i});
    }
    std::sort(index_.begin(), index_.end());
}

std::vector<std::string_view> KeyedLines::linesWithKey(std::string_view key) const
{
    std::vector<std::string_view> out;
    // packKey drops the bytes after the seventh, so a longer key could not be told apart and
    // matches nothing.
    if (key.size() > 7) return out;
    const std::uint64_t k = packKey(key);
    auto first = std::lower_bound(index_.begin(), index_.end(), Entry{k, 0});
    const std::string_view all(content_);
    for (auto it = first; it != index_.end() && it->key == k; ++it)
        out.push_back(all.substr(lines_[it->line].offset, lines_[it->line].length));
    return out;
}

std::vector<std::string_view> KeyedLines::linesWithKeyPrefix(std::string_view prefix) const
{
    std::vector<std::string_view> out;
    if (prefix.size() > 7) return out;
    // Keys are ordered by length first: the keys of each length that begin
    // with the prefix form one run, from the prefix padded with 0x00 bytes to
    // the prefix padded with 0xFF bytes.
    std::vector<std::uint32_t> found;
    for (std::size_t length = prefix.size(); length <= 7; ++length) {
        std::string low(prefix), high(prefix);
        low.resize(length, '\x00');
        high.resize(length, '\xFF');
        // For "EG" and length 4 the run goes from "EG" with two 0x00 bytes to "EG" with two 0xFF
        // bytes, which takes in "EGLL".
        auto it = std::lower_bound(index_.begin(), index_.end(), Entry{packKey(low), 0});
        const std::uint64_t last = packKey(high);
        for (; it != index_.end() && it->key <= last; ++it)
            found.push_back(it->line);
    }
    // The hits were gathered by key length and key; sorting the line numbers restores file order.
    std::sort(found.begin(), found.end());
    const std::string_view all(content_);
    for (std::uint32_t i : found)
        out.push_back(all.substr(lines_[i].offset, lines_[i].length));
    return out;
}

} // namespace navdb
