// The CLIMB WIND screen: the rows being edited, an entry field under the last
// row entered, and the orange insert line once row 1 holds values.

#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/mcdu_screen_objects.h"

#include <string>

namespace fpln {

namespace {

// The slash right after \xB0 also ends the hex escape, which would otherwise swallow a following
// hex digit.
constexpr const char* EmptyWindRow = "[  ]\xB0/[  ]/[    ]";

std::string windRow(const model::ClimbWindLine& w)
{
    return decimal(w.WindDir) + "\xB0/" + decimal(w.WindSpeed) + "/FL" + decimal(w.WindFl);
}

} // namespace

void drawClimbWindPage(McduScreen& s, model::Fmgs& fmgs)
{
    using model::McduOrange;
    using model::McduTurq;
    using model::McduWhite;
    const auto& rows = fmgs.fpln.ClimbWindEdit;
    put(*s.TitleLine, "CLIMB WIND", McduWhite);
    // The last line is filled differently in the two branches below, so labels and INSERT* left
    // from an earlier draw must go first.
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.lines[0].labelLeft, "TRU WIND/ALT", McduWhite);
    put(*s.lines[4].labelRight, "NEXT", McduWhite);
    // Each row r maps to screen line r. With only row 0 entered, row 1 gets the empty field and
    // row 2 stays blank, because row 1 is not entered. Testing r == 0 first keeps rows[r - 1] from
    // reading before the start.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string row;
        if (rows[r].Entered)
            row = windRow(rows[r]);
        else if (r == 0 || rows[r - 1].Entered)
            row = EmptyWindRow;
        put(*s.lines[r].dataLeft, std::move(row), McduTurq);
    }
    put(*s.lines[4].dataRight, "PHASE>", McduWhite);
    McduLine& last = s.lines[5];
    if (rows[0].Entered) {
        put(*last.labelLeft, "UPDATE", McduOrange);
        put(*last.labelRight, "UPDATE", McduOrange);
        put(*last.dataLeft, "<-CANCEL", McduOrange);
        put(*last.dataRight, "INSERT*", McduOrange);
    } else {
        put(*last.dataLeft, "<RETURN", McduWhite);
    }
}

} // namespace fpln
