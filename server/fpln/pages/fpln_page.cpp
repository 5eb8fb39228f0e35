// The F-PLN and SEC F-PLN pages. Their line keys insert, clear, revise and
// step holds; their screen shows five rows of the plan from the top line on,
// the leg course and distance on the label line between two rows, the
// constraints, the hold prompts, the end marker and the fixed destination
// line. The secondary page is drawn the same way and then all in white.

#include "common/plan/kinds.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pilot_waypoints.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/scratchpad.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/ident_lookup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace fpln {

namespace {

// Where an entry on a left key goes: before `index`, or at the end.
struct InsertPlace
{
    std::int64_t index = 0;
    bool append = false;
};

// The plan line of a left key (LSK1..LSK5) and what the plan allows there.
std::optional<InsertPlace> insertPlace(McduKey key, const FplnCursor& cursor, std::int64_t length)
{
    const std::int64_t top = cursor.firstLine;
    const std::int64_t e = top + lineNumber(key) - 1;
    switch (key) {
    case McduKey::LSK1:
        // Only before the last element, while the FROM point is off the page.
        if (cursor.toIndex < top && length - top == 1) return InsertPlace{top, false};
        return std::nullopt;
    case McduKey::LSK2:
        if (!((length == 0 && top == -1) || top >= cursor.toIndex)) return std::nullopt;
        break;
    case McduKey::LSK3:
        if (length < 1) return std::nullopt;
        break;
    case McduKey::LSK4:
        if (length < 2) return std::nullopt;
        break;
    case McduKey::LSK5:
        if (length < 3) return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // A line two or more places past the end takes nothing.
    if (e < 0 || e > length) return std::nullopt;
    return InsertPlace{e, e == length};
}

void insertAt(PlanRef plan, const InsertPlace& place, plan::TFPLN point)
{
    insertElement(plan.Fpln,
                  static_cast<std::size_t>(place.append ? plan.Fpln.size() : place.index),
                  std::move(point));
}

void insertEntry(McduContext& ctx, PlanRef plan, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    const std::optional<InsertPlace> place =
        insertPlace(key, plan.FplnCursor, static_cast<std::int64_t>(plan.Fpln.size()));
    if (!place) return;
    const bool wasEmpty = plan.Fpln.empty();
    const AircraftValues& a = ctx.aircraft;
    std::vector<model::TNAVAID>& matches = ctx.fmgs.navdb.IdentMatches;
    navdb::LookupIdent(ctx.database.navaids, s.Scratchpad, a.AircraftLat, a.AircraftLon,
                       s.PilotWaypoints, matches);

    if (matches.size() > 1) {
        s.DuplicateAddDiscontinuity = false;
        s.DuplicateInsertBefore = !place->append;
        s.DuplicateInsertIndex = static_cast<std::int32_t>(
            place->append ? static_cast<std::int64_t>(plan.Fpln.size()) : place->index);
        s.McduPage = page::Duplicate;
        s.Scratchpad.clear();
        return;
    }

    std::optional<plan::TFPLN> point;
    if (matches.size() == 1) {
        point = newPoint(matches[0].ident, matches[0].lat, matches[0].lon);
    } else {
        if (key == McduKey::LSK1) return;
        if (const auto pilot = createPilotWaypoint(ctx, s.Scratchpad))
            point = newPoint(pilot->Ident, pilot->Lat, pilot->Lon);
        else
            return void(s.Scratchpad = NotAllowedText);
    }
    insertAt(plan, *place, std::move(*point));
    s.Scratchpad.clear();
    if (key == McduKey::LSK2 && wasEmpty) plan.FplnCursor.toIndex = 0;
    if (key == McduKey::LSK5 && place->append) ++plan.FplnCursor.firstLine;
    recomputeLegDistances(ctx);
}

bool isHoldExitAfterLeg(const std::vector<plan::TFPLN>& f, std::size_t i)
{
    return i < f.size() && f[i].HoldExit && i >= 1 && plan::isHoldLeg(f[i - 1]);
}

// CLR beside element e. A hold goes as a whole except its exit fix, which
// stays as a plain point; elements that only look like part of a hold (no
// leg beside them) go like plain points.
void clearElement(State& s, PlanRef plan, std::size_t e)
{
    std::vector<plan::TFPLN>& f = plan.Fpln;
    const plan::TFPLN& x = f[e];
    if (plan::isHoldLeg(x) && e >= 1 && f[e - 1].HoldEntry && isHoldExitAfterLeg(f, e + 1)) {
        removeElements(f, plan.Holds, e - 1, 2);
    } else if (x.HoldEntry && e + 1 < f.size() && plan::isHoldLeg(f[e + 1]) &&
               isHoldExitAfterLeg(f, e + 2)) {
        removeElements(f, plan.Holds, e, 2);
    } else if (isHoldExitAfterLeg(f, e)) {
        s.Scratchpad = NotAllowedText;
        return;
    } else {
        removeElements(f, plan.Holds, e, 1);
    }
    s.Scratchpad.clear();
}

// Empty scratchpad beside an element after the active leg: LAT REV, or the
// overfly flag while the overfly mark is shown. On the ground LSK2 also
// reaches the TO element and those before it: the F-PLN page for LAT REV, the
// SEC F-PLN page for the overfly flag.
void reviseOrOverfly(McduContext& ctx, PlanRef plan, McduKey key, std::size_t e, bool secondary)
{
    State& s = ctx.fmgs.fpln;
    const bool afterActive = plan.FplnCursor.toIndex < static_cast<std::int64_t>(e);
    const bool groundLsk2 = key == McduKey::LSK2 && ctx.aircraft.LocApprArmInhibit;
    if (overflyShown(ctx.fmgs)) {
        if (!afterActive && !(secondary && groundLsk2)) return;
        plan.Fpln[e].Overfly = !plan.Fpln[e].Overfly;
        setOverflyShown(ctx.fmgs, false);
    } else if (afterActive || (!secondary && groundLsk2)) {
        s.McduPage = page::LatRev;
        s.RevisedIndex = static_cast<std::int32_t>(e);
    }
}

void rightKey(State& s, PlanRef plan, McduKey key, std::int64_t e)
{
    const auto length = static_cast<std::int64_t>(plan.Fpln.size());
    if (e < 0 || e >= length) return;
    const plan::TFPLN& x = plan.Fpln[static_cast<std::size_t>(e)];
    const std::string page = s.McduPage;
    if (s.Scratchpad.empty() && !plan::isDiscontinuity(x) && !plan::isHoldLeg(x) &&
        (key != McduKey::RSK1 || e >= 1)) {
        s.McduPage = page::VertRev;
        s.RevisedIndex = static_cast<std::int32_t>(e);
    }
    if (s.McduPage != page || !plan::isHoldLeg(x)) return;
    std::int32_t& to = plan.FplnCursor.toIndex;
    if (to == e && e + 1 < length)
        to = static_cast<std::int32_t>(e + 1); // out of the hold to its exit fix
    else if (to == e + 1)
        to = static_cast<std::int32_t>(e); // back into the hold
}

} // namespace

void fplnLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    const bool secondary = s.McduPage == page::SecFpln;
    PlanRef plan = secondary ? secondaryPlan(s) : activePlan(s);
    const std::int64_t top = plan.FplnCursor.firstLine;
    const std::int64_t e = top + lineNumber(key) - 1;

