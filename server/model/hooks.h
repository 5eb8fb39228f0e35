#pragma once
// Calls from a lower room to a higher one. Rooms may only call downward
// (navdb -> fpln -> ndmap -> cycle -> core); where a lower room must trigger a
// higher one, the higher room installs the function here at start. An empty
// slot does nothing, so a test only installs what it watches.

#include <functional>

namespace model {

struct Hooks
{
    // Copy the map worker's inputs and start it.
    std::function<void()> launchNdMapWorker;
    // The FCU knobs pulled (selected speed, heading, altitude), as the DIR TO
    // radial modes and the toy-mode start do.
    std::function<void()> pullSpeedKnob;
    std::function<void()> pullHeadingKnob;
    std::function<void()> pullAltitudeKnob;
    // Start a terrain worker unless one runs (the FCU ND mode and range).
    std::function<void()> startTerrainWorker;

    static void call(const std::function<void()>& hook)
    {
        if (hook) hook();
    }
};

} // namespace model
