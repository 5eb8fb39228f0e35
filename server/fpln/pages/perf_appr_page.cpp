// The PERF APPR page: QNH, temperature, wind, transition altitude, approach
// speed and minimum of the edited plan, the chosen approach, and the
// activation of the approach phase.

#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/perf_pages.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fpln {

namespace {

using model::McduPerf;

// QNH limits in hPa, both inclusive: 948 and 1084 are accepted, 947 and 1085 refused.
constexpr std::int32_t MinQnhHpa = 948;
constexpr std::int32_t MaxQnhHpa = 1084;
constexpr std::int32_t MinTransAltFt = 1000;
constexpr std::int32_t MaxTransAltFt = 30000;
constexpr long double MinVappPerStall = 1.3L;
constexpr std::int32_t MaxVappKt = 200;
constexpr std::string_view NoDecisionHeightText = "NO";

// "DIR", "DIR/SPEED" or "/SPEED", the speed read from up to three characters;
// other text is ignored and stays in the scratchpad.
void wind(State& s, McduPerf& perf)
{
    // A view into the scratchpad, as are the parts cut from it, so the scratchpad may be cleared
    // only after both parts are parsed.
    const std::string_view t = s.Scratchpad;
    const std::size_t slash = t.find('/');
    // Without a slash this is the whole text: "270" sets the direction alone. "/15" gives an empty
    // direction and sets the speed alone.
    const std::string_view dir = t.substr(0, slash);
    const bool hasDir = !dir.empty();
    const bool hasSpeed = slash != t.npos;
    const std::string_view speed = hasSpeed ? t.substr(slash + 1, 3) : std::string_view{};
    if (!hasDir && !hasSpeed) return;
    // Both parts are checked before either is stored, so "270/X" leaves the recorded direction as
    // it was.
    if ((hasDir && !text::IsInteger(dir)) || (hasSpeed && !text::IsInteger(speed))) return;
    // A part left out keeps its earlier value in the record.
    if (hasDir) perf.windDirDeg = text::parseInt(dir);
    if (hasSpeed) perf.windSpeedKt = text::parseInt(speed);
    s.Scratchpad.clear();
}

// The lower bound follows the stall speed of the moment.
void approachSpeed(McduContext& ctx, McduPerf& perf)
{
    State& s = ctx.fmgs.fpln;
    const std::optional<std::int32_t> v = scratchpadInteger(s);
    // The product is not rounded: with a stall speed of 105 the bound is 136.5, so 136 is refused
    // and 137 taken. The upper bound of 200 is itself allowed. A refused entry leaves the recorded
    // speed alone.
    if (!v || static_cast<long double>(*v) < MinVappPerStall * ctx.aircraft.StallSpeed ||
        *v > MaxVappKt) {
        s.Scratchpad = NotAllowedText;
        return;
    }
    perf.vappKt = *v;
    s.Scratchpad.clear();
}

// Takes the word "NO" or an integer. "NO" has to be tested first, since enterInteger would answer
// it with the not-allowed text.
void decisionHeight(State& s, McduPerf& perf)
{
    if (s.Scratchpad == NoDecisionHeightText) {
        // Differs from NotEntered: the crew has stated that there is no decision height, and the
        // page shows "NO" instead of the brackets.
        perf.dhFt = McduPerf::NoDecisionHeight;
        s.Scratchpad.clear();
    } else if (!enterInteger(s, perf.dhFt)) {
        // enterInteger has already put its message in the scratchpad; leaving here keeps the MDA
        // when the entry is refused.
        return;
    }
    // The record holds one minimum at a time: an accepted DH, "NO" included, removes the MDA, and
    // RSK2 does the reverse.
    perf.mdaFt = McduPerf::NotEntered;
}

} // namespace

// Every entry goes to the record editedPerf picks, active or secondary. LSK6 alone works on the
// flight phase and the shown page.
void perfApprLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    McduPerf& perf = editedPerf(s);
    switch (key) {
    case McduKey::LSK1:
        enterInteger(s, perf.qnhHpa, MinQnhHpa, MaxQnhHpa);
        break;
    case McduKey::LSK2:
        // No limits are passed, so the full 32-bit range is accepted, negative temperatures
        // included.
        enterInteger(s, perf.tempC);
        break;
    case McduKey::LSK3:
        wind(s, perf);
        break;
    case McduKey::LSK4:
        enterInteger(s, perf.apprTransAltFt, MinTransAltFt, MaxTransAltFt);
        break;
    case McduKey::LSK5:
        approachSpeed(ctx, perf);
        break;
    case McduKey::RSK2:
        // The DH is dropped only when the MDA was accepted; a refused entry changes neither.
        if (enterInteger(s, perf.mdaFt)) perf.dhFt = McduPerf::NotEntered;
        break;
    case McduKey::RSK3:
        decisionHeight(s, perf);
        break;
    case McduKey::LSK6:
        prevPerfPageOrApprPhase(ctx.fmgs);
        break;
    default:
        break;
    }
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

