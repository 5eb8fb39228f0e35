#pragma once
// State of the main cycle: flight phase, modes, FCU targets, display flags.
// Members come with the features that need them.

#include <string>

namespace cycle {

struct State
{
    // "PREFLIGHT", "TAKEOFF", "CLIMB", "CRZ2", "CRZ", "DES", "APPR", "TOYMODE";
    // empty at start.
    std::string FlightPhase;
    // ft: the highest radio altitude seen; a new origin/destination resets it.
    long double GpwsMaxRadioAltitude = 0;
};

} // namespace cycle
