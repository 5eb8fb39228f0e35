/*
 * Simulates zone and cargo temperatures together with pack flows and outlet temperatures, one
 * fixed step per timer event. runPacks lets the zones drift warmer, updates the cargo
 * compartments, works out which packs have air, then sets the flows and moves the zones. With air
 * for both packs, hot air off and the selector not at HI, regulateSeparately does that last part.
 * OverheadState holds all values between events.
 */
#include "clients/overhead/packs.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>

namespace overhead {

namespace {

constexpr double kZoneWarmUp = 0.005, kZoneTempCap = 35;
constexpr double kCargoHeat = 0.015, kCargoCool = 0.035;

void moveTowards(double& temp, double target, double step)
{
    // The step is not cut to the remaining distance, so a value close to the target crosses it and
    // turns back on the next call.
    if (temp < target)
        temp += step;
    else if (temp > target)
        temp -= step;
}

void runCargo(double& temp, std::int32_t sel, bool isolOn, bool hotAirOn, double tat)
{
    // Without heating, a compartment colder than tat jumps to it at once: 10 degrees with tat 15
    // gives 15.
    if (isolOn && hotAirOn && sel > temp)
        temp += kCargoHeat;
    else
        temp = std::max(temp - kCargoCool, tat);
}

// Flow in percent for an outlet error of `error` degrees, at most `cap`.
std::int32_t flowFor(double error, std::int32_t cap)
{
    // The sign of the error does not matter: 5 or -5 gives 89, and a cap of 100 is reached from
    // about 11.1 degrees.
    return std::min(cap, text::roundHalfEven32(std::abs(error) * 1.8 + 80));
}

// Each pack serves its own zones: pack 1 the cockpit, pack 2 both cabins.
void regulateSeparately(OverheadState& s)
{
    s.Pack1OutletTemp = (s.CockpitTempSel - s.CockpitTemp) - 25;
    s.Pack2OutletTemp =
        ((s.FwdCabinTempSel - s.FwdCabinTemp) + (s.AftCabinTempSel - s.AftCabinTemp)) / 2 - 25;
    s.Pack1FlowPct = flowFor(s.Pack1OutletTemp + 25, 100);
    s.Pack2FlowPct = flowFor(s.Pack2OutletTemp + 25, 100);
    double s1, s2;
    if (s.PackFlowSel == kPackFlowLo) {
        s1 = std::min(0.15, s.Pack1FlowPct * 0.2 / 100);
        s2 = std::min(0.015, s.Pack2FlowPct * 0.02 / 100);
    } else {
        s1 = std::min(0.01, s.Pack1FlowPct * 0.02 / 100);
        s2 = std::min(0.025, s.Pack2FlowPct * 0.02 / 100);
    }
    moveTowards(s.CockpitTemp, s.CockpitTempSel, s1);
    // The cabins share pack 2: both move by one step towards the sum of
    // their selections.
    const double cabinSum = s.FwdCabinTemp + s.AftCabinTemp;
    const double cabinSelSum = s.FwdCabinTempSel + s.AftCabinTempSel;
    // Only the sums count, so cabins at 20 and 24 with both selections at 22 stay put.
    if (cabinSum != cabinSelSum) {
        const double step = cabinSum < cabinSelSum ? s2 : -s2;
        s.FwdCabinTemp += step;
        s.AftCabinTemp += step;
    }
    s.Pack1Demand = s.Pack1OutletTemp + 25;
    s.Pack2Demand = s.Pack2OutletTemp + 25;
}

} // namespace

void runPacks(OverheadState& s)
{
    const bool pack1Air =
        s.Pack1On && (s.Eng1Running || (s.ApuAvailable && s.ApuBleedOn) || s.GndHpConnected);
    const bool pack2Air =
        s.Pack2On && (s.Eng2Running || (s.ApuAvailable && s.ApuBleedOn && s.XbleedValveOpen) ||
                      (s.GndHpConnected && s.XbleedValveOpen));

    // Runs before the check for pack air, so the zones also warm up with both packs off.
    for (double* zone : {&s.CockpitTemp, &s.FwdCabinTemp, &s.AftCabinTemp})
        *zone = std::min(*zone + kZoneWarmUp, kZoneTempCap);
    runCargo(s.CargoAftTemp, s.CargoAftTempSel, s.AftIsolOn, s.CargoHotAirOn, s.Tat);
    runCargo(s.CargoFwdTemp, s.CargoFwdTempSel, s.FwdIsolOn, s.CargoHotAirOn, s.Tat);

    if (!pack1Air && !pack2Air) {
        s.Pack1FlowPct = s.Pack2FlowPct = 0;
        s.Pack1OutletTemp = s.Pack2OutletTemp = 0;
        s.Pack1Demand = s.Pack2Demand = 0;
        return;
    }

    // The weights add up to 3, which makes this a mean that favours the cabins.
    const double error =
        ((s.CockpitTempSel - s.CockpitTemp) * 0.5 + (s.FwdCabinTempSel - s.FwdCabinTemp) * 1.25 +
         (s.AftCabinTempSel - s.AftCabinTemp) * 1.25) /
        3;
    s.Pack1OutletTemp = s.Pack2OutletTemp = error - 25 + s.BleedAirTemp / 15;
    s.Pack1Demand = s.Pack2Demand = error;

    const bool bothAir = pack1Air && pack2Air;
    if (!bothAir || s.PackFlowSel == kPackFlowHi) {
        s.Pack1FlowPct = s.Pack2FlowPct = 120;
    } else if (s.HotAirOn) {
        s.Pack1FlowPct = s.Pack2FlowPct = flowFor(error, s.PackFlowSel == kPackFlowLo ? 100 : 110);
    }

    // This is the one case in which no flow was set above.
    if (bothAir && !s.HotAirOn && s.PackFlowSel != kPackFlowHi) {
        regulateSeparately(s);
    } else {
        // At 80 percent flow or more the step is 0.015, so with the 0.005 warm-up a zone that is
        // too hot cools by 0.01 per event.
        const double step = std::min(0.015, s.Pack1FlowPct * 0.02 / 100);
        moveTowards(s.CockpitTemp, s.CockpitTempSel, step);
        moveTowards(s.FwdCabinTemp, s.FwdCabinTempSel, step);
        moveTowards(s.AftCabinTemp, s.AftCabinTempSel, step);
    }

    // Must follow the step above, which reads Pack1FlowPct even when only pack 2 has air.
    if (!pack1Air) {
        s.Pack1FlowPct = 0;
        s.Pack1OutletTemp = 0;
    }
    if (!pack2Air) {
        s.Pack2FlowPct = 0;
        s.Pack2OutletTemp = 0;
    }
}

PackTimer::PackTimer(timing::Clock& clock, OverheadState& state)
    : timer_(
          clock, kPeriodMs, [&state] { runPacks(state); }, "packTimer")
{
    // The callback holds a reference to state, which must outlive the timer.
    timer_.start();
}

} // namespace overhead
