#include "server/navdb/navdata_index.h"

#include "server/navdb/columns.h"

#include <optional>
#include <string>

namespace navdb {

namespace {

bool isComment(std::string_view line)
{
    return !line.empty() && line.front() == ';';
}

std::optional<std::string_view> navaidKey(std::string_view line)
{
    // Only a full four-column ident field can equal a padded ident.
    if (isComment(line) || line.size() < 28) return std::nullopt;
    return columns(line, 25, 28);
}

std::optional<std::string_view> fixKey(std::string_view line)
{
    if (isComment(line)) return std::nullopt;
    return columns(line, 1, 5);
}

} // namespace

NavdataIndex::NavdataIndex(std::filesystem::path navdataFolder)
    : navaids_(navdataFolder, NavaidFileName, navaidKey), fixes_(navdataFolder, FixFileName, fixKey)
{
}

std::vector<std::string_view> NavdataIndex::navaidLines(std::string_view ident)
{
    navaids_.refresh();
    if (ident.size() < 2 || ident.size() > 4) return {};
    std::string padded(ident);
    padded.resize(4, ' ');
    return navaids_.linesWithKey(padded);
}

std::vector<std::string_view> NavdataIndex::fixLines(std::string_view ident)
{
    fixes_.refresh();
    if (ident.empty() || ident.size() > 5) return {};
    return fixes_.linesWithKey(ident);
}

} // namespace navdb
