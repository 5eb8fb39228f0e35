#pragma once
// A navigation text file held in memory, its lines found by a key cut from
// fixed columns. The file is read again only when its size or modification
// time has changed since the last look, so a file edited on disk is seen on
// the next lookup while an unchanged one costs a stat.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navdb {

class KeyedLines
{
public:
    // The key of a line, or nullopt for a line that no lookup can match
    // (comments, lines too short for the key). Keys are at most 7 bytes.
    using KeyOf = std::function<std::optional<std::string_view>(std::string_view line)>;

    KeyedLines(std::filesystem::path folder, std::string fileName, KeyOf keyOf);

    // Looks at the file (found in the folder without regard to case) and
    // rereads it when it changed; a missing file holds no lines.
    void refresh();
    // The lines whose key equals `key`, in file order, as of the last refresh.
    std::vector<std::string_view> linesWithKey(std::string_view key) const;
    // The lines whose key begins with `prefix` (every keyed line for ""), in
    // file order, as of the last refresh.
    std::vector<std::string_view> linesWithKeyPrefix(std::string_view prefix) const;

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
        auto operator<=>(const Entry&) const = default;
    };

    void load(const std::filesystem::path& file);
    void clear();

    std::filesystem::path folder_;
    std::string fileName_;
    KeyOf keyOf_;

    // What the index was built from.
    std::optional<std::filesystem::path> loadedPath_;
    std::uintmax_t loadedSize_ = 0;
    std::filesystem::file_time_type loadedTime_{};

    std::string content_;
    std::vector<Line> lines_;
    std::vector<Entry> index_; // sorted by key, then line
};

} // namespace navdb
