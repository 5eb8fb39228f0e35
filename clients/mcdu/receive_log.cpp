/*
 * Writes each text and its blank-line ending to a file held open between calls, and moves that
 * file aside before a write that would pass the limit. append() depends on open() for the stream
 * and the starting size_, then counts size_ up after each good write.
 */
#include "clients/mcdu/receive_log.h"

#include <string>
#include <system_error>

namespace mcdu {

namespace {

constexpr std::string_view kEntryEnd = "\r\n\r\n";

} // namespace

ReceiveLog::ReceiveLog(std::filesystem::path folder, std::uintmax_t limitBytes)
    : file_(std::move(folder) / "log.txt"), limit_(limitBytes)
{
}

std::filesystem::path ReceiveLog::previousFile() const
{
    auto p = file_;
    p += ".1";
    return p;
}

bool ReceiveLog::open()
{
    if (out_.is_open()) return true;
    out_.clear();
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
        out_.close();
        return false;
    }
    std::error_code ec;
    size_ = std::filesystem::file_size(file_, ec);
    if (ec) size_ = 0;
    return true;
}

bool ReceiveLog::append(std::string_view text)
{
    std::string cut;
    if (text.size() > kLogEntryLimitBytes) {
        cut =
            "\r\n[" + std::to_string(text.size() - kLogEntryLimitBytes) + " more bytes not logged]";
        text = text.substr(0, kLogEntryLimitBytes);
    }
    const std::uintmax_t entry = text.size() + cut.size() + kEntryEnd.size();
    if (!open()) return false;
    // An empty file is never moved aside, so an entry larger than the limit still gets written.
    // With limit 100 and size 80, an entry of 20 fits and one of 21 rotates.
    if (size_ > 0 && size_ + entry > limit_) {
        // Closed first because open() returns at once on an open stream, and no new file would
        // begin.
        out_.close();
        std::error_code ec;
        std::filesystem::rename(file_, previousFile(), ec);
        if (ec) std::filesystem::remove(file_, ec); // keep the limit even so
        if (!open()) return false;
    }
    out_.write(text.data(), std::streamsize(text.size()));
    out_.write(cut.data(), std::streamsize(cut.size()));
    out_.write(kEntryEnd.data(), std::streamsize(kEntryEnd.size()));
    out_.flush();
    if (!out_) {
        out_.close(); // the next text opens it again
        return false;
    }
    size_ += entry;
    return true;
}

} // namespace mcdu
