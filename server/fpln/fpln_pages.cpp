#include "common/plan/kinds.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/page_handlers.h"
#include "server/fpln/pilot_waypoints.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/scratchpad.h"
#include "server/model/hold_list.h"
#include "server/navdb/ident_lookup.h"

#include <cstdint>
#include <optional>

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
        s.McduPage = "DUPLICATE";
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
    const auto erase = [&f](std::size_t first, std::size_t count) {
        f.erase(f.begin() + static_cast<std::ptrdiff_t>(first),
                f.begin() + static_cast<std::ptrdiff_t>(first + count));
    };
    const plan::TFPLN& x = f[e];
    if (plan::isHoldLeg(x) && e >= 1 && f[e - 1].HoldEntry && isHoldExitAfterLeg(f, e + 1)) {
        f[e - 1].HoldEntry = false;
        f[e - 1].HoldIndex = plan::Unset;
        f[e + 1].HoldExit = false;
        erase(e - 1, 2);
        model::ActualizeHold(f, plan.Holds);
    } else if (x.HoldEntry && e + 1 < f.size() && plan::isHoldLeg(f[e + 1]) &&
               isHoldExitAfterLeg(f, e + 2)) {
        f[e + 2].HoldExit = false;
        erase(e, 2);
        model::ActualizeHold(f, plan.Holds);
    } else if (isHoldExitAfterLeg(f, e)) {
        s.Scratchpad = NotAllowedText;
        return;
    } else {
        erase(e, 1);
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
        s.McduPage = "LATREV";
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
        s.McduPage = "VERTREV";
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
    const bool secondary = s.McduPage == "SECFPLN";
    PlanRef plan = secondary ? secondaryPlan(s) : activePlan(s);
    const std::int64_t top = plan.FplnCursor.firstLine;
    const std::int64_t e = top + lineNumber(key) - 1;

    if (key == McduKey::LSK6) {
        if (!plan.ToAirport.icao.empty()) s.McduPage = "LATREVARR";
        return;
    }
    if (!isLeftLineKey(key)) return rightKey(s, plan, key, e);
    if (key == McduKey::LSK1 && top == -1) {
        if (!plan.FromAirport.icao.empty()) s.McduPage = "LATREVDEP";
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

} // namespace fpln
