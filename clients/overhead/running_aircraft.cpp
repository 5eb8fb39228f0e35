/*
 * Only turns switches on and never clears one, so an aircraft with nothing running passes through
 * unchanged. The running flags and ApuN must already hold converted simulator values.
 */
#include "clients/overhead/running_aircraft.h"

namespace overhead {

void takeRunningSwitches(OverheadState& s)
{
    if (s.Eng1Running) {
        s.Eng1MasterOn = s.Gen1On = s.Eng1BleedOn = true;
        s.LtkPump1Sw = s.LtkPump2Sw = s.CtrPump1Sw = true;
    }
    if (s.Eng2Running) {
        s.Eng2MasterOn = s.Gen2On = s.Eng2BleedOn = true;
        s.RtkPump1Sw = s.RtkPump2Sw = s.CtrPump2Sw = true;
    }
    if (s.Eng1Running || s.Eng2Running) s.BusTieOn = true;
    // The APU draws from engine 1's side.
    if (s.ApuN > 0) s.ApuMasterOn = s.LtkPump1Sw = s.LtkPump2Sw = true;
}

} // namespace overhead
