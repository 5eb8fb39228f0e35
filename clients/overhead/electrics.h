#pragma once
// The electrical network behind the overhead panel: which AC and DC buses are
// powered and from which source, the ram air turbine's emergency supply and
// the batteries. Plain functions on the state, called by the systems cycle in
// its order; the results reach the displays through "#OVHDelec@".

#include "clients/overhead/overhead_state.h"

#include <string>

namespace overhead {

// AC bus sources (AcBus1Source, AcBus2Source).
inline constexpr std::int32_t kSourceNone = 0, kSourceGen1 = 1, kSourceGen2 = 2, kSourceExtPwr = 3,
                              kSourceApuGen = 4;
// AC ESS sources (AcEssSource).
inline constexpr std::int32_t kEssFromAcBus1 = 1, kEssFromAcBus2 = 2, kEssFromEmerGen = 3;
// Battery states (Bat1State, Bat2State).
inline constexpr std::int32_t kBatFull = 0, kBatCharging = 1, kBatDischarging = 2;

// External power is available on the ground below 5 kt, unless both
// generators are on line.
void updateExtPwrAvailable(OverheadState& s);
// The APU is available above 95 %.
void updateApuAvailable(OverheadState& s);
// The RAT deploys when neither AC bus is powered above 100 kt. Runs before
// the network, so it sees the buses of the previous tick.
void deployRat(OverheadState& s);
// Buses, sources, configuration codes, supply flags, battery states and the
// galley shed, from the switches and the sources on line.
void runElectricalNetwork(OverheadState& s);
// One tick of battery charge or discharge, and the voltage labels.
void updateBatteries(OverheadState& s);

// A battery label: the voltage cut to one decimal, "27.9 V".
std::string batteryLabel(double volts);

} // namespace overhead
