#pragma once
// State of the main cycle: flight phase, modes, FCU targets, display flags.
// Members come with the features that need them.

#include <cstdint>
#include <string>

namespace cycle {

struct State
{
    // "PREFLIGHT", "TAKEOFF", "CLIMB", "CRZ2", "CRZ", "DES", "APPR", "TOYMODE";
    // empty at start.
    std::string FlightPhase;
    // FCU push-buttons: autopilot 1 engaged, approach armed.
    bool Ap1Engaged = false;
    bool ApprArmed = false;
    // Descent path kinds; both cleared while on the ground.
    bool IdlePath = false;
    bool GeomPath = false;
    // ECAM flight phase number, 1 and up.
    std::int32_t EcamPhase = 1;
    // Below this IAS (kt) an armed autothrust goes to alpha floor.
    long double AlphaFloorSpeed = 0;
    // The speed-tape marker at DesignSpeedA is hidden; the input/output pass
    // clears it on every pass.
    bool DesignSpeedAMarkerOff = false;
};

} // namespace cycle
