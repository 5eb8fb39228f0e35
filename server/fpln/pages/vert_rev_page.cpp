// The VERT REV page of one element of the edited plan (RevisedIndex): its
// keys set the speed constraint and set or clear the altitude constraint; its
// screen shows both.

#include "common/navdata/procedure_fields.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fpln {

namespace {

using navdata::MaxAltitudeConstraintFt;
using navdata::MaxSpeedConstraintKt;
using navdata::MinAltitudeConstraintFt;
using navdata::MinSpeedConstraintKt;

// The constraint within [low, high] from the scratchpad, or "NOT ALLOWED".
void setConstraint(State& s, std::int32_t& field, std::int32_t low, std::int32_t high)
{
    const std::optional<std::int32_t> v = text::tryParseInt(s.Scratchpad);
    if (!v || *v < low || *v > high) {
        s.Scratchpad = NotAllowedText;
        return;
    }
    field = *v;
    s.Scratchpad.clear();
}

} // namespace

void vertRevLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::LSK6) return backToPlanPage(s);
    plan::TFPLN* e = elementAt(editedPlan(s).Fpln, s.RevisedIndex);
    if (!e) return;
    if (key == McduKey::LSK3) {
        setConstraint(s, e->SpeedCstr, MinSpeedConstraintKt, MaxSpeedConstraintKt);
    } else if (key == McduKey::RSK3) {
        if (s.Scratchpad == ClrText) {
            e->AltCstr = 0;
            s.Scratchpad.clear();
        } else {
            setConstraint(s, e->AltCstr, MinAltitudeConstraintFt, MaxAltitudeConstraintFt);
        }
    }
}

namespace {

using model::McduPurple;
using model::McduTurq;
using model::McduWhite;

// A constraint in purple, or the empty field in turquoise.
void showConstraint(scene::Text& text, std::int32_t value)
{
    if (value != 0)
        put(text, decimal(value), McduPurple);
    else
        put(text, EmptyFieldText, McduTurq);
}

} // namespace

void drawVertRevPage(McduScreen& s, model::Fmgs& fmgs)
{
    const State& st = fmgs.fpln;
    const plan::TFPLN* e = elementAt(editedPlan(st).Fpln, st.RevisedIndex);
    for (McduLine& line : s.lines)
        clearLine(line);

    put(*s.TitleLine, st.EditingSecondary ? "SEC VERT REV AT   " : "VERT REV AT      ", McduWhite);
    put(*s.TitleLeft, "", McduTurq);
    s.TitleRight->visible = true;
    put(*s.TitleRight, e ? e->Ident : "", model::McduGreen);

    auto& lines = s.lines;
    put(*lines[1].labelLeft, "CLB SPD LIM", McduWhite);
    put(*lines[2].labelLeft, "SPD CSTR", McduWhite);
    put(*lines[2].labelRight, "ALT CSTR", McduWhite);
    showConstraint(*lines[2].dataLeft, e ? e->SpeedCstr : 0);
    showConstraint(*lines[2].dataRight, e ? e->AltCstr : 0);
    returnLine(s);
}

} // namespace fpln
