/*
 * Small upkeep steps on the shared context: they clear the NAV inhibit, scale the raw position,
 * pace the map worker and reindex the holds.
 */
#include "server/cycle/navigation_upkeep.h"

#include "server/model/hold_list.h"

#include <cstddef>
#include <cstdint>

namespace cycle {

namespace {
constexpr std::int32_t PassesBetweenMapRuns = 3;
constexpr std::int32_t MapRunCycle = 16; // the worker's slow work runs on run 15
} // namespace

void resetNavEngageInhibit(model::Fmgs& fmgs)
{
    const auto& plan = fmgs.fpln.ActiveFpln;
    const std::int32_t to = fmgs.fpln.ActiveFplnCursor.toIndex;
    // Only element to - 1 is read, so to may equal the size: with 5 elements, 5 reads index 4.
    if (plan.size() <= 2 || to <= 1 || static_cast<std::size_t>(to) > plan.size()) return;
    const std::string& previous = plan[static_cast<std::size_t>(to) - 1].Ident;
    if (previous != "OUT-BND" && previous != "IN-BND") fmgs.fpln.NavEngageInhibit = false;
}

void convertAircraftPosition(model::Fmgs& fmgs)
{
    // The raw scales differ: 2^32 gives latitude 1, while 2^47 gives longitude 180.
    fmgs.cycle.AircraftLat = fmgs.core.RawLatitude / 65536 / 65536;
    fmgs.cycle.AircraftLon = fmgs.core.RawLongitude * 360 / 65536 / 65536 / 65536;
}

void launchMapWorkerWhenDue(model::Fmgs& fmgs)
{
    ndmap::State& m = fmgs.ndmap;
    ++m.MapPassCounter;
    // Counting goes on while a worker is busy, so an overdue start happens on the first pass that
    // finds it done.
    if (m.MapPassCounter < PassesBetweenMapRuns || !m.MapThreadDone.load()) return;
    if (++m.MapRunCounter >= MapRunCycle) m.MapRunCounter = 0;
    model::Hooks::call(fmgs.hooks.launchNdMapWorker);
    m.MapPassCounter = 0;
}

void triggerHoldReindex(model::Fmgs& fmgs)
{
    if (!fmgs.fpln.ActiveHolds.empty()) model::ActualizeHold(fmgs.fpln);
}

} // namespace cycle
