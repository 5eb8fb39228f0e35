#pragma once
// What the two departure list pages draw alike: the title with the edited
// plan's origin, the labels of line 1, and the names of a departure.

#include "server/fpln/pages/page_screen.h"
#include "server/model/fpln_state.h"

#include <string>
#include <string_view>

namespace fpln {

// Empties every line, then the title, the origin, "RWY", "SID", "TRANS", and
// DATA6R empty in turq.
void drawDepartureFrame(McduScreen& s, const State& st);

// A transition's name as the pages show it: "NO TRANS" reads "NONE".
std::string transitionText(std::string_view name);

// The dashes of a line-1 field with nothing in it, white.
void putNoDeparture(scene::Text& text);

} // namespace fpln