    if (key == McduKey::LSK6) {
        if (!plan.ToAirport.icao.empty()) s.McduPage = page::LatRevArr;
        return;
    }
    if (!isLeftLineKey(key)) return rightKey(s, plan, key, e);
    if (key == McduKey::LSK1 && top == -1) {
        if (!plan.FromAirport.icao.empty()) s.McduPage = page::LatRevDep;
        return;
    }
    const bool onElement = e >= 0 && e < static_cast<std::int64_t>(plan.Fpln.size());
    if (s.Scratchpad == ClrText) {
        if (onElement) clearElement(s, plan, static_cast<std::size_t>(e));
    } else if (s.Scratchpad.empty()) {
        if (onElement) reviseOrOverfly(ctx, plan, key, static_cast<std::size_t>(e), secondary);
    } else {
        insertEntry(ctx, plan, key);
    }
}

namespace {

using model::McduGreen;
using model::McduWhite;

const std::string EndOfEmptyPlan = std::string(17, ' ') + "--- END OF F-PLN ---";
const std::string EndOfPlan = std::string(16, ' ') + "--- END OF F-PLN ---";

// Always three digits of course.
std::string courseLabel(long double course)
{
    const std::int32_t r = text::roundHalfEven32(course);
    const char* prefix = r < 10 ? "TRK00" : r < 100 ? "TRK0" : "TRK";
    return std::string(r < 10 ? 20 : 22, ' ') + prefix + decimal(r) + "\xB0";
}

std::string distanceLabel(long double distance)
{
    return decimal(text::roundHalfEven32(distance)) + "NM" + std::string(33, ' ');
}

void drawPlanPage(McduScreen& s, const State& plans, bool secondary)
{
    const fpln::ConstPlanRef plan =
        secondary ? fpln::secondaryPlan(plans) : fpln::activePlan(plans);
    const auto& elements = plan.Fpln;
    const int n = static_cast<int>(elements.size());
    const int a = plan.FplnCursor.toIndex;
    // Keys and guidance keep -1 <= t <= n - 1; a cursor outside is drawn as
    // its nearest valid top line rather than reading outside the plan.
    const int t = n == 0 ? plan.FplnCursor.firstLine
                         : std::min(std::max(plan.FplnCursor.firstLine, -1), n - 1);

    s.TitleRight->visible = true;
    put(*s.TitleRight, plan.InitA.FlightNumber, McduWhite);
    put(*s.TitleLine, "", McduGreen);
    s.TitleLeft->material.emission = McduWhite;
    if (t == a - 1) {
        s.TitleLeft->visible = true;
        s.TitleLeft->text = "FROM";
    }

    auto& lines = s.lines;
    put(*lines[0].labelLeft, std::string(22, ' ') + "UTC", McduWhite);
    put(*lines[0].labelRight, "SPD/ALT" + std::string(9, ' '), McduWhite);
    for (std::size_t i = 1; i <= 4; ++i) {
        put(*lines[i].labelLeft, "", McduWhite);
        put(*lines[i].labelRight, "", McduWhite);
    }
    put(*lines[5].labelLeft, "  DEST      UTC", McduWhite);
    put(*lines[5].labelRight, "DIST        EFOB", McduWhite);
    put(*lines[5].dataLeft, plan.InitA.ToIcao, McduWhite);
    lines[5].dataRight->text.clear();
    for (std::size_t i = 0; i <= 4; ++i)
        lines[i].dataRight->text.clear();

    if (n == 0) {
        put(*lines[0].dataLeft, plan.InitA.FromIcao, McduGreen);
        put(*lines[1].dataLeft, EndOfEmptyPlan, McduWhite);
        for (std::size_t i = 2; i <= 4; ++i)
            lines[i].dataLeft->text.clear();
    } else {
        for (int k = 1; k <= 5; ++k) {
            McduLine& line = lines[static_cast<std::size_t>(k - 1)];
            const int e = t + k - 1;
            if (k == 1 && t == -1) {
                put(*line.dataLeft, plan.InitA.FromIcao, McduGreen);
            } else if (e <= n - 1) {
                const plan::TFPLN& element = elements[static_cast<std::size_t>(e)];
                const scene::Rgba colour = e == a ? McduWhite : McduGreen;
                put(*line.dataLeft, element.Ident, colour);
                if (!plan::isHoldLeg(element))
                    put(*line.dataRight,
                        decimal(element.SpeedCstr) + "/" + decimal(element.AltCstr), colour);
                else if (a == e || a == e - 1)
                    put(*line.dataRight, "IMM EXIT*", boxAmber(s));
                else if (a == e + 1)
                    put(*line.dataRight, "RESUME HOLD*", boxAmber(s));
                if (plan::isDiscontinuity(element)) {
                    line.dataLeft->material.emission = McduWhite;
                    line.dataRight->text.clear();
                }
                if (k <= 4) {
                    const scene::Rgba legColour = line.dataLeft->material.emission;
                    McduLine& below = lines[static_cast<std::size_t>(k)];
                    if (element.LegCourse != plan::Unset)
                        put(*below.labelLeft, courseLabel(element.LegCourse), legColour);
                    if (element.LegDistance != plan::Unset)
                        put(*below.labelRight, distanceLabel(element.LegDistance), legColour);
                }
            } else if (e == n) {
                put(*line.dataLeft, EndOfPlan, McduWhite);
            } else {
                put(*line.dataLeft, "", McduWhite);
            }
        }
        s.flechehaut->visible = n - t >= 5;
        s.flechebas->visible = n - t >= 4 && t >= a;
    }

    if (secondary)
        for (McduLine& line : lines)
            for (scene::Text* text :
                 {line.labelLeft, line.labelRight, line.dataLeft, line.dataRight})
                text->material.emission = McduWhite;
}

} // namespace

void drawFplnPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawPlanPage(screen, fmgs.fpln, false);
}

void drawSecFplnPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawPlanPage(screen, fmgs.fpln, true);
}

} // namespace fpln
