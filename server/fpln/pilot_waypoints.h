#pragma once
// Waypoints the pilot defines by coordinates: "N4530.0/E00512.5",
// PLACE/BRG/DIST or PLACE-BRG/PLACE-BRG. They are named by form and a running
// number shared by the three forms ("LL01", "PBD02", "PBX03", ... "LL10"),
// kept in PilotWaypoints for good, and found by the ident lookup afterwards.

#include "server/fpln/mcdu_context.h"

#include <optional>
#include <string_view>

namespace fpln {

// The first form the text fits, in the order above, makes a new pilot
// waypoint, appended to PilotWaypoints and returned; nullopt when the text
// fits none (nothing is created).
std::optional<plan::TFPLN> createPilotWaypoint(McduContext& ctx, std::string_view text);

} // namespace fpln
