#pragma once
// What a program's map runs leave out. fmgs-server runs every step;
// nd-display draws traffic from the server's records and takes the active
// plan's leg values and profile points as the server sent them.

#include "common/nd/nd_publish.h"

namespace nd {

struct MapRunOptions
{
    // Steps 1 and 7 and the snapshot's traffic copies.
    bool traffic = true;
    // Step 9 keeps the received leg courses and lengths and profile points:
    // no BuildFplnPath, no level-off or descent profile computed; the
    // received level-off point is projected instead, and the snapshot
    // projects the received top of descent on every run with a plan.
    bool receivedPlan = false;
};

// nd-display's runs.
inline constexpr MapRunOptions ClientMapRun{.traffic = false, .receivedPlan = true};

// The publish of a run made with `options`.
constexpr PublishOptions publishOptions(const MapRunOptions& options)
{
    return {.traffic = options.traffic, .writeBackActive = !options.receivedPlan};
}

} // namespace nd
