/*
 * Runs one guidance pass over the active plan, sequencing first so that the heading and altitude
 * steps work with the index it has just moved.
 */
#include "server/cycle/guidance.h"

#include "common/plan/kinds.h"
#include "server/cycle/flight_phases.h"
#include "server/cycle/lateral_guidance.h"
#include "server/cycle/vertical_guidance.h"

namespace cycle {

void RunGuidance(model::Fmgs& fmgs, simlink::Link& link, const scene::Text& approachText)
{
    const auto& elements = fmgs.fpln.ActiveFpln;
    const std::int32_t lastIndex = static_cast<std::int32_t>(elements.size()) - 1;
    if (!elements.empty() && fmgs.fpln.ActiveFplnCursor.toIndex != lastIndex &&
        !plan::isDiscontinuity(elements.front())) {
        // Updates the intercept point first, because sequencing measures the distance to it.
        interceptDirectToRadial(fmgs);
        sequenceActiveWaypoint(fmgs);
    }
    sequenceAltitudeTerminated(fmgs);
    passLastElement(fmgs);

    topOfDescentGate(fmgs);
    decelerationPointGate(fmgs, link);
    computeVerticalDeviation(fmgs);

    writeNavHeading(fmgs, link, approachText);

    // Moves from the hold fix to its leg first, so flyHold can steer the hold in the same pass.
    skipHoldFix(fmgs);
    flyHold(fmgs, link);

    switchDescentPath(fmgs);
    writeAutopilotAltitude(fmgs, link);
}

} // namespace cycle
