#pragma once
// The overhead panel's systems cycle: a 55 ms tick from start-up to the end
// of the program, whether or not the simulator or the server is there. Each
// tick reads the simulator in one batch, runs the system models in a fixed
// order, writes the simulator outputs and ends by sending the records of the
// whole state to the server; a tick while the server link is down loses its
// text, and the next one replaces it. While the simulator is away the reads
// fail and the models run on the last values read.
//
// Values computed late in a tick (the APU's availability) reach the earlier
// steps on the next tick; that lag is part of the behaviour.

#include "clients/overhead/bleed_air.h"
#include "clients/overhead/brakes.h"
#include "clients/overhead/cabin_pressure.h"
#include "clients/overhead/engine_start.h"
#include "clients/overhead/hydraulics.h"
#include "clients/overhead/overhead_state.h"
#include "clients/overhead/packs.h"
#include "clients/overhead/panel_pictures.h"
#include "clients/overhead/sim_inputs.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

#include <functional>
#include <string>
#include <string_view>

namespace overhead {

inline constexpr int kSystemsCycleMs = 55;
inline constexpr int kSimulatorConnectMs = 1000;

class SystemsCycle
{
public:
    // Hands the text to the link; whether it went does not matter.
    using Send = std::function<bool(std::string_view text)>;

    // The cycle timer and the simulator connect timer run from here on.
    SystemsCycle(timing::Clock& clock, OverheadState& state, simlink::Link& link, Send send = {});
    SystemsCycle(const SystemsCycle&) = delete;
    SystemsCycle& operator=(const SystemsCycle&) = delete;

    void setSend(Send send) { send_ = std::move(send); }
    // Operates the control of a hardware key code, 1 to 105.
    void setOnHardwareKey(std::function<void(int code)> f) { onHardwareKey_ = std::move(f); }
    // Runs at the end of every tick (the windows' texts follow the state).
    void setAfterTick(std::function<void()> f) { afterTick_ = std::move(f); }
    // One tick.
    void tick();

    // The connect timer's event: opens the simulator link; once it is open
    // the timer stops for good, even if the simulator goes away later.
    void connectSimulator();
    // The end of the program.
    void closeSimulator();

    timing::Timer& cycleTimer() { return cycleTimer_; }
    timing::Timer& connectTimer() { return connectTimer_; }
    const SimInputs& inputs() const { return inputs_; }
    // The frames of both overhead windows, refreshed by the picture steps.
    PanelPictures& pictures() { return pictures_; }

    // The system models with timers of their own; the panels' controls act
    // on them.
    BleedPressures& bleedPressures() { return bleed_; }
    PackTimer& packs() { return packs_; }
    CabinPressure& cabinPressure() { return cabin_; }
    Hydraulics& hydraulics() { return hydraulics_; }
    Autobrake& autobrake() { return autobrake_; }
    EngineStart& engineStart() { return engineStart_; }

private:
    // The steps of one tick, in their order. Every number text of the tick
    // names its decimal separator, so no step sets the process's.
    bool readSimulator();
    void dispatchHardwareKey();
    void convertSimulatorValues();
    // Once, at the first values read: the switches of what already runs.
    void takeRunningAircraft();
    void showUpperSwitchPictures();
    void runEngineStart();
    void runBrakes();
    void writeHardwareByte();
    void runPressurisation();
    void runBleedAir();
    void runElectricalNetwork();
    void runBatteriesAndGuardPictures();
    void writeLights();
    void runFuelAndApu();
    void showPushButtonPictures();
    void runBlueHydraulics();
    void sendFrame();
    void writeLampWord();

    void writeEngineFeed(std::int32_t eng1, std::int32_t eng2);
    void shutDownApu();

    OverheadState& state_;
    simlink::Link& link_;
    Send send_;
    std::function<void()> afterTick_;
    std::function<void(int)> onHardwareKey_;
    // The A/SKID bit of the last hardware byte written; -1 before the first.
    int antiSkidBitWritten_ = -1;
    SimInputs inputs_;
    bool readOk_ = false;       // this tick's reads went through
    bool cabinStarted_ = false; // the cabin has taken the simulator's first values
    bool networkRead_ = false;  // the network has run on the simulator's values
    bool runningTaken_ = false; // the switches of what runs were taken from the first values
    PanelPictures pictures_;
    std::string frame_;
    timing::Timer cycleTimer_;
    timing::Timer connectTimer_;
    BleedPressures bleed_;
    PackTimer packs_;
    CabinPressure cabin_;
    Hydraulics hydraulics_;
    Autobrake autobrake_;
    EngineStart engineStart_;
};

} // namespace overhead
