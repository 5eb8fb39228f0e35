/*
 * Builds the names of procedure files, finds them in a folder, and steps through lines of fields
 * closed by '|'. LineFields keeps the unread rest of a line as a view and notes how far the line
 * has been read; `use` reads a field without leaving it, and `drop` moves on to the next.
 */
#include "tools/procedures/model/procedure_file.h"

#include "platform/text/files.h"

#include <algorithm>

namespace procedures {

std::string_view fileSuffix(ProcedureKind kind)
{
    switch (kind) {
    case ProcedureKind::Sid:
        return ".SID.txt";
    case ProcedureKind::Star:
        return ".STAR.txt";
    case ProcedureKind::Appr:
        return ".APPR.txt";
    }
    return {};
}

std::string_view kindWord(ProcedureKind kind)
{
    switch (kind) {
    case ProcedureKind::Sid:
        return "SID";
    case ProcedureKind::Star:
        return "STAR";
    case ProcedureKind::Appr:
        return "APPR";
    }
    return {};
}

bool isPlainIcao(std::string_view icao)
{
    // Spelled out as ranges so that the locale has no say, and so that no dot or path separator
    // gets into the file name made from it.
    return !icao.empty() && std::all_of(icao.begin(), icao.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::optional<std::filesystem::path> findProcedureFile(const std::filesystem::path& folder,
                                                       std::string_view icao, ProcedureKind kind)
{
    if (!isPlainIcao(icao)) return std::nullopt;
    return text::findFileNoCase(folder, std::string(icao) + std::string(fileSuffix(kind)));
}

std::string_view LineFields::take() const
{
    const std::size_t bar = rest_.find('|');
    // A field counts only when a bar closes it: in "A|B" the text B is never returned.
    return bar == std::string_view::npos ? std::string_view{} : rest_.substr(0, bar);
}

void LineFields::markRead()
{
    const std::size_t bar = rest_.find('|');
    if (bar == std::string_view::npos) return;
    // rest_ must still point into line_ for this offset. The maximum keeps the mark from going
    // back.
    const auto at = static_cast<std::size_t>(rest_.data() - line_.data()) + bar + 1;
    readTo_ = std::max(readTo_, at);
}

std::string_view LineFields::use()
{
    markRead();
    return take();
}

void LineFields::drop()
{
    markRead();
    // From "AB|CD|" the rest becomes "CD|", cut to LineWindow characters. Without a bar the rest
    // stays where it is, so further drops do not advance.
    const std::size_t bar = rest_.find('|');
    rest_ = bar == std::string_view::npos ? rest_.substr(0, LineWindow)
                                          : rest_.substr(bar + 1, LineWindow);
}

bool longerThanRead(std::string_view line)
{
    const std::size_t bar = line.find('|');
    // Only what follows the first bar is measured; exactly LineWindow characters still fit.
    return bar != std::string_view::npos && line.size() - (bar + 1) > LineWindow;
}

std::string quotedLine(std::string_view line)
{
    return navdata::printable(line, 2 * LineWindow + 1);
}

std::string shownName(std::string_view name)
{
    return name.size() > LineWindow ? navdata::printable(name, LineWindow) : std::string(name);
}

} // namespace procedures
