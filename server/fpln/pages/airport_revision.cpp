/*
 * Draws the title, ident, position and prompts of an airport's lateral revision page from values
 * its caller has prepared.
 */
#include "server/fpln/pages/airport_revision.h"

#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/position_text.h"

namespace fpln {

void drawAirportRevision(McduScreen& s, bool secondary, const AirportRevision& page)
{
    // Clearing comes first, since only some lines are filled below and the previous page's texts
    // would otherwise remain.
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.TitleLine, secondary ? "SEC LAT REV from          " : "LAT REV from      ",
        model::McduWhite);
    s.TitleLine->visible = true;
    s.TitleRight->visible = true;
    put(*s.TitleRight, page.airport.icao + "    ", model::McduGreen);
    // A positionIndent of 3 puts three blanks before the position text.
    put(*s.lines[0].labelLeft,
        std::string(page.positionIndent, ' ') +
            navdb::FormatPosition(page.airport.lat, page.airport.lon),
        model::McduGreen);
    put(*s.lines[0].dataLeft, page.leftPrompt, model::McduWhite);
    put(*s.lines[0].dataRight, page.rightPrompt, model::McduWhite);
    returnLine(s);
}

} // namespace fpln
