#include "clients/mcdu/receive_log.h"

#include <fstream>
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

bool ReceiveLog::append(std::string_view text)
{
    std::string cut;
    if (text.size() > kLogEntryLimitBytes) {
        cut =
            "\r\n[" + std::to_string(text.size() - kLogEntryLimitBytes) + " more bytes not logged]";
        text = text.substr(0, kLogEntryLimitBytes);
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    if (!ec && size > 0 && size + text.size() + cut.size() + kEntryEnd.size() > limit_) {
        std::filesystem::rename(file_, previousFile(), ec);
        if (ec) std::filesystem::remove(file_, ec); // keep the limit even so
    }
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(text.data(), std::streamsize(text.size()));
    out.write(cut.data(), std::streamsize(cut.size()));
    out.write(kEntryEnd.data(), std::streamsize(kEntryEnd.size()));
    return bool(out);
}

} // namespace mcdu
