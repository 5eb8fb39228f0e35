#pragma once
// The PFD's layout file: record 0 the options window, record 1 the captain's
// display, record 2 the first officer's. A copy updates record 0 and its own
// display record and writes the other one back as it read it, marked shown.

#include "clients/link/layout_table.h"
#include "platform/ui/window_layout.h"

#include <functional>

namespace pfd {

// A display window's place and size from its record; a stored 0 becomes 100
// (top, left), 795 (height) or 830 (width).
struct DisplayPlace
{
    int top = 0, left = 0, height = 0, width = 0;
    bool operator==(const DisplayPlace&) const = default;
};
DisplayPlace restoredPlace(const ui::WindowLayout& record);

// The display records at close: `fillOwn` fills this side's record from the
// window, and the other side's, kept as read, is marked shown.
void fillDisplayRecords(clientlink::LayoutTable& table, bool firstOfficerMode,
                        const std::function<void(ui::WindowLayout&)>& fillOwn);

} // namespace pfd
