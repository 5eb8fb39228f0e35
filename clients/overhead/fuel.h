#pragma once
// The fuel system behind the overhead panel: pumps, the crossfeed valve and
// the tank the simulator feeds each engine from.

#include "clients/overhead/overhead_state.h"
#include "platform/timing/timer.h"

#include <cstdint>

namespace overhead {

// The simulator's tank numbers an engine can be fed from.
inline constexpr std::int32_t kFeedNone = 0, kFeedLeftAux = 4, kFeedRightAux = 5, kFeedCentre = 6,
                              kFeedLeftMain = 19, kFeedRightMain = 20;

// Which pumps deliver: in AUTO the centre pumps run from 500 kg in the centre
// tanks, in MAN while they hold more than 100 kg; a wing pump stops while a
// centre pump feeds its side.
void runFuelPumps(OverheadState& s);

struct EngineFeed
{
    std::int32_t eng1 = kFeedNone;
    std::int32_t eng2 = kFeedNone;
    // Engine 1's side gets no fuel: the APU, fed from that side, shuts down.
    bool apuStarved = false;
};
// The tank each engine draws from, given the pumps and the crossfeed valve.
EngineFeed engineFeed(const OverheadState& s);

// The crossfeed valve: it follows its push-button after two periods of its
// timer, about a second, passing through a transit state.
class FuelXfeedValve
{
public:
    static constexpr int kPeriodMs = 500;

    FuelXfeedValve(timing::Clock& clock, OverheadState& state);
    FuelXfeedValve(const FuelXfeedValve&) = delete;
    FuelXfeedValve& operator=(const FuelXfeedValve&) = delete;

    // The push-button: toggles it and starts the valve's travel anew, except
    // while the valve, open and already moving, is being pushed back in.
    void click();
    // The timer's event.
    void step();

    timing::Timer& timer() { return timer_; }

private:
    OverheadState& state_;
    timing::Timer timer_;
};

} // namespace overhead
