/*
 * Binds one plan's members to the common names of a PlanRef, so the same code can edit either
 * plan. The references point into the State passed in and must not outlive it. EditingSecondary is
 * read once, when the reference is made, so a later switch does not redirect one already held.
 */
#include "server/model/fpln_state.h"

namespace fpln {

namespace {

template <typename Ref, typename S> Ref active(S& s)
{
    // Filled by position in BasicPlanRef's member order; swapping the two airports, which share a
    // type, would still compile.
    return {s.ActiveFpln,      s.ActiveHolds,  s.ActiveFplnCursor,  s.ActiveInitA,
            s.ActiveInitB,     s.ActivePerf,   s.ActiveFromAirport, s.ActiveToAirport,
            s.ActiveDeparture, s.ActiveArrival};
}

template <typename Ref, typename S> Ref secondary(S& s)
{
    return {s.SecondaryFpln,      s.SecondaryHolds,  s.SecondaryFplnCursor,  s.SecondaryInitA,
            s.SecondaryInitB,     s.SecondaryPerf,   s.SecondaryFromAirport, s.SecondaryToAirport,
            s.SecondaryDeparture, s.SecondaryArrival};
}

} // namespace

PlanRef activePlan(State& s)
{
    return active<PlanRef>(s);
}
PlanRef secondaryPlan(State& s)
{
    return secondary<PlanRef>(s);
}
PlanRef editedPlan(State& s)
{
    return s.EditingSecondary ? secondaryPlan(s) : activePlan(s);
}
ConstPlanRef activePlan(const State& s)
{
    return active<ConstPlanRef>(s);
}
ConstPlanRef secondaryPlan(const State& s)
{
    return secondary<ConstPlanRef>(s);
}
ConstPlanRef editedPlan(const State& s)
{
    return s.EditingSecondary ? secondaryPlan(s) : activePlan(s);
}

model::ListSelections editedSelections(State& s)
{
    return s.EditingSecondary ? model::secondarySelections(s.McduListIndexes)
                              : model::activeSelections(s.McduListIndexes);
}

} // namespace fpln
