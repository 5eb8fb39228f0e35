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
    // The FCU heading knob pulled, as the DIR TO radial modes do.
    std::function<void()> pullHeadingKnob;

    static void call(const std::function<void()>& hook)
    {
        if (hook) hook();
    }
};

} // namespace model
