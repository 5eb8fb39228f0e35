// The AIRWAYS page: up to five airway rows from the revised element, each a
// VIA (the airway) and a TO (a fix on it, or the crossing with the next row's
// airway), expanded against the airway file and spliced behind the element by
// INSERT*. All rows but the last are closed; the last may still be open.

#include "common/plan/kinds.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/hold_airways_pages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/airways.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fpln {

namespace {

constexpr std::size_t MaxRows = 5;

std::vector<model::TAWY>& rowsOf(McduContext& ctx)
{
    return ctx.fmgs.navdb.AirwayRows;
}

// The ident of the revised element, or nothing when the index is stale.
const std::string* startFix(const State& s)
{
    const plan::TFPLN* e = elementAt(editedPlan(s).Fpln, s.RevisedIndex);
    return e ? &e->Ident : nullptr;
}

// Where row k (0-based) starts: the start fix, then each row's TO fix.
std::string_view fromFix(const std::vector<model::TAWY>& rows, std::size_t k,
                         std::string_view start)
{
    return k == 0 ? start : std::string_view(rows[k - 1].toFix);
}

// Row k's points up to `toFix`. They are expanded before anything is stored,
// so an unreadable airway line leaves the rows as they were.
std::vector<plan::TFPLN> expanded(McduContext& ctx, std::size_t k, std::string_view start,
                                  std::string_view toFix)
{
    const std::vector<model::TAWY>& rows = rowsOf(ctx);
    std::vector<plan::TFPLN> points;
    navdb::ExpandAirway(ctx.database.airways, rows[k].airway, fromFix(rows, k, start), toFix,
                        points);
    return points;
}

void firstVia(McduContext& ctx, std::string_view start)
{
    State& s = ctx.fmgs.fpln;
    const model::TAirwayFixCheck check =
        navdb::CheckAirwayFix(ctx.database.airways, start, s.Scratchpad);
    if (!check.airwayFound) {
        s.Scratchpad = NotInDatabaseText;
    } else if (!check.fixOnAirway) {
        s.Scratchpad = AwyWptMismatchText;
    } else {
        rowsOf(ctx).assign(1, model::TAWY{{}, s.Scratchpad, {}});
        s.Scratchpad.clear();
    }
}

// A VIA below an open row: the crossing of the two airways closes it.
void nextVia(McduContext& ctx, std::string_view start)
{
    State& s = ctx.fmgs.fpln;
    std::vector<model::TAWY>& rows = rowsOf(ctx);
    const std::size_t above = rows.size() - 1;
    const model::TAWYintersection cross =
        navdb::FindAirwayIntersection(ctx.database.airways, rows[above].airway, s.Scratchpad);
    if (!cross.found) {
        s.Scratchpad = NotInDatabaseText;
        return;
    }
    if (cross.fix.empty()) {
        s.Scratchpad = AwyWptMismatchText;
        return;
    }
    std::vector<plan::TFPLN> points = expanded(ctx, above, start, cross.fix);
    rows[above].toFix = cross.fix;
    rows[above].points = std::move(points);
    rows.push_back(model::TAWY{{}, s.Scratchpad, {}});
    s.Scratchpad.clear();
}

// The TO of the open last row, row k (0-based).
void to(McduContext& ctx, std::size_t k, std::string_view start)
{
    State& s = ctx.fmgs.fpln;
    std::vector<model::TAWY>& rows = rowsOf(ctx);
    if (s.Scratchpad == start || s.Scratchpad == fromFix(rows, k, start)) return;
    const model::TAirwayFixCheck check =
        navdb::CheckAirwayFix(ctx.database.airways, s.Scratchpad, rows[k].airway);
    if (!check.airwayFound) return;
    if (!check.fixOnAirway) {
        s.Scratchpad = AwyWptMismatchText;
        return;
    }
    std::vector<plan::TFPLN> points = expanded(ctx, k, start, s.Scratchpad);
    rows[k].toFix = s.Scratchpad;
    rows[k].points = std::move(points);
    s.Scratchpad.clear();
}

// The rows' points behind the revised element in page order, then a
// discontinuity unless one follows already. Each inserted element is new:
// nothing of the elements it pushes down (hold flags, hold index) carries over.
void insertRoute(McduContext& ctx)
{
    State& s = ctx.fmgs.fpln;
    const std::vector<model::TAWY>& rows = rowsOf(ctx);
    if (rows.empty() || rows.back().toFix.empty()) return;
    std::vector<plan::TFPLN>& f = editedPlan(s).Fpln;
    if (!elementAt(f, s.RevisedIndex)) return;
    const auto after = static_cast<std::size_t>(s.RevisedIndex) + 1;

    std::vector<plan::TFPLN> route;
    for (const model::TAWY& row : rows)
        for (const plan::TFPLN& p : row.points) {
            plan::TFPLN& e = route.emplace_back(newPoint(p.Ident, p.Lat, p.Lon));
            e.point() = p.point();
        }
    if (after >= f.size() || !plan::isDiscontinuity(f[after])) route.push_back(newDiscontinuity());
    f.insert(f.begin() + static_cast<std::ptrdiff_t>(after), route.begin(), route.end());
    backToPlanPage(s);
}

} // namespace

void airwaysLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    std::vector<model::TAWY>& rows = rowsOf(ctx);
    if (key == McduKey::LSK6) {
        if (rows.empty())
            backToPlanPage(s);
        else
            rows.clear();
        return;
    }
    if (key == McduKey::RSK6) return insertRoute(ctx);
    if (s.Scratchpad.empty()) return;

    const auto row = static_cast<std::size_t>(lineNumber(key)); // 1-based
    if (row > MaxRows) return;
    const std::string* start = startFix(s);
    const std::string_view startIdent = start ? std::string_view(*start) : std::string_view();
    const std::size_t n = rows.size();
    const bool lastOpen = n > 0 && rows.back().toFix.empty();
    if (isLeftLineKey(key)) {
        if (row == 1 && n == 0 && start) firstVia(ctx, startIdent);
        if (row >= 2 && n == row - 1 && lastOpen) nextVia(ctx, startIdent);
    } else if (n == row && lastOpen) {
        to(ctx, row - 1, startIdent);
    }
}

namespace {

using model::McduGreen;
using model::McduOrange;
using model::McduTurq;
using model::McduWhite;
using model::McduYellow;

} // namespace

void drawAirwaysPage(McduScreen& s, model::Fmgs& fmgs)
{
    const State& st = fmgs.fpln;
    const std::vector<model::TAWY>& rows = fmgs.navdb.AirwayRows;
    const plan::TFPLN* e = elementAt(editedPlan(st).Fpln, st.RevisedIndex);
    for (McduLine& line : s.lines)
        clearLine(line);

    s.awytxt->visible = true;
    s.awyfromtxt->text = e ? e->Ident : "";
    put(*s.TitleLine, "", McduOrange);
    put(*s.TitleLeft, "", McduYellow);
    s.TitleRight->visible = true;
    put(*s.TitleRight, "", McduGreen);

    McduLine& first = s.lines[0];
    put(*first.labelLeft, "VIA", McduWhite);
    first.dataLeft->material.emission = McduTurq;
    const auto label = [&](scene::Text& t, const char* value) {
        t.text = value;
        t.material = first.labelLeft->material;
    };
    const auto data = [&](scene::Text& t, std::string value) {
        t.text = std::move(value);
        t.material = first.dataLeft->material;
    };

    const std::size_t n = rows.size();
    for (std::size_t k = 1; k <= MaxRows; ++k) {
        McduLine& line = s.lines[k - 1];
        if (n > k - 1) {
            const model::TAWY& row = rows[k - 1];
            label(*line.labelLeft, "VIA");
            data(*line.dataLeft, row.airway);
            label(*line.labelRight, "TO");
            data(*line.dataRight, row.toFix.empty() && n == k ? EmptyFieldText : row.toFix);
        } else if (n == k - 1 && (k == 1 || rows[k - 2].toFix.empty())) {
            label(*line.labelLeft, "VIA");
            data(*line.dataLeft, EmptyFieldText);
        }
    }

    McduLine& last = s.lines[5];
    put(*last.dataLeft, n > 0 ? "<ERASE" : "<RETURN", McduWhite);
    last.dataRight->text = n > 0 && !rows.back().toFix.empty() ? "INSERT*" : "";
    last.dataRight->material = s.TitleLine->material;
}

} // namespace fpln
