// The HOLD page: the hold LAT REV prepared at the revised element is changed
// by the crew (inbound course, turn, outbound leg as a time or a distance) and
// inserted into the plan being edited as a fix, hold leg and exit triple.

#include "common/plan/kinds.h"
#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/hold_airways_pages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/model/hold_list.h"
#include "server/model/mcdu_screen_objects.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpln {

namespace {

constexpr long double MaxLegTimeMin = 5;
constexpr long double MaxLegDistanceNm = 10;
// The distance form reads at most this many characters after the slash.
constexpr std::size_t DistanceChars = 5;

void inboundCourse(State& s)
{
    const std::optional<std::int32_t> v =
        text::IsInteger(s.Scratchpad) ? text::tryParseInt(s.Scratchpad) : std::nullopt;
    if (!v || *v < 0 || *v > 360) {
        s.Scratchpad = NotAllowedText;
        return;
    }
    s.EditedHold.InboundCourse = *v;
    s.Scratchpad.clear();
}

void turn(State& s)
{
    if (s.Scratchpad != "R" && s.Scratchpad != "L") {
        s.Scratchpad = NotAllowedText;
        return;
    }
    s.EditedHold.Turn = s.Scratchpad;
    s.Scratchpad.clear();
}

// A number above zero and at most `max`, else nothing.
std::optional<long double> legValue(std::string_view entry, long double max)
{
    if (!text::IsNumber(entry)) return std::nullopt;
    const long double v = text::StrToFloatAnySep(entry);
    if (!(v > 0 && v <= max)) return std::nullopt;
    return v;
}

// "/d" sets a distance and clears the scratchpad; a time keeps its text.
void legTimeOrDistance(State& s)
{
    plan::THold& h = s.EditedHold;
    const std::string_view entry = s.Scratchpad;
    if (!entry.empty() && entry.front() == '/') {
        const std::optional<long double> d =
            legValue(entry.substr(1, DistanceChars), MaxLegDistanceNm);
        if (!d) {
            s.Scratchpad = NotAllowedText;
            return;
        }
        h.HoldLegDistance = *d;
        h.LegTime = 0;
        h.LegIsTime = false;
        s.Scratchpad.clear();
        return;
    }
    const std::optional<long double> t = legValue(entry, MaxLegTimeMin);
    if (!t) {
        s.Scratchpad = NotAllowedText;
        return;
    }
    h.LegTime = *t;
    h.HoldLegDistance = 0;
    h.LegIsTime = true;
}

// The fix of the holding pattern element r belongs to (r itself, or the fix
// before its hold leg), or nothing for an element outside a pattern.
std::optional<std::size_t> patternFix(const std::vector<plan::TFPLN>& f, std::size_t r)
{
    const auto legAt = [&f](std::size_t i) { return i < f.size() && plan::isHoldLeg(f[i]); };
    if (f[r].HoldEntry && legAt(r + 1)) return r;
    if (r >= 1 && legAt(r) && f[r - 1].HoldEntry) return r - 1;
    return std::nullopt;
}

// A second pattern at one fix would share its flags and indexes with the
// first; the pattern's hold takes the new definition instead.
void replaceHold(PlanRef plan, std::size_t fixIndex, const plan::THold& edited)
{
    std::vector<plan::TFPLN>& f = plan.Fpln;
    std::vector<plan::THold>& holds = plan.Holds;
    plan::TFPLN& fix = f[fixIndex];
    const auto names = [&](std::int64_t h) {
        return h >= 0 && h < static_cast<std::int64_t>(holds.size()) &&
               holds[static_cast<std::size_t>(h)].FixIdent == fix.Ident;
    };
    std::int64_t h = fix.HoldIndex;
    if (!names(h)) {
        h = -1;
        for (std::size_t k = 0; k < holds.size() && h < 0; ++k)
            if (names(static_cast<std::int64_t>(k))) h = static_cast<std::int64_t>(k);
    }
    if (h < 0) {
        plan::THold& added = holds.emplace_back(edited);
        added.FixIdent = fix.Ident;
        added.PlanIndex = static_cast<std::int32_t>(fixIndex);
        h = static_cast<std::int64_t>(holds.size() - 1);
    } else {
        plan::THold& hold = holds[static_cast<std::size_t>(h)];
        hold.InboundCourse = edited.InboundCourse;
        hold.Turn = edited.Turn;
        hold.LegIsTime = edited.LegIsTime;
        hold.LegTime = edited.LegTime;
        hold.HoldLegDistance = edited.HoldLegDistance;
    }
    plan::TFPLN& leg = f[fixIndex + 1];
    leg.Ident = plan::holdLegIdent(edited.Turn);
    fix.HoldIndex = static_cast<std::int32_t>(h);
    leg.HoldIndex = static_cast<std::int32_t>(h);
}

// The plan's hold list gains the edited hold and the plan its pattern at the
// revised element. The main cycle renumbers the holds on its next pass.
void insertHold(McduContext& ctx)
{
    State& s = ctx.fmgs.fpln;
    PlanRef plan = editedPlan(s);
    if (!elementAt(plan.Fpln, s.RevisedIndex)) return;
    const auto r = static_cast<std::size_t>(s.RevisedIndex);

    if (const std::optional<std::size_t> fix = patternFix(plan.Fpln, r)) {
        replaceHold(plan, *fix, s.EditedHold);
    } else {
        const std::array<std::int32_t, 1> at{s.RevisedIndex};
        const std::array<plan::THold, 1> hold{s.EditedHold};
        if (!model::InsertHolds(plan.Fpln, plan.Holds, at, hold)) return;
    }
    if (!s.EditingSecondary) ctx.fmgs.cycle.HoldState = 0;
    backToPlanPage(s);
}

} // namespace

void holdLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    switch (key) {
    case McduKey::LSK1:
        inboundCourse(s);
        break;
    case McduKey::LSK2:
        turn(s);
        break;
    case McduKey::LSK3:
        legTimeOrDistance(s);
        break;
    case McduKey::LSK6:
        s.McduPage = page::LatRev;
        break;
    case McduKey::RSK6:
        insertHold(ctx);
        break;
    default:
        break;
    }
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

// Three digits at least; an unset course (-999) reads as it is.
std::string courseText(std::int32_t course)
{
    std::string digits = decimal(course);
    if (course >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits + "\xB0";
}

// "." whatever the display separator; a whole value gets ".0".
std::string legText(long double value)
{
    std::string t = text::formatFloat(value, '.');
    if (std::isfinite(value) && value == std::nearbyint(value)) t += ".0";
    return t;
}

} // namespace

void drawHoldPage(McduScreen& s, model::Fmgs& fmgs)
{
    const State& st = fmgs.fpln;
    const plan::THold& h = st.EditedHold;
    const plan::TFPLN* e = elementAt(editedPlan(st).Fpln, st.RevisedIndex);
    for (McduLine& line : s.lines)
        clearLine(line);

    put(*s.TitleLine, st.EditingSecondary ? "SEC     HOLD AT           " : "HOLD AT", McduWhite);
    put(*s.TitleLeft, "", McduTurq);
    s.TitleRight->visible = true;
    put(*s.TitleRight, "", McduGreen);
    put(*s.holdPt, e ? e->Ident : "", McduGreen);

    auto& lines = s.lines;
    put(*lines[0].labelLeft, "INB CRS", McduWhite);
    put(*lines[0].dataLeft, courseText(h.InboundCourse), McduTurq);
    put(*lines[1].labelLeft, "TURN", McduWhite);
    put(*lines[1].dataLeft, h.Turn, McduTurq);
    put(*lines[2].labelLeft, "TIME/DIST", McduWhite);
    put(*lines[2].dataLeft, legText(h.LegTime) + "/" + legText(h.HoldLegDistance), McduTurq);

    put(*lines[5].dataLeft, "<RETURN", McduWhite);
    const scene::Rgba amber = boxAmber(s);
    put(*lines[5].labelRight, "HOLD AT", amber);
    lines[5].dataRight->text = "INSERT*";
    lines[5].dataRight->material = lines[5].labelRight->material;
}

} // namespace fpln
