#pragma once
// The four records of a saved flight situation, as they stand on disk and as
// the load holds them before anything is restored. Every record is written
// and read field by field at fixed offsets (little-endian, int32, 80-bit
// floats, one-byte Booleans, length-prefixed texts); pads are written as zero
// and never read. docs/situation-files.md gives the byte tables.

#include "common/plan/records.h"
#include "server/model/cycle_state.h"
#include "server/model/init_perf.h"
#include "server/model/navdb_records.h"
#include "server/model/procedures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

inline constexpr std::size_t SituationFlagsSize = 368;
inline constexpr std::size_t SituationDataSize = 58184;
inline constexpr std::size_t SituationFplnPointSize = 432;
inline constexpr std::size_t SituationHoldSize = 152;
inline constexpr std::size_t InitBBlockSize = 112;
inline constexpr std::size_t AirportBlockSize = 28816;
inline constexpr std::size_t RunwaySlotSize = 1368;
inline constexpr std::size_t DestinationBlockAt = 424;
inline constexpr std::size_t OriginBlockAt = 29240;
inline constexpr std::size_t RunwaySlots = 21;   // per airport; more are not saved
inline constexpr std::size_t RunwayTexts = 41;   // per runway; more are not saved
inline constexpr std::size_t RadioBytesAt = 284; // the nine radio words, 30 bytes
inline constexpr std::size_t RadioBytesSize = 30;

// "FMGS.sav1": FCU and autopilot flags, the annunciator texts, the MCDU page,
// the phase, the targets and the simulator's radio words.
struct SituationFlags
{
    bool IdlePath = false;
    bool GeomPath = false;
    bool Ap1Engaged = false;
    bool SpdSelected = false;
    bool AltSelected = false;
    bool HdgManaged = false;
    bool ApprArmed = false;
    bool LocArmed = false;
    bool AthrArmed = false;
    bool LsOn = false;
    bool ThrLeverFlxMct = false;
    bool ThrLeverCl = false;
    bool BaroStd = false;
    bool ThrLeverIdleDetent = false;
    bool FdOn = false;
    // Offset 15 holds HdgManaged a second time; it is not read back.
    bool HdgSelected = false;
    std::string FmaVerticalArmed;
    std::string FmaVerticalActive;
    std::string FmaLateralArmed;
    std::string FmaLateralActive;
    std::string McduPage;
    std::string FlightPhase;
    long double ApSpeedTarget = 0;
    long double ApHeadingTarget = 0;
    long double ApAltitudeTarget = 0;
    long double Throttle1Lever = 0;
    long double Throttle2Lever = 0;
    long double ManagedSpeed = 0;
    long double CstrAltLimit = 0;
    // The simulator's bytes of offsets 284 .. 313, as read (zero when the
    // read failed).
    std::array<std::uint8_t, RadioBytesSize> radios{};
    std::int32_t NdMode = 0;
    cycle::NavSelectorFlags NavSelector1{};
    cycle::NavSelectorFlags NavSelector2{};
    std::int32_t NdRange = 0;
    std::int32_t FcuAltTarget = 0;
    std::int32_t FcuAltWindow = 0;
    std::int32_t FcuVsTarget = 0;
    std::int32_t FcuVsWindow = 0;
    std::int32_t FcuSpeedWindow = 0;
    std::int32_t SpeedTarget = 0;
    bool HdgVsMode = false;
    bool AthrSpeedHold = false;
    bool AthrMachHold = false;
};

// "FMGS.sav2": the active plan's INIT, PERF, cursor, airports and arrival.
struct SituationData
{
    model::McduPerf ActivePerf;
    std::int32_t SpeedLimitKt = 0;
    std::int32_t SpeedLimitFl = 0;
    model::TMCDUinitA ActiveInitA;
    model::McduInitB ActiveInitB;
    std::int32_t cursorSpare = 0;
    std::int32_t cursorToIndex = 0;
    std::int32_t cursorFirstLine = 0;
    model::Tapt ActiveToAirport;
    model::Tapt ActiveFromAirport;
    // The arrival's runway is not stored.
    model::TselAPPR ActiveArrival;
};

using SituationFlagsBytes = std::array<std::uint8_t, SituationFlagsSize>;
using SituationPointBytes = std::array<std::uint8_t, SituationFplnPointSize>;
using SituationHoldBytes = std::array<std::uint8_t, SituationHoldSize>;

SituationFlagsBytes encodeSituationFlags(const SituationFlags& f);
SituationFlags decodeSituationFlags(std::span<const std::uint8_t, SituationFlagsSize> bytes);

// Airports keep their first 21 runways and each runway its first 41 texts.
std::vector<std::uint8_t> encodeSituationData(const SituationData& d);
SituationData decodeSituationData(std::span<const std::uint8_t, SituationDataSize> bytes);

// "FMGSfpln.sav", one per element: the point, the map worker's computed block
// and the hold fields. Fields the record does not hold come back cleared.
SituationPointBytes encodeSituationFplnPoint(const plan::TFPLN& e);
plan::TFPLN decodeSituationFplnPoint(std::span<const std::uint8_t, SituationFplnPointSize> bytes);

// "FMGShold.sav", one per hold of the active hold list.
SituationHoldBytes encodeSituationHold(const plan::THold& h);
plan::THold decodeSituationHold(std::span<const std::uint8_t, SituationHoldSize> bytes);

} // namespace core
