#pragma once
// The engine start: start air, the mode selector, the master switches and
// the MAN START push-buttons, and the cycle's start logic that gives fuel,
// ignition and the end of the start. The packs close for the start and
// reopen 30 s after it, once the selector is back at NORM.

#include "clients/overhead/overhead_state.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

namespace overhead {

// Engine mode selector positions (EngModeSel).
inline constexpr std::int32_t kEngModeCrank = 0, kEngModeNorm = 1, kEngModeIgnStart = 2;
// Fuel lever and starter values.
inline constexpr std::int16_t kFuelOn = 16384, kFuelOff = 0, kStarterOn = 1, kStarterOff = 0;

// Which engines can get start air, from ground air, the APU or the other
// engine's bleed; engine 2 only through the crossbleed.
void updateStartAir(OverheadState& s);

class EngineStart
{
public:
    static constexpr int kPackReopenMs = 30000;

    EngineStart(timing::Clock& clock, OverheadState& state, simlink::Link& link);
    EngineStart(const EngineStart&) = delete;
    EngineStart& operator=(const EngineStart&) = delete;

    // At start-up: both starters released and both fuel levers off.
    void releaseStartersAndFuel();

    // The cycle's step: the start when start air comes after the master,
    // ignition, automatic fuel and the end of the start (starter released).
    void update();

    // Mode selector: its three positions and the knob turned one step
    // (up from NORM prepares the start; down ends the start sequence).
    // Leaving IGN/START releases both starters.
    void selectCrank();
    void selectNorm();
    void selectIgnStart();
    void turnModeKnob(int steps);

    // Master switches, engine 1 or 2: the ON and OFF positions, and the
    // switch picture that toggles it.
    void setMaster(int engine, bool on);
    void toggleMaster(int engine);
    // MAN START push-buttons, engine 1 or 2.
    void clickManStart(int engine);
    // PACK push-buttons, pack 1 or 2.
    void clickPack(int pack);

    // The pack re-opening timer's event.
    void reopenPacks();

    timing::Timer& packTimer() { return pack30Timer_; }

private:
    struct Engine;
    Engine engine(int n);
    void prepareStart();
    // The selector leaves IGN/START: both starters released.
    void leaveIgnStart();
    void engageStarter(const Engine& e);
    // A master or MAN START off ends the start sequence, unless the selector
    // stays at IGN/START.
    void endStartSequence();
    void masterOn(const Engine& e);
    void masterOff(const Engine& e);

    OverheadState& state_;
    simlink::Link& link_;
    timing::Timer pack30Timer_;
};

} // namespace overhead
