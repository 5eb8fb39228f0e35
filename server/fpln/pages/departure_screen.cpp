/*
 * Draws what the runway and SID pages share, taking the origin from the edited plan. Both call it
 * before writing their own rows, since it clears every line first.
 */
#include "server/fpln/pages/departure_screen.h"

#include "server/model/mcdu_screen_objects.h"

namespace fpln {

void drawDepartureFrame(McduScreen& s, const State& st)
{
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.TitleLine,
        st.EditingSecondary ? "SEC DEPARTURE from                  "
                            : "DEPARTURE from              ",
        model::McduWhite);
    s.TitleLine->visible = true;
    put(*s.TitleRight, editedPlan(st).FromAirport.icao + "    ", model::McduGreen);
    s.TitleRight->visible = true;
    s.TitleLeft->visible = false;
    // Stays blank unless the SID page later writes INSERT* here.
    put(*s.lines[5].dataRight, "", model::McduTurq);
    put(*s.lines[0].labelLeft, "RWY", model::McduWhite);
    put(*s.lines[0].labelRight, "TRANS", model::McduWhite);
    put(*s.ViaLabel, "SID", model::McduWhite);
}

} // namespace fpln
