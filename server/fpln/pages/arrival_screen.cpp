/*
 * Draws the parts shared by the arrival list pages from the edited plan and its list selections.
 * The frame goes first because it empties the lines; the choices and STAR rows are then written
 * over it. The selections are indexes into the loaded approach and STAR lists, while the plan
 * holds names, so the choices are compared with the plan by name.
 */
#include "server/fpln/pages/arrival_screen.h"

#include "server/fpln/pages/list_entry.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstdint>

namespace fpln {

void drawArrivalFrame(McduScreen& s, const ArrivalFrame& frame)
{
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.TitleLine, frame.title, model::McduWhite);
    s.TitleLine->visible = true;
    put(*s.TitleRight, frame.titleRight, model::McduGreen);
    s.TitleRight->visible = true;
    put(*s.TitleLeft, "", model::McduTurq);
    put(*s.lines[0].labelLeft, "APPR", model::McduWhite);
    put(*s.ViaLabel, "VIA", model::McduWhite);
    put(*s.lines[0].labelRight, frame.starLabel, model::McduWhite);
    put(*s.lines[5].dataLeft, "<RETURN", model::McduWhite);
}

const model::Ttrans* chosenVia(model::Fmgs& fmgs)
{
    const model::ListSelections sel = editedSelections(fmgs.fpln);
    const model::TAPPR* appr = listEntry(fmgs.navdb.ApprList, sel.ApprSel);
    // Index 0 means no VIA here, so it returns nullptr even when the approach's list has an entry
    // 0.
    return appr && sel.ViaSel != 0 ? listEntry(appr->Vias, sel.ViaSel) : nullptr;
}

const model::TSTARroute* chosenStar(model::Fmgs& fmgs)
{
    return listEntry(fmgs.navdb.StarList, editedSelections(fmgs.fpln).StarSel);
}

void drawArrivalChoices(McduScreen& s, model::Fmgs& fmgs)
{
    const model::TselAPPR& arrival = editedPlan(fmgs.fpln).Arrival;
    const model::ListSelections sel = editedSelections(fmgs.fpln);

    scene::Text& apprText = *s.lines[0].dataLeft;
    if (const model::TAPPR* appr = listEntry(fmgs.navdb.ApprList, sel.ApprSel))
        put(apprText, appr->Name, agreeing(appr->Name, arrival.ApprName));
    else
        putNotChosen(apprText);

    if (const model::Ttrans* via = chosenVia(fmgs))
        put(*s.ViaText, via->Name, agreeing(via->Name, arrival.ViaName));
    else
        putNotChosen(*s.ViaText);

    scene::Text& starText = *s.lines[0].dataRight;
    if (const model::TSTARroute* star = chosenStar(fmgs))
        put(starText, star->Name, agreeing(star->Name, arrival.StarName));
    else if (sel.StarSel == -1 && !arrival.StarName.empty())
        put(starText, arrival.StarName, model::McduGreen);
    else
        putNotChosen(starText);
}

void drawStarRows(McduScreen& s, model::Fmgs& fmgs)
{
    const std::int32_t chosen = editedSelections(fmgs.fpln).StarSel;
    const std::int64_t top = fmgs.fpln.McduListIndexes.StarTop;
    for (std::int64_t row = 0; row < 3; ++row) {
        // With StarTop 3 the rows show entries 3, 4 and 5 on lines[2] to lines[4]; if StarSel is
        // 4, the middle row is marked as chosen. Past the end of the list the row is drawn empty.
        const model::TSTARroute* star = listEntry(fmgs.navdb.StarList, top + row);
        put(*s.lines[static_cast<std::size_t>(row) + 2].dataLeft,
            star ? leftEntry(star->Name, top + row == chosen) : "", model::McduTurq);
    }
}

} // namespace fpln
