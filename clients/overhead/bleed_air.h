#pragma once
// Engine and APU bleed air, the crossbleed valve and ground high-pressure
// air. The cycle's step updates temperatures, valves and pressures from the
// engines; a bleed that is shut off loses pressure on its own decay timer.

#include "clients/overhead/overhead_state.h"
#include "platform/timing/timer.h"

namespace overhead {

// Bleed pressure (psi) of an engine at `n1` percent N1. The curve steps down
// from 40 to 38 psi at 35 %.
double bleedPressure(double n1);

// APU air reaches the bleed duct: its bleed on, the APU available and at 95 %.
bool apuAirOn(const OverheadState& s);

// Bleed air temperature, crossbleed valve and ground air availability.
void updateBleedValves(OverheadState& s);

// The GND HP connection: toggles while ground air is available, else clears.
void clickGndHpConnect(OverheadState& s);

class BleedPressures
{
public:
    static constexpr int kDecayMs = 100;
    static constexpr double kDecayPsi = 0.5;

    BleedPressures(timing::Clock& clock, OverheadState& state);
    BleedPressures(const BleedPressures&) = delete;
    BleedPressures& operator=(const BleedPressures&) = delete;

    // The cycle's step: each engine's pressure follows its N1 while its air
    // is used, else its decay starts. Once started a decay is never stopped,
    // so it also takes pressure off between the ticks that set it.
    void update();

    timing::Timer& eng1Decay() { return eng1Decay_; }
    timing::Timer& eng2Decay() { return eng2Decay_; }

private:
    void engine2OwnAir();

    OverheadState& state_;
    timing::Timer eng1Decay_;
    timing::Timer eng2Decay_;
};

} // namespace overhead
