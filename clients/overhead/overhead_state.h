#pragma once
// Everything the overhead panel program knows of its panels and of the
// aircraft systems behind them, in one record. The models, the panels and the
// records sent to the server all work on it; members come with the features
// that need them. Reals are double; a member's default is its start value.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace overhead {

// Crossbleed selector positions (XbleedSel).
inline constexpr std::int32_t kXbleedShut = 0, kXbleedAuto = 1, kXbleedOpen = 2;

struct OverheadState
{
    // Simulator inputs, converted on every good read of the systems cycle.
    double ApuN = 0; // APU speed, percent
    double Ias = 0;  // indicated airspeed, kt
    bool Eng1Running = false, Eng2Running = false;
    bool Eng1AntiIceOn = false, Eng2AntiIceOn = false; // the panel sets them too
    bool Gen1On = false, Gen2On = false;               // the panel sets them too
    bool ApuGenOn = false;                             // the panel sets it too
    // Fuel mass per tank, kg.
    double CtrTankKg = 0, LeftMainKg = 0, RightMainKg = 0, LeftAuxKg = 0, RightAuxKg = 0;
    bool GearUp = false;
    bool OnGround = false;
    // The simulator's on-ground word as read; the electrical sources count
    // the aircraft on the ground only when it is exactly 1.
    std::int32_t OnGroundFlag = 0;
    double Eng1N1 = 0, Eng2N1 = 0, Eng1N2 = 0, Eng2N2 = 0; // percent
    double Tat = 0;                                        // whole degrees C
    double AircraftVs = 0;                                 // ft/min
    double AmbientPsi = 0;                                 // psi
    std::int32_t Altitude = 0;                             // ft

    // Air: bleed, packs, cargo, pressurisation.
    double BleedAirTemp = 0; // degrees C
    std::int32_t XbleedSel = 0;
    bool XbleedValveOpen = false;
    bool ApuBleedOn = false;
    bool Eng1BleedOn = false, Eng2BleedOn = false;
    bool WingAntiIceOn = false;
    bool GndHpAvailable = false, GndHpConnected = false;
    double Eng1BleedPsi = 0, Eng2BleedPsi = 0;
    bool Pack1On = false, Pack2On = false;
    std::int32_t Pack1FlowPct = 0, Pack2FlowPct = 0;
    double Pack1OutletTemp = 0, Pack2OutletTemp = 0; // degrees C
    double Pack1Demand = 0, Pack2Demand = 0;
    bool RamAirOn = false, HotAirOn = false;
    std::int32_t PackFlowSel = 0; // 0 LO, 1 NORM, 2 HI
    // Selected and actual zone temperatures, degrees C.
    std::int32_t CockpitTempSel = 24, FwdCabinTempSel = 24, AftCabinTempSel = 24;
    double CockpitTemp = 24.0, FwdCabinTemp = 24.0, AftCabinTemp = 24.0;
    bool CargoHotAirOn = false, FwdIsolOn = false, AftIsolOn = false;
    std::int32_t CargoFwdTempSel = 24, CargoAftTempSel = 24;
    double CargoFwdTemp = 24.0, CargoAftTemp = 24.0;
    double LdgElev = 0;     // ft, the landing elevation in use (the server sets it)
    double LdgElevKnob = 0; // ft
    bool LdgElevAuto = true;
    bool PressModeMan = false;
    bool PressSysAlternate = false;
    double CabinAlt = 0;        // ft
    double CabinVs = 0;         // ft/min
    double CabinAltLimit = 0;   // ft
    double DeltaP = 0;          // psi, cabin less outside
    bool OnGroundLong = false;  // on the ground for 55 s
    std::int32_t CabinVsSw = 1; // 0 UP, 1 neutral, 2 DN
    // Tick count (ms) of the last cabin pressure step.
    std::uint32_t LastTickMs = 0;

    // Electrics.
    bool ApuMasterOn = false, ApuStartOn = false;
    bool ApuAvailable = false; // APU speed above 95 %
    bool ExtPwrOn = false;
    bool ExtPwrAvailable = false;
    bool RatPowerOn = false;
    bool RatDeployed = false; // once true it stays true
    bool AcBus1Powered = false, AcBus2Powered = false;
    std::int32_t AcBus1Source = 0,
                 AcBus2Source = 0; // 0 none, 1 GEN 1, 2 GEN 2, 3 EXT PWR, 4 APU GEN
    bool AcEssPowered = false;
    std::int32_t AcEssSource = 0; // 0 none, 1 AC BUS 1, 2 AC BUS 2, 3 emergency generator
    bool EssBusFlag = false;
    std::int32_t ElecCaseCodeA = 0, ElecCaseCodeB = 0;
    bool AcSupplyFlagA = false, AcSupplyFlagB = false, AcSupplyFlagC = false;
    bool DcBus1Powered = false, DcBus2Powered = false;
    bool BusTieOn = false;
    bool GalleyOn = false, GalleyShed = false;
    bool AcEssFeedAltn = false;
    double Bat1Volts = 28.0, Bat2Volts = 28.0;
    std::int32_t Bat1State = 0, Bat2State = 0; // 0 full, 1 charging, 2 discharging
    bool Bat1On = false, Bat2On = false;
    // The battery voltage labels of the lower overhead ("28.0 V").
    std::string Bat1Label = "28.0 V", Bat2Label = "28.0 V";

