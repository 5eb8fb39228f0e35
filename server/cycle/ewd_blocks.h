#pragma once
// The E/WD blocks of the main cycle: the memo flags the frame sends, the
// automatic ground spoilers, the FCU window lamps, and the fuel, flap and
// engine indications of the E/WD picture. Each is recomputed on every pass
// from what the input/output pass stored.

#include "common/ewd/ewd_picture.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/fmgs.h"

namespace cycle {

// The take-off memo's 120 s timer runs from the first pass with both engines
// running on the ground, thrust below TOGA and the memo not due; it is never
// stopped, so its tick sets TakeoffMemoDue every 120 s, and every pass whose
// conditions fail clears it. Then the twelve memo flags.
void updateMemoFlags(model::Fmgs& fmgs, timing::Timer& takeoffMemoTimer);
inline constexpr int TakeoffMemoMs = 120000;

// Extends the ground spoilers above 72 kt on the ground at take-off (levers at
// idle while armed, or in reverse armed or not; both tests may write in one
// pass) and retracts them, in any phase, once disarmed with the levers above
// the reverse idle upper limit. Each write is its own exchange.
void groundSpoilers(model::Fmgs& fmgs, simlink::Link& link);

// FD, ILS, A/THR, LOC, APPR and AP1 from their flags.
FcuLamps fcuLampsFor(const model::Fmgs& fmgs);

// Fuel on board, rounded.
void drawFuelOnBoard(const model::Fmgs& fmgs, ewd::EwdPicture& picture);
// The flap and slat lines of FlapConfig and its text; other lines hidden.
void drawFlapsAndSlats(const model::Fmgs& fmgs, ewd::EwdPicture& picture);
// N2, fuel flow (both groups), EGT and EPR needles and texts.
void drawEngineValues(const model::Fmgs& fmgs, ewd::EwdPicture& picture);

} // namespace cycle
