#pragma once
// log.txt beside the terminal: every text received from the server, each
// followed by a line break and an empty line. The server sends a frame 20
// times a second, so the file is kept to its last few megabytes: when the
// next entry would take it past the limit, it becomes log.txt.1 (replacing
// the one before) and a new log.txt begins. One read can hold megabytes when
// the terminal falls behind, so an entry keeps at most its first
// kLogEntryLimitBytes, then says how many bytes it left out: no file passes
// the limit by more than one such entry. A log that cannot be written is
// skipped; it never stops the reading of the text.
//
// The file stays open between texts (each is flushed whole), so a text costs
// one write, not an open, a size query and a close; after a failure the next
// text opens it again.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace mcdu {

inline constexpr std::uintmax_t kLogLimitBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t kLogEntryLimitBytes = 64u * 1024u;

class ReceiveLog
{
public:
    explicit ReceiveLog(std::filesystem::path folder, std::uintmax_t limitBytes = kLogLimitBytes);

    // False when the entry could not be written.
    bool append(std::string_view text);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path previousFile() const;

private:
    bool open();

    std::filesystem::path file_;
    std::uintmax_t limit_;
    std::ofstream out_;
    std::uintmax_t size_ = 0; // of the open file
};

} // namespace mcdu
