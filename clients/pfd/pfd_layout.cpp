/*
 * Turns a stored layout record into a usable window place and readies both display records for the
 * layout file.
 */
#include "clients/pfd/pfd_layout.h"

namespace pfd {

DisplayPlace restoredPlace(const ui::WindowLayout& record)
{
    // A window saved exactly at the screen's top edge, with Top 0, therefore comes back at 100.
    const auto orDefault = [](int stored, int fallback) { return stored != 0 ? stored : fallback; };
    return {orDefault(record.Top, 100), orDefault(record.Left, 100), orDefault(record.Height, 795),
            orDefault(record.Width, 830)};
}

void fillDisplayRecords(clientlink::LayoutTable& table, bool firstOfficerMode,
                        const std::function<void(ui::WindowLayout&)>& fillOwn)
{
    fillOwn(table[clientlink::ownDisplayRecord(firstOfficerMode)]);
    table[clientlink::ownDisplayRecord(!firstOfficerMode)].Shown = 1;
}

} // namespace pfd
