#pragma once
// The ND client without its windows: the scene, the state, and the timers
// that open the simulator link, poll it and run the display cycle. Nothing
// runs until the link is open: the open timer retries every 500 ms, then
// hands over to the 50 ms poll and display cycle and stops.

#include "clients/nd/display_cycle.h"
#include "clients/nd/nd_client_scene.h"
#include "clients/nd/nd_client_state.h"
#include "clients/nd/sim_poll.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ndclient {

inline constexpr int kLinkOpenMs = 500;
inline constexpr int kPollMs = 50;
inline constexpr int kDisplayCycleMs = 50;

class NdClient
{
public:
    // `firstOfficerMode` is fixed for the run: the first officer's copy takes
    // its EFIS selections from the simulator. The link-open timer runs from
    // here on.
    NdClient(timing::Clock& clock, simlink::Link& link, bool firstOfficerMode);
    NdClient(const NdClient&) = delete;
    NdClient& operator=(const NdClient&) = delete;

    // The link-open timer's tick.
    void openSimulatorLink();
    // The poll timer's tick.
    void pollSimulator();
    // The display cycle timer's tick.
    void runDisplayCycle();

    NdClientScene scene;
    NdClientState state;

    // Launches the map worker with the new `MapRunCounter`; the display cycle
    // calls it every third tick while `MapThreadDone` holds. Does nothing
    // until the map worker is installed.
    std::function<void(std::int32_t runCounter)> StartMapThread;
    // Hands a record to the server; the program installs its link's send.
    std::function<bool(std::string_view record)> sendToServer;

    const bool FirstOfficerMode;

    timing::Timer& linkOpenTimer() { return linkOpenTimer_; }
    timing::Timer& pollTimer() { return pollTimer_; }
    timing::Timer& displayCycleTimer() { return displayCycleTimer_; }

private:
    simlink::Link& link_;
    SimPoll poll_;
    NdDisplayCycle displayCycle_;
    timing::Timer linkOpenTimer_;
    timing::Timer pollTimer_;
    timing::Timer displayCycleTimer_;
};

} // namespace ndclient
