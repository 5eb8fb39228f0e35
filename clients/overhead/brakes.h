#pragma once
// The autobrake, the loss of brake pressure and the anti-skid switch. Once
// the server reports the ground spoilers out, the armed autobrake waits its
// mode's delay and then works the simulator's wheel brakes every 55 ms
// towards the mode's deceleration.

#include "clients/overhead/overhead_state.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

namespace overhead {

// Autobrake modes (AutoBrakeMode).
inline constexpr std::int32_t kAutoBrakeOff = 0, kAutoBrakeLo = 1, kAutoBrakeMed = 2,
                              kAutoBrakeMax = 3;
// Bit of the A/SKID switch in the hardware byte.
inline constexpr std::uint8_t kAntiSkidBit = 1 << 5;

class Autobrake
{
public:
    static constexpr int kBrakingMs = 55;
    static constexpr int kLoDelayMs = 4000, kMedDelayMs = 2000;

    Autobrake(timing::Clock& clock, OverheadState& state, simlink::Link& link);
    Autobrake(const Autobrake&) = delete;
    Autobrake& operator=(const Autobrake&) = delete;

    // The cycle's step: brakes released without pressure, the autobrake
    // cancelled without green pressure or anti-skid, armed by the spoilers.
    void update();
    // The braking timer's event.
    void brake();

    // An autobrake push-button: the active mode's button switches it off.
    void pressButton(std::int32_t mode);
    // The A/SKID lever's positions and the lever itself; the hardware byte
    // follows at once.
    void setAntiSkid(bool on);
    void toggleAntiSkid() { setAntiSkid(!state_.AntiSkidOn); }

    timing::Timer& timer() { return timer_; }

private:
    void writeBrakes(std::uint8_t value);

    OverheadState& state_;
    simlink::Link& link_;
    timing::Timer timer_;
};

} // namespace overhead
