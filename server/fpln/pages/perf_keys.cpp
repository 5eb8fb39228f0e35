// What the PERF pages share: the edited record, the integer entries and the
// line 6 keys that page through the phases and activate the approach phase.

#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/perf_pages.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_page_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace fpln {

namespace {

// Each page and the one after it, in phase order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> PerfPageOrder{{
    {page::PerfTo, page::PerfClb},
    {page::PerfClb, page::PerfCrz},
    {page::PerfCrz, page::PerfDes},
    {page::PerfDes, page::PerfAppr},
}};

bool beforeTakeoffDone(std::string_view phase)
{
    return phase == cycle::phase::Preflight || phase == cycle::phase::Takeoff;
}

} // namespace

model::McduPerf& editedPerf(State& s)
{
    return s.EditingSecondary ? s.SecondaryPerf : s.ActivePerf;
}

const model::McduPerf& editedPerf(const State& s)
{
    return s.EditingSecondary ? s.SecondaryPerf : s.ActivePerf;
}

void nextPerfPage(State& s)
{
    for (const auto& [shown, next] : PerfPageOrder)
        if (s.McduPage == shown) {
            s.McduPage = next;
            return;
        }
}

void prevPerfPageOrApprPhase(model::Fmgs& fmgs)
{
    State& s = fmgs.fpln;
    if (beforeTakeoffDone(fmgs.cycle.FlightPhase)) {
        for (const auto& [previous, shown] : PerfPageOrder)
            if (s.McduPage == shown) {
                s.McduPage = previous;
                return;
            }
        return;
    }
    if (s.EditingSecondary) return;
    // The flag stays set once the phase is APPR; only the PERF key clears it.
    if (!s.ApprPhaseConfirm)
        s.ApprPhaseConfirm = true;
    else
        fmgs.cycle.FlightPhase = cycle::phase::Appr;
}

std::optional<std::int32_t> scratchpadInteger(const State& s)
{
    if (!text::IsInteger(s.Scratchpad)) return std::nullopt;
    return text::parseInt(s.Scratchpad);
}

bool enterInteger(State& s, std::int32_t& field, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int32_t> v = scratchpadInteger(s);
    if (!v || *v < low || *v > high) {
        s.Scratchpad = NotAllowedText;
        return false;
    }
    field = *v;
    s.Scratchpad.clear();
    return true;
}

std::string valueOr(std::int32_t value, std::int32_t none, std::string_view brackets)
{
    return value == none ? std::string(brackets) : std::to_string(value);
}

} // namespace fpln
