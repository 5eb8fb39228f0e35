#pragma once
// State of the DIR TO page. The guidance reads the point and the radial of the
// RADIAL IN or RADIAL OUT leg inserted last; the page's pending choice stays
// apart from them until INSERT*.

#include "common/plan/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace model {

struct TMCDUdirto
{
    std::string ChosenIdent; // empty = none chosen
    std::string EtaText;     // "HHMM" over the chosen waypoint
    bool FromPlan = false;   // chosen from the candidate list
    std::int32_t DistanceNm = 0;
    bool DirectToMode = false;
    bool AbeamMode = false;
    bool RadialInMode = false;
    bool RadialOutMode = false;
    std::int32_t Radial = 0;         // degrees magnetic, as typed
    std::int32_t InsertedRadial = 0; // degrees magnetic, of the leg inserted last
    std::int32_t ListTop = 0;
    std::int32_t SelectedIndex = 0;
    std::vector<plan::TFPLpoint> Candidates;
    plan::TFPLpoint ChosenPoint;   // the page's pending choice
    plan::TFPLpoint InsertedPoint; // of the leg inserted last, as flown
};

} // namespace model
