#include "clients/pfd/pfd_layout.h"

namespace pfd {

int ownDisplayRecord(bool firstOfficerMode)
{
    return firstOfficerMode ? 2 : 1;
}

DisplayPlace restoredPlace(const ui::WindowLayout& record)
{
    const auto orDefault = [](int stored, int fallback) { return stored != 0 ? stored : fallback; };
    return {orDefault(record.Top, 100), orDefault(record.Left, 100), orDefault(record.Height, 795),
            orDefault(record.Width, 830)};
}

void fillDisplayRecords(clientlink::LayoutTable& table, bool firstOfficerMode,
                        const std::function<void(ui::WindowLayout&)>& fillOwn)
{
    fillOwn(table[ownDisplayRecord(firstOfficerMode)]);
    table[ownDisplayRecord(!firstOfficerMode)].Shown = 1;
}

} // namespace pfd
