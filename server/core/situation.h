#pragma once
// Saving and loading the flight situation: the FCU and autopilot state, the
// annunciator texts, the MCDU page, the phase and the active plan with its
// INIT, PERF, cursor, airports, arrival and holds, in four files of the home
// folder, with the simulator's nine navigation-radio words.

#include "platform/simlink/link.h"
#include "server/core/situation_records.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/fmgs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace core {

inline constexpr const char* SituationFlagsFileName = "FMGS.sav1";
inline constexpr const char* SituationDataFileName = "FMGS.sav2";
inline constexpr const char* SituationFplnFileName = "FMGSfpln.sav";
// Files saved without it load with no holds.
inline constexpr const char* SituationHoldFileName = "FMGShold.sav";

// Five lines joined by carriage returns.
inline constexpr const char* SituationFilesMissingMessage =
    "Cannot find save files,check\r-'FMGS.sav1'\r-'FMGS.sav2'\r-'FMGSfpln.sav'\rare in PFD folder";

// Everything a situation holds, read whole before any of it is restored.
struct Situation
{
    SituationFlags flags;
    SituationData data;
    std::vector<plan::TFPLN> plan;
    std::vector<plan::THold> holds;
};

struct SituationResult
{
    enum class Outcome { Done, FilesMissing, Failed };
    Outcome outcome = Outcome::Done;
    // For the operator: the missing-files message or the input/output error.
    std::string message;
    bool ok() const { return outcome == Outcome::Done; }
};

// The state as a situation; `radios` are the simulator's bytes of the record.
Situation captureSituation(const model::Fmgs& fmgs,
                           const std::array<std::uint8_t, RadioBytesSize>& radios);
// Restores in the fixed order; the VOR/ADF selectors move through the FCU
// panel (a new position runs its handler), and the ND mode and range and the
// FCU windows are written to the panel bytes and words the next pass reads.
// The cursor is brought inside the
// plan, and hold flags or indexes naming no loaded hold are cleared.
void restoreSituation(const Situation& s, model::Fmgs& fmgs, cycle::FcuPanel& fcuPanel);

// The nine radio words in one exchange, zeros when any part of it failed.
std::array<std::uint8_t, RadioBytesSize> readSituationRadios(simlink::Link& link);
// Written in their order in one exchange; all-zero words (a save made while
// the simulator was away) are not written.
void writeSituationRadios(simlink::Link& link,
                          const std::array<std::uint8_t, RadioBytesSize>& radios);

// Writes the four files, each beside its final name first; they replace the
// old ones only when all are written, so a failed save leaves the previous
// files as they were.
SituationResult saveSituation(const std::filesystem::path& home, const model::Fmgs& fmgs,
                              simlink::Link& link);
// Reads the files whole, then restores and writes the radios; a missing file
// or one that is short or cut inside a record changes nothing.
SituationResult loadSituation(const std::filesystem::path& home, model::Fmgs& fmgs,
                              simlink::Link& link, cycle::FcuPanel& fcuPanel);
// The reading step of loadSituation alone.
SituationResult readSituation(const std::filesystem::path& home, Situation& out);

} // namespace core
