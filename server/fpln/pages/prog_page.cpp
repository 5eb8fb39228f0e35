// The PROG page: flight phase, cruise level, vertical deviation in descent,
// bearing and distance to a reference the crew names, and the navigation
// accuracy texts.

#include "common/geo/geodesy.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/airports.h"
#include "server/navdb/ident_lookup.h"

#include <string>
#include <string_view>

namespace fpln {

// A navaid, fix or pilot waypoint first, then an airport or an airport's runway.
void progLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    // RSK4 is the only key with an effect here, and with an empty scratchpad it keeps the current
    // reference.
    if (key != McduKey::RSK4 || s.Scratchpad.empty()) return;
    model::TProgBRDdist& ref = s.ProgBrgDistRef;
    const AircraftValues& a = ctx.aircraft;
    // The aircraft position and the pilot's own waypoints go into the lookup; of several matches,
    // the first becomes the reference.
    const std::vector<model::TNAVAID> matches = navdb::LookupIdent(
        ctx.database.navaids, s.Scratchpad, a.AircraftLat, a.AircraftLon, s.PilotWaypoints);
    // A match here ends the search, so an ident shared by a navaid and an airport gives the
    // navaid.
    if (!matches.empty()) {
        ref.ident = matches[0].ident;
        ref.lat = matches[0].lat;
        ref.lon = matches[0].lon;
        s.Scratchpad.clear();
        return;
    }
    // Found into a copy: the reference keeps its values when nothing is.
    model::TProgBRDdist found = ref;
    navdb::FindBrgDistRef(ctx.database.airports, s.Scratchpad, found);
    // The typed ident is replaced by the message, while the old reference stays on the page.
    if (!found.found) {
        s.Scratchpad = NotInDatabaseText;
        return;
    }
    // Only the ident and the position are copied back; the found flag of the stored reference is
    // left alone.
    ref.ident = found.ident;
    ref.lat = found.lat;
    ref.lon = found.lon;
    s.Scratchpad.clear();
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

// Empty for the phases without a title of their own.
std::string_view progTitle(std::string_view phase)
{
    namespace ph = cycle::phase;
    if (phase == ph::Preflight) return "PREFLIGHT";
    // Take-off has no title of its own and shares that of the climb.
    if (phase == ph::Takeoff || phase == ph::Climb) return "CLIMB";
    if (phase == ph::Crz) return "CRUISE";
    if (phase == ph::Des) return "DES";
    if (phase == ph::Appr) return "APPROACH";
    // Go-around ends up here, so its title line is blank.
    return "";
}

// Bearing and distance both run from the aircraft to the reference. The page calls this on each
// draw, so the values follow the aircraft while the reference stays put.
std::string brgDist(const model::TProgBRDdist& ref, long double lat, long double lon)
{
    // An empty ident marks that no reference was entered; its coordinates must not be used then.
    if (ref.ident.empty()) return "---\xB0/---.-";
    const long double bearing = geo::InitialBearing(lat, lon, ref.lat, ref.lon);
    const long double nm = geo::GreatCircleDistance(lat, lon, ref.lat, ref.lon);
    // The bearing is rounded to a whole degree with ties to even, 84.5 to 84, while the distance
    // is cut after one decimal, 12.38 to 12.3.
    return decimal(text::roundHalfEven32(bearing)) + "\xB0/" + text::formatTruncated(nm, 1, '.') +
           "NM";
}

} // namespace

void drawProgPage(McduScreen& s, model::Fmgs& fmgs)
{
    const std::string& phase = fmgs.cycle.FlightPhase;
    // Flight number and cruise level come from the active plan, even while the secondary one is
    // being edited.
    const model::TMCDUinitA& init = fmgs.fpln.ActiveInitA;
    const bool descending = phase == cycle::phase::Des || phase == cycle::phase::Appr;

    s.TitleLeft->visible = true;
    s.TitleRight->visible = true;
    put(*s.TitleLine, std::string(progTitle(phase)), McduGreen);
    put(*s.TitleLeft, "", McduTurq);
    put(*s.TitleRight, init.FlightNumber, McduWhite);
    // The code below fills only some fields, and some only in certain phases, so every line starts
    // out empty.
    for (McduLine& line : s.lines)
        clearLine(line);
    McduLine* l = s.lines.data();

    put(*l[0].labelLeft, "CRZ", McduWhite);
    // Go-around hides the cruise level as the descent phases do, but it is not part of
    // `descending` and so gets no VDEV.
    if (descending || phase == cycle::phase::GoAround)
        put(*l[0].dataLeft, "-----", McduWhite);
    else
        put(*l[0].dataLeft, decimal(init.CruiseFl), McduTurq);
    if (descending) {
        put(*l[1].labelRight, "VDEV", McduWhite);
        put(*l[1].dataRight, decimal(text::roundHalfEven32(fmgs.cycle.VerticalDeviation)),
            McduGreen);
    }
    s.PROGto->visible = true;
    put(*l[3].labelLeft, "BRG/DIST", McduWhite);
    const model::TProgBRDdist& ref = fmgs.fpln.ProgBrgDistRef;
    put(*l[3].dataLeft, brgDist(ref, fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon), McduGreen);
    // The brackets mark the field that RSK4 fills; afterwards it shows the ident found, which need
    // not be the text typed.
    put(*l[3].dataRight, ref.ident.empty() ? "[     ]" : ref.ident, McduTurq);
    // From here down the texts are constants; no value from the flight state goes into them.
    put(*l[4].dataRight, "GPS PRIMARY", McduGreen);
    put(*l[5].labelLeft, "REQUIRED    ", McduWhite);
    put(*l[5].dataLeft, "1.00NM", McduWhite);
    put(*l[5].labelRight, "ACCUR               ESTIMATED", McduWhite);
    put(*l[5].dataRight, "HIGH          0.08NM", McduGreen);
}

} // namespace fpln
