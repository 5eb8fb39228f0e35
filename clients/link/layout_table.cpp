/*
 * Keeps a fixed number of window records in memory and moves them to and from one layout file.
 * Errors of the file reader and writer end here as a logged warning and a false result, so callers
 * need no handler for them.
 */
#include "clients/link/layout_table.h"

#include "platform/text/files.h"

#include <QtGlobal>
#include <system_error>

namespace clientlink {

int ownDisplayRecord(bool firstOfficerMode)
{
    return firstOfficerMode ? 2 : 1;
}

LayoutTable::LayoutTable(std::filesystem::path folder, std::string_view fileName, int records)
    : file_(text::resolveFileNoCase(folder, std::string(fileName))),
      records_(static_cast<std::size_t>(records))
{
}

bool LayoutTable::read()
{
    std::error_code ec;
    // The error_code form does not throw; a failed check counts as a missing file.
    if (!std::filesystem::exists(file_, ec)) return false;
    try {
        ui::readLayoutFile(file_, records_);
        return true;
    } catch (const ui::LayoutFileError& e) {
        qWarning("%s: %s; the windows keep their places", file_.string().c_str(), e.what());
        // The reader may have filled some records before it threw, so all go back to zero and the
        // count stays the same.
        records_.assign(records_.size(), ui::WindowLayout{});
        return false;
    }
}

bool LayoutTable::write() const
{
    try {
        ui::writeLayoutFile(file_, records_);
        return true;
    } catch (const ui::LayoutFileError& e) {
        qWarning("%s: %s", file_.string().c_str(), e.what());
        return false;
    }
}

} // namespace clientlink
