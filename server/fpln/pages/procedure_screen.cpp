/*
 * Turns a procedure choice into what the MCDU shows: the transition's text, white dashes, or the
 * name's colour.
 */
#include "server/fpln/pages/procedure_screen.h"

#include "server/model/mcdu_screen_objects.h"
#include "server/model/procedures.h"

namespace fpln {

std::string transitionText(std::string_view name)
{
    return name == model::NoTransitionName ? "NONE" : std::string(name);
}

void putNotChosen(scene::Text& text)
{
    put(text, "------", model::McduWhite);
}

scene::Rgba agreeing(std::string_view shown, std::string_view inserted)
{
    // The names must match exactly; two empty names also count as equal.
    return shown == inserted ? model::McduGreen : model::McduTurq;
}

} // namespace fpln
