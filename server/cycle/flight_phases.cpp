#include "server/cycle/flight_phases.h"

namespace cycle {

void toyModeGate(model::Fmgs&) {}
void preflightGate(model::Fmgs&) {}
void takeoffGate(model::Fmgs&) {}
bool climbGate(model::Fmgs&)
{
    return false;
}
void topOfClimbGate(model::Fmgs&) {}
bool cruiseGate(model::Fmgs&)
{
    return false;
}
void topOfDescentGate(model::Fmgs&) {}
void decelerationPointGate(model::Fmgs&) {}

} // namespace cycle
