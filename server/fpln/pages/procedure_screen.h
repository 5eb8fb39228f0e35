#pragma once
// What the departure and arrival pages draw alike: the dashes of a choice not
// made, the colour of a name against the one inserted, and transition names.

#include "server/fpln/pages/page_screen.h"

#include <string>
#include <string_view>

namespace fpln {

// A transition's name as the pages show it: "NO TRANS" reads "NONE".
std::string transitionText(std::string_view name);

// The dashes of a choice not made, white.
void putNotChosen(scene::Text& text);

// A name offered from a list: green when it is the one in the plan, else turq.
scene::Rgba agreeing(std::string_view shown, std::string_view inserted);

// A left-column list entry: the chosen one bare, the others with "<-".
inline std::string leftEntry(const std::string& name, bool chosen)
{
    return chosen ? name : "<-" + name;
}

} // namespace fpln