// A single byte, the degree sign in Latin-1, not the two-byte UTF-8 form.
constexpr const char* Degree = "\xB0";

// "[   ]" for a part not entered; a direction below 100 takes one leading 0.
std::string windText(const McduPerf& perf)
{
    // Direction 45 and speed 12 give "045", the degree sign, then "/12". Each part falls back to
    // the brackets on its own.
    std::string t;
    if (perf.windDirDeg == McduPerf::NotEntered)
        t = EmptyFieldText;
    else
        t = (perf.windDirDeg < 100 ? "0" : "") + std::to_string(perf.windDirDeg);
    t += Degree;
    t += "/";
    t += valueOr(perf.windSpeedKt, McduPerf::NotEntered, EmptyFieldText);
    return t;
}

// "NO" for no decision height.
std::string decisionHeightText(std::int32_t dh)
{
    // Has to come before valueOr, which knows one special value only and would print this one as a
    // number.
    if (dh == McduPerf::NoDecisionHeight) return std::string(NoDecisionHeightText);
    return valueOr(dh, McduPerf::NotEntered, EmptyFieldText);
}

// The activation prompt in flight on the active plan, PREV PHASE otherwise.
void phaseLine(const McduScreen& screen, McduLine& line, const model::Fmgs& fmgs)
{
    // The order of the tests matters: the secondary plan and the phases up to take-off get PREV
    // PHASE whatever the confirm flag holds.
    const std::string_view phase = fmgs.cycle.FlightPhase;
    if (fmgs.fpln.EditingSecondary || phase == cycle::phase::Preflight ||
        phase == cycle::phase::Takeoff) {
        put(*line.labelLeft, "PREV", McduWhite);
        put(*line.dataLeft, "<PHASE", McduWhite);
    } else if (phase == cycle::phase::Appr) {
        // Tested before the confirm flag, which is still set after the second press; otherwise
        // CONFIRM would stay on the page during the approach.
        line.labelLeft->text.clear();
        line.dataLeft->text.clear();
    } else if (!fmgs.fpln.ApprPhaseConfirm) {
        put(*line.labelLeft, "ACTIVATE", McduTurq);
        put(*line.dataLeft, "<APPR PHASE", McduTurq);
    } else {
        // The first LSK6 press has set the flag, and the next one makes the phase APPR.
        put(*line.labelLeft, "CONFIRM", boxAmber(screen));
        put(*line.dataLeft, "*APPR PHASE", boxAmber(screen));
    }
    line.labelRight->text.clear();
    line.dataRight->text.clear();
}

} // namespace

void drawPerfApprPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const State& s = fmgs.fpln;
    const McduPerf& perf = editedPerf(s);
    auto& lines = screen.lines;

    put(*screen.TitleLine, s.EditingSecondary ? "SEC     APPR        " : "APPR", McduWhite);
    put(*screen.TitleLeft, "DEST", McduWhite);
    put(*screen.TitleRight, "", McduGreen);

    static const char* const labels[5][2] = {
        {"QNH", "FINAL"}, {"TEMP", "MDA"}, {"MAG WIND", "DH"}, {"TRANS ALT", ""}, {"VAPP", ""}};
    // Five rows only; the labels of the sixth depend on the flight phase and come from phaseLine.
    for (std::size_t i = 0; i < 5; ++i) {
        put(*lines[i].labelLeft, labels[i][0], McduWhite);
        put(*lines[i].labelRight, labels[i][1], McduWhite);
    }

    // QNH, transition altitude and VAPP use 0 for not entered. Temperature and MDA need NotEntered
    // instead, because 0 can be a real entry there.
    put(*lines[0].dataLeft, valueOr(perf.qnhHpa, 0, EmptyFieldText), McduTurq);
    put(*lines[0].dataRight, editedPlan(s).Arrival.ApprName, McduGreen);
    put(*lines[1].dataLeft, valueOr(perf.tempC, McduPerf::NotEntered, EmptyFieldText), McduTurq);
    put(*lines[1].dataRight, valueOr(perf.mdaFt, McduPerf::NotEntered, EmptyFieldText), McduTurq);
    put(*lines[2].dataLeft, windText(perf), McduTurq);
    put(*lines[2].dataRight, decisionHeightText(perf.dhFt), McduTurq);
    put(*lines[3].dataLeft, valueOr(perf.apprTransAltFt, 0, EmptyFieldText), McduTurq);
    put(*lines[3].dataRight, "", McduTurq);
    put(*lines[4].dataLeft, valueOr(perf.vappKt, 0, EmptyFieldText), McduTurq);
    lines[4].dataRight->text.clear();

    phaseLine(screen, lines[5], fmgs);
}

} // namespace fpln
