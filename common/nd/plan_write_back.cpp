/*
 * Merges the results of a map run from its working copies into the live plans and holds. Elements
 * are paired by index, and each pair must still match before anything is written, so a result
 * never lands on a different point or hold. The flags passed in, or held in the worker state, tell
 * which values the run really produced; the others keep their live values.
 */
#include "common/nd/plan_write_back.h"

namespace nd {

bool sameElement(const plan::TFPLpoint& live, const plan::TFPLpoint& copy)
{
    // Exact equality is enough, because an untouched element still holds the values that were
    // copied; the smallest move of the point counts as a change.
    return live.Ident == copy.Ident && live.Lat == copy.Lat && live.Lon == copy.Lon;
}

bool sameHold(const plan::THold& live, const plan::THold& copy)
{
    return live.FixIdent == copy.FixIdent && live.FixLat == copy.FixLat &&
           live.FixLon == copy.FixLon && live.InboundCourse == copy.InboundCourse &&
           live.Turn == copy.Turn && live.LegIsTime == copy.LegIsTime &&
           live.LegTime == copy.LegTime && live.HoldLegDistance == copy.HoldLegDistance;
}

void writeBackLegs(std::vector<plan::TFPLN>& live, const std::vector<plan::TFPLN>& copy,
                   const std::vector<bool>& computed, bool profile)
{
    if (live.empty() || live.size() != copy.size()) return;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (!sameElement(live[i], copy[i])) continue;
        // A leg's values describe the element and the next one.
        const bool legStands = i + 1 == live.size() || sameElement(live[i + 1], copy[i + 1]);
        // An index beyond the end of `computed` counts as not computed. If element 2 of four was
        // replaced, element 1 loses its leg values, since its leg ends there, but still gets its
        // PassAltitude; elements 0 and 3 are unaffected.
        if (i < computed.size() && computed[i] && legStands) {
            live[i].LegCourse = copy[i].LegCourse;
            live[i].LegDistance = copy[i].LegDistance;
        }
        if (profile) live[i].PassAltitude = copy[i].PassAltitude;
    }
}

void writeBackPlanPoints(std::vector<plan::TFPLN>& live, const std::vector<plan::TFPLN>& copy,
                         const MapWorkerState& state)
{
    if (live.empty() || live.size() != copy.size() || !sameElement(live[0], copy[0])) return;
    plan::ComputedBlock& to = live[0].computed;
    const plan::ComputedBlock& from = copy[0].computed;
    // Distance and position have separate flags, so one can be written without the other.
    if (state.MapLevelOffDistanceComputed) to.levelOff.distanceNm = from.levelOff.distanceNm;
    if (state.MapLevelOffPointComputed) {
        to.levelOff.lat = from.levelOff.lat;
        to.levelOff.lon = from.levelOff.lon;
    }
    if (!state.MapProfileComputed) return;
    to.topOfDescent = from.topOfDescent;
    to.fl100 = from.fl100;
}

void writeBackDecel(std::vector<plan::TFPLN>& live, const std::vector<plan::TFPLN>& copy,
                    const MapWorkerState& state)
{
    if (!state.MapProfileComputed || live.empty() || copy.empty()) return;
    if (!sameElement(live[0], copy[0])) return;
    live[0].computed.decel = copy[0].computed.decel;
}

void writeBackHolds(std::vector<plan::THold>& live, const std::vector<plan::THold>& copy,
                    bool computed)
{
    if (!computed || copy.empty() || live.size() != copy.size()) return;
    for (std::size_t i = 0; i < live.size(); ++i)
        if (sameHold(live[i], copy[i])) live[i].PatternPoints = copy[i].PatternPoints;
}

} // namespace nd
