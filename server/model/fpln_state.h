#pragma once
// State of the flight-plan editing: the active and secondary plans with their
// hold lists, cursors, INIT/PERF data, airports and inserted procedures, the
// pilot waypoints and the hold being prepared. Every key edits the plan chosen
// by EditingSecondary; editedPlan() gives that plan's members.

#include "common/plan/records.h"
#include "server/model/dirto_state.h"
#include "server/model/init_perf.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_state.h"
#include "server/model/navdb_records.h"
#include "server/model/procedures.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace fpln {

struct FplnCursor
{
    std::int32_t spare = 0;     // carried by copies and saves
    std::int32_t toIndex = 0;   // the element flown to (the TO waypoint)
    std::int32_t firstLine = 0; // first element shown on the F-PLN page; -1 = the origin
};

// The speed limit of the managed speed and the flight level below which it applies.
struct SpeedLimitSetting
{
    std::int32_t SpeedKt = 250;
    std::int32_t FlightLevel = 100;
};

struct State
{
    std::vector<plan::TFPLN> ActiveFpln;
    std::vector<plan::TFPLN> SecondaryFpln;
    // In plan order after ActualizeHold.
    std::vector<plan::THold> ActiveHolds;
    std::vector<plan::THold> SecondaryHolds;
    FplnCursor ActiveFplnCursor;
    FplnCursor SecondaryFplnCursor;
    model::TMCDUinitA ActiveInitA;
    model::TMCDUinitA SecondaryInitA;
    model::McduInitB ActiveInitB;
    model::McduInitB SecondaryInitB;
    model::McduPerf ActivePerf;
    model::McduPerf SecondaryPerf;
    model::Tapt ActiveFromAirport;
    model::Tapt ActiveToAirport;
    model::Tapt SecondaryFromAirport;
    model::Tapt SecondaryToAirport;
    model::TSID ActiveDeparture;
    model::TSID SecondaryDeparture;
    model::TselAPPR ActiveArrival;
    model::TselAPPR SecondaryArrival;

    // The CLIMB WIND page's working lines; stored into the plan's INIT A by
    // its insert key.
    std::array<model::ClimbWindLine, 5> ClimbWindEdit{};
    // The insertion the DUPLICATE page finishes: the chosen point goes to
    // DuplicateInsertIndex (elements from there move down), or at the end when
    // DuplicateInsertBefore is false; a discontinuity may follow it.
    std::int32_t DuplicateInsertIndex = 0;
    bool DuplicateInsertBefore = false;
    bool DuplicateAddDiscontinuity = false;
    // The approach label is shown for the plan's inserted approach.
    bool ApprLabelOn = false;
    bool SecApprLabelOn = false;

    // Pilot-defined waypoints, shared by both plans; they only grow.
    std::vector<plan::TFPLN> PilotWaypoints;
    // The hold being prepared on the HOLD page.
    plan::THold EditedHold;
    // Reference of the PROG page's BRG/DIST line.
    model::TProgBRDdist ProgBrgDistRef;
    // The secondary plan is the one the keys edit.
    bool EditingSecondary = false;

    // The MCDU page shown, by name (one of fpln::page).
    std::string McduPage{page::InitA};
    // What the pilot typed, or a message a refused entry put there.
    std::string Scratchpad;
    // The message line: while pending, McduMessage is shown and the next CLR
    // removes it, leaving the scratchpad as it is.
    bool McduMessagePending = false;
    std::string McduMessage;
    model::McduListIndexes McduListIndexes;
    // Element of the edited plan under LAT REV or VERT REV.
    std::int32_t RevisedIndex = 0;
    // The PERF pages' approach-phase activation is armed.
    bool ApprPhaseConfirm = false;

    // --- Values the program starts from (the rest start at zero) ---------
    SpeedLimitSetting SpeedLimit;
    // Set by a direct-to insertion: NAV is not engaged until the main cycle
    // clears it.
    bool NavEngageInhibit = false;
    // The DIR TO page and the direct-to leg it inserted last.
    model::TMCDUdirto DirToState;
};

// The members of one plan, active or secondary, under slot-free names.
template <bool IsConst> struct BasicPlanRef
{
    template <typename T> using R = std::conditional_t<IsConst, const T&, T&>;

    R<std::vector<plan::TFPLN>> Fpln;
    R<std::vector<plan::THold>> Holds;
    R<fpln::FplnCursor> FplnCursor;
    R<model::TMCDUinitA> InitA;
    R<model::McduInitB> InitB;
    R<model::McduPerf> Perf;
    R<model::Tapt> FromAirport;
    R<model::Tapt> ToAirport;
    R<model::TSID> Departure;
    R<model::TselAPPR> Arrival;
};
using PlanRef = BasicPlanRef<false>;
using ConstPlanRef = BasicPlanRef<true>;

PlanRef activePlan(State& s);
PlanRef secondaryPlan(State& s);
PlanRef editedPlan(State& s); // by EditingSecondary
ConstPlanRef activePlan(const State& s);
ConstPlanRef secondaryPlan(const State& s);
ConstPlanRef editedPlan(const State& s);
// The list selections of the edited plan (by EditingSecondary).
model::ListSelections editedSelections(State& s);

} // namespace fpln