    // Fuel.
    bool FuelXfeedSw = false, FuelXfeedOpen = false;
    bool XfeedInTransit = false; // the valve is in the first half of its travel
    bool FuelModeAuto = false;
    bool CtrPump1Sw = false, CtrPump2Sw = false;
    bool LtkPump1Sw = false, LtkPump2Sw = false;
    bool RtkPump1Sw = false, RtkPump2Sw = false;
    bool CtrPump1Run = false, CtrPump2Run = false;
    bool LtkPump1Run = false, LtkPump2Run = false;
    bool RtkPump1Run = false, RtkPump2Run = false;

    // Hydraulics and brakes.
    bool Eng1PumpSw = false, Eng2PumpSw = false, YellowElecPumpSw = false;
    bool BluePumpSw = true, PtuSw = true;
    bool BluePumpRun = false;
    // 0 off, 1 armed, 2 powering green from yellow, 3 powering yellow from green
    std::int32_t PtuState = 0;
    double GreenPsi = 0, YellowPsi = 0, BluePsi = 0;
    std::int32_t YellowAccuPsi = 0;
    bool AntiSkidOn = true;
    std::int32_t AutoBrakeMode = 0; // 0 off, 1 LO, 2 MED, 3 MAX
    bool DecelLight = false;
    bool GroundSpoilersOut = false; // the server sets it

    // Engine start.
    bool Eng1MasterOn = false, Eng2MasterOn = false;
    std::int32_t EngModeSel = 1; // 0 CRANK, 1 NORM, 2 IGN/START
    bool EngStartSeq = false;
    bool Eng1StartAirOk = false, Eng2StartAirOk = false;
    bool Pack1HeldForStart = false, Pack2HeldForStart = false;
    bool ManStart1On = false, ManStart2On = false;
    bool Eng1StartValveOpen = false, Eng2StartValveOpen = false;
    bool IgnitionOn = false;

    // Push-buttons that only reach the server.
    bool GpwsFlapModeOn = false, GpwsGsModeOn = false, GpwsSysOn = false;
    bool LdgFlap3On = false;

    // Switches of the lower overhead, each at its position number.
    std::int32_t StrobeSw = 0;     // 0 ON, 1 AUTO, 2 OFF
    std::int32_t BeaconSw = 0;     // 0 ON, 1 OFF
    std::int32_t WingLightSw = 0;  // 0 ON, 1 OFF
    std::int32_t NavLogoSw = 0;    // 0 ON, 1 OFF
    std::int32_t RwyTurnOffSw = 0; // 0 ON, 1 OFF
    std::int32_t LandLeftSw = 0;   // 0 ON, 1 OFF, 2 RETRACT
    std::int32_t LandRightSw = 0;  // 0 ON, 1 OFF, 2 RETRACT
    std::int32_t NoseSw = 0;       // 0 T.O, 1 TAXI, 2 OFF
    std::int32_t SeatBeltsSw = 0;  // 0 ON, 1 OFF
    std::int32_t NoSmokingSw = 0;  // 0 ON, 1 AUTO, 2 OFF
    bool DitchingOn = false;

    // Guards, true while closed over their push-buttons.
    bool ManStart1GuardClosed = true, ManStart2GuardClosed = true;
    bool DitchingGuardClosed = true, EmerGenGuardClosed = true, RamAirGuardClosed = true;
    bool RatGuardClosed = true, BluePumpGuardClosed = true;

    // The hardware lamp item the next lamp word carries, 1 to 49.
    std::int32_t LampItem = 1;
    // The hardware lamps' values by item, 1 to 48 (22 unused), as the
    // push-button pictures set them.
    std::array<std::int32_t, 49> LampTable{};
};

// Turns a selector or knob by `steps` detents, kept within lo..hi.
inline void turnSelector(std::int32_t& sel, int steps, std::int32_t lo, std::int32_t hi)
{
    sel = std::min(std::max(sel + steps, lo), hi);
}

// The state the program starts with; `tickMs` is the tick count at start.
inline OverheadState overheadStartState(std::uint32_t tickMs)
{
    OverheadState s;
    s.LastTickMs = tickMs;
    return s;
}

} // namespace overhead
