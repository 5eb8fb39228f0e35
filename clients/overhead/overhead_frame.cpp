/*
 * Serializes one snapshot of the overhead state into the text sent on each tick.
 * BuildOverheadFrame empties the buffer, then calls five builders that each append one complete
 * record. Some values, such as AcEssPowered, go out in several records; they agree within a frame
 * because the builders read the same unchanged state.
 */
#include "clients/overhead/overhead_frame.h"

#include "common/wire/overhead_records.h"
#include "common/wire/record_writer.h"

namespace overhead {

namespace {

using wire::Record;

// In auto the valve shows open only with APU bleed on and the APU available, so the bleed switch
// alone is not enough. A selector value other than open or auto shows it closed.
bool crossbleedShownOpen(const OverheadState& s)
{
    switch (s.XbleedSel) {
    case kXbleedOpen:
        return true;
    case kXbleedAuto:
        return s.ApuBleedOn && s.ApuAvailable;
    default:
        return false;
    }
}

// 2 and 3 are the two transfer directions; off (0) and armed (1) both give false.
bool ptuRunning(const OverheadState& s)
{
    return s.PtuState == 2 || s.PtuState == 3;
}

} // namespace

void buildOvhdSd1(const OverheadState& s, std::string& out)
{
    // A field is known only by its position, so inserting or moving one shifts the meaning of
    // those after it for the reader. Battery volts are scaled by 100 because reals are sent as
    // whole numbers: 27.35 V goes out as 2735.
    Record(out, wire::kOvhdSd1)
        .b(crossbleedShownOpen(s)) // 1
        .b(s.ApuBleedOn)
        .b(s.ApuMasterOn)
        .b(s.FuelXfeedSw)
        .b(s.FuelXfeedOpen) // 5
        .b(s.CtrPump1Run)
        .b(s.CtrPump2Run)
        .b(s.LtkPump1Run)
        .b(s.LtkPump2Run)
        .b(s.RtkPump1Run) // 10
        .b(s.RtkPump2Run)
        .b(s.ExtPwrOn)
        .b(s.RatPowerOn)
        .b(s.AcBus1Powered)
        .i(s.AcBus1Source) // 15
        .b(s.AcBus2Powered)
        .i(s.AcBus2Source)
        .b(s.AcEssPowered)
        .i(s.AcEssSource)
        .b(s.EssBusFlag) // 20
        .i(s.ElecCaseCodeA)
        .b(s.AcSupplyFlagA)
        .b(s.AcSupplyFlagB)
        .b(s.AcSupplyFlagC)
        .b(s.DcBus1Powered) // 25
        .b(s.DcBus2Powered)
        .i(s.ElecCaseCodeB)
        .b(s.BusTieOn)
        .b(s.GalleyShed)
        .b(s.AcEssFeedAltn) // 30
        .r(s.Bat1Volts * 100)
        .r(s.Bat2Volts * 100)
        .i(s.Bat1State)
        .i(s.Bat2State)
        .b(s.Bat1On) // 35
        .b(s.Bat2On)
        .b(s.Eng1PumpSw)
        .b(s.Eng2PumpSw)
        .b(s.BluePumpRun)
        .b(s.YellowElecPumpSw) // 40
        .i(s.PtuState)
        .r(s.BluePsi)
        .b(s.RatDeployed)
        .r(s.GreenPsi)
        .r(s.YellowPsi) // 45
        .b(s.Eng1BleedOn)
        .b(s.Eng2BleedOn) // 47
        .fin();
}

void buildOvhdSd2(const OverheadState& s, std::string& out)
{
    // The pack demands are scaled by 100 to keep two decimals. The temperatures are not, so they
    // lose their fraction: 21.5 and 22.5 both go out as 22.
    Record(out, wire::kOvhdSd2)
        .b(s.WingAntiIceOn) // 1
        .b(s.GndHpConnected)
        .r(s.Eng1BleedPsi)
        .r(s.Eng2BleedPsi)
        .b(s.Pack1On) // 5
        .b(s.Pack2On)
        .i(s.Pack1FlowPct)
        .i(s.Pack2FlowPct)
        .r(s.Pack1OutletTemp)
        .r(s.Pack2OutletTemp) // 10
        .r(s.CockpitTemp)
        .r(s.FwdCabinTemp)
        .r(s.AftCabinTemp)
        .r(s.Pack1Demand * 100)
        .r(s.Pack2Demand * 100) // 15
        .b(s.RamAirOn)
        .i(s.CockpitTempSel)
        .i(s.FwdCabinTempSel)
        .i(s.AftCabinTempSel)
        .b(s.HotAirOn) // 20
        .b(s.FwdIsolOn)
        .b(s.AftIsolOn)
        .b(s.CargoHotAirOn)
        .r(s.CargoFwdTemp)
        .i(s.CargoFwdTempSel) // 25
        .r(s.CargoAftTemp)
        .i(s.CargoAftTempSel)
        .r(s.LdgElev)
        .b(s.PressModeMan)
        .b(s.LdgElevAuto) // 30
        .b(s.PressSysAlternate)
        .r(s.CabinAlt)
        .r(s.CabinVs)
        .i(s.YellowAccuPsi)
        .b(s.AntiSkidOn) // 35
        .i(s.AutoBrakeMode)
        .b(s.Eng1StartValveOpen)
        .b(s.Eng2StartValveOpen)
        .b(s.IgnitionOn) // 39
        .fin();
}

void buildOvhdEwd(const OverheadState& s, std::string& out)
{
    // The braced values are matched by position, so their order must follow the fields of the
    // shared record type. The PTU is reduced to running or not here, while sd1 carries its full
    // state code.
    wire::appendOverheadEwd(
        out, {s.LdgFlap3On, s.RatDeployed, ptuRunning(s), s.AutoBrakeMode, s.AcEssPowered});
}

void buildOvhdKeys(const OverheadState& s, std::string& out)
{
    Record(out, wire::kOvhdKeys)
        .b(s.GpwsFlapModeOn)
        .b(s.GpwsGsModeOn)
        .b(s.GpwsSysOn)
        .b(s.ApuMasterOn)
        .b(s.EngStartSeq)
        .fin();
}

void buildOvhdElec(const OverheadState& s, std::string& out)
{
    wire::appendOverheadElec(out, {s.AcEssPowered, s.AcEssSource, s.AcBus2Powered});
}

void BuildOverheadFrame(const OverheadState& s, std::string& out)
{
    // The builders only append, so without this the previous tick's records would be sent again
    // ahead of the new ones.
    out.clear();
    buildOvhdSd1(s, out);
    buildOvhdSd2(s, out);
    buildOvhdEwd(s, out);
    buildOvhdKeys(s, out);
    buildOvhdElec(s, out);
}

// Goes through the other overload, so both give the same text; this one makes a new string on each
// call.
std::string BuildOverheadFrame(const OverheadState& s)
{
    std::string out;
    BuildOverheadFrame(s, out);
    return out;
}

} // namespace overhead
