// The INIT A pages: route, alternate, flight number, the IRS align position,
// cost index, cruise level and tropopause. The active page marks missing
// entries with amber boxes, the secondary page with brackets. While shown, a
// page keeps its plan's align position on the aircraft position.

#include "server/cycle/mcdu_page_blocks.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/position_text.h"

#include <string>

namespace cycle {

namespace {

using model::McduGreen;
using model::McduOrange;
using model::McduTurq;
using model::McduWhite;

constexpr std::int32_t DefaultTropo = 36090;

// Both ends are included, so 19 to 26 covers eight boxes.
void showBoxes(const McduScreen& s, std::size_t first, std::size_t last, bool shown)
{
    for (std::size_t n = first; n <= last; ++n)
        s.box(n).visible = shown;
}

void setScale(scene::Text& text, float scale)
{
    text.scale.x = scale;
    text.scale.y = scale;
}

} // namespace

void renderInitAPage(McduScreen& s, model::Fmgs& fmgs, bool secondary)
{
    // A reference into the plan, not a copy: the align position assigned further down is stored in
    // the plan itself.
    model::TMCDUinitA& init = secondary ? fmgs.fpln.SecondaryInitA : fmgs.fpln.ActiveInitA;
    auto& lines = s.lines;

    s.flechedroite->visible = true;
    s.flechegauche->visible = true;
    put(*s.TitleLine,
        secondary ? "SEC" + std::string(18, ' ') + "INIT" + std::string(28, ' ') : "INIT",
        McduWhite);

    // One row per screen line, left label then right. The loop below runs over all lines, so the
    // table needs a row for each.
    static const char* const labels[6][2] = {{"  CO RTE", "FROM/TO  "}, {"ALTN/CO RTE", ""},
                                             {"FLT NBR", ""},           {"LAT", "LONG"},
                                             {"COST INDEX", ""},        {"CRZ FL/TEMP", "TROPO"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put(*lines[i].labelLeft, labels[i][0], McduWhite);
        put(*lines[i].labelRight, labels[i][1], McduWhite);
    }

    // The origin alone decides: with an origin but no destination the route counts as entered and
    // ends in a bare slash.
    const bool noRoute = init.FromIcao.empty();
    if (secondary) {
        const std::string brackets = "[" + std::string(10, ' ') + "]";
        put(*lines[0].dataLeft, init.CoRoute.empty() ? brackets : init.CoRoute, McduTurq);
        put(*lines[0].dataRight, noRoute ? "[     ] / [     ]" : init.FromIcao + "/" + init.ToIcao,
            McduTurq);
        put(*lines[2].dataLeft, init.FlightNumber.empty() ? brackets : init.FlightNumber, McduTurq);
        // Blanked because the active page uses this field for its align prompt, which would
        // otherwise remain.
        put(*lines[2].dataRight, "", McduTurq);
    } else {
        put(*lines[0].dataLeft, init.CoRoute, McduTurq);
        if (noRoute)
            put(*lines[0].dataRight, "/" + std::string(9, ' '), McduOrange);
        else
            put(*lines[0].dataRight, init.FromIcao + "/" + init.ToIcao, McduTurq);
        // Called with the condition either way, so the boxes disappear once a route is entered.
        showBoxes(s, 19, 26, noRoute);
        put(*lines[2].dataLeft, init.FlightNumber, McduTurq);
        showBoxes(s, 27, 34, init.FlightNumber.empty());
        put(*lines[2].dataRight, init.IrsAligned ? "" : "ALIGN IRS->", McduOrange);
    }

    // Each half falls back to dashes on its own, so an alternate without a company route reads
    // like EDDM/-------.
    put(*lines[1].dataLeft,
        (init.AltnIcao.empty() ? std::string("----") : init.AltnIcao) + "/" +
            (init.AltnCoRoute.empty() ? std::string("-------") : init.AltnCoRoute),
        McduTurq);
    put(*lines[1].dataRight, "", secondary ? McduWhite : McduTurq);

    // Stored before the texts are formatted, so they show the position converted earlier in the
    // same pass.
    init.AlignLat = fmgs.cycle.AircraftLat;
    init.AlignLon = fmgs.cycle.AircraftLon;
    const scene::Rgba positionColour = secondary ? McduGreen : McduTurq;
    put(*lines[3].dataLeft, navdb::FormatLatitude(init.AlignLat), positionColour);
    put(*lines[3].dataRight, navdb::FormatLongitude(init.AlignLon), positionColour);

    // Zero counts as no entry: the secondary page then shows dashes, the active page an empty
    // field with boxes 10 to 12.
    if (init.CostIndex != 0)
        put(*lines[4].dataLeft, decimal(init.CostIndex), McduTurq);
    else if (secondary)
        put(*lines[4].dataLeft, "---", McduWhite);
    else
        put(*lines[4].dataLeft, "", McduTurq);
    if (!secondary) showBoxes(s, 10, 12, init.CostIndex == 0);
    put(*lines[4].dataRight, "WIND>", McduWhite);

    // Has no marking for a missing entry; zeros are printed as FL0/0.
    put(*lines[5].dataLeft, "FL" + decimal(init.CruiseFl) + "/" + decimal(init.CruiseTemp) + "\xB0",
        McduTurq);
    put(*lines[5].dataRight, decimal(init.Tropo), McduTurq);
    // The default tropopause is drawn at normal size, any other value enlarged: 39000 gets 1.2 on
    // the secondary page and 1.5 on the active one. The scale is set in both cases because it
    // stays on the text object between draws.
    setScale(*lines[5].dataRight, init.Tropo == DefaultTropo ? 1.0f : secondary ? 1.2f : 1.5f);
}

} // namespace cycle
