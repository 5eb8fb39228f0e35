#include "clients/overhead/bleed_air.h"

#include <algorithm>

namespace overhead {

namespace {

void decay(double& psi)
{
    psi = std::max(psi - BleedPressures::kDecayPsi, 0.0);
}

} // namespace

double bleedPressure(double n1)
{
    if (n1 < 20) return n1 * 32 / 20;
    if (n1 < 35) return 32 + (n1 - 20) / 15 * 8;
    return 38 + (n1 - 35) / 65 * 10;
}

bool apuAirOn(const OverheadState& s)
{
    return s.ApuBleedOn && s.ApuAvailable && s.ApuN >= 95;
}

void updateBleedValves(OverheadState& s)
{
    if (s.Eng1Running || s.Eng2Running)
        s.BleedAirTemp = std::max(s.Eng1N1, s.Eng2N1) * 0.5 + 190;
    else
        s.BleedAirTemp = s.Tat;

    switch (s.XbleedSel) {
    case kXbleedShut:
        s.XbleedValveOpen = false;
        break;
    case kXbleedOpen:
        s.XbleedValveOpen = true;
        break;
    default:
        s.XbleedValveOpen = s.ApuBleedOn;
        break;
    }

    // Ground air is not needed while both engines feed their bleeds.
    if (s.Eng1BleedOn && s.Eng2BleedOn && s.Eng1Running && s.Eng2Running)
        s.GndHpAvailable = false;
    else
        s.GndHpAvailable = s.OnGroundFlag == 1 && s.Ias < 5;
    if (!s.GndHpAvailable) s.GndHpConnected = false;
}

void clickGndHpConnect(OverheadState& s)
{
    s.GndHpConnected = s.GndHpAvailable && !s.GndHpConnected;
}

BleedPressures::BleedPressures(timing::Clock& clock, OverheadState& state)
    : state_(state), eng1Decay_(
                         clock, kDecayMs, [this] { decay(state_.Eng1BleedPsi); }, "eng1BleedTimer"),
      eng2Decay_(
          clock, kDecayMs, [this] { decay(state_.Eng2BleedPsi); }, "eng2BleedTimer")
{
}

void BleedPressures::engine2OwnAir()
{
    if (state_.Eng2BleedOn)
        state_.Eng2BleedPsi = bleedPressure(state_.Eng2N1);
    else
        eng2Decay_.start();
}

void BleedPressures::update()
{
    OverheadState& s = state_;
    if (!apuAirOn(s) && !s.GndHpConnected) {
        if (s.Eng1BleedOn)
            s.Eng1BleedPsi = bleedPressure(s.Eng1N1);
        else
            eng1Decay_.start();
        engine2OwnAir();
        return;
    }
    // APU or ground air feeds the duct: engine 1 is cut off, and engine 2
    // too when the crossbleed joins the two sides.
    eng1Decay_.start();
    if (!s.XbleedValveOpen) engine2OwnAir();
}

} // namespace overhead
