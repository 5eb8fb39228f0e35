#pragma once
// The five PERF pages: the performance record of the edited plan (ActivePerf,
// or SecondaryPerf while EditingSecondary), the phase keys that page through
// them, and the two-press activation of the approach phase.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"
#include "server/model/init_perf.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpln {

struct McduScreen;

// TAKE OFF: V1, VR, V2 (on the active plan also the speed target, the FCU
// speed window and the autopilot speed), TRANS ALT, THR RED/ACC and FLAPS.
void perfToLineKey(McduContext& ctx, McduKey key);
void drawPerfToPage(McduScreen& screen, model::Fmgs& fmgs);
// CLB: the preselected speed before take-off; CLB, CRZ and DES: the phase keys.
void perfClbLineKey(McduContext& ctx, McduKey key);
void perfCrzDesLineKey(McduContext& ctx, McduKey key);
void drawPerfClbPage(McduScreen& screen, model::Fmgs& fmgs);
void drawPerfCrzPage(McduScreen& screen, model::Fmgs& fmgs);
void drawPerfDesPage(McduScreen& screen, model::Fmgs& fmgs);
// APPR: QNH, TEMP, wind, TRANS ALT, VAPP, MDA and DH.
void perfApprLineKey(McduContext& ctx, McduKey key);
void drawPerfApprPage(McduScreen& screen, model::Fmgs& fmgs);

// --- Shared by the PERF pages ------------------------------------------------

// The record the keys edit and the pages show.
model::McduPerf& editedPerf(State& s);
const model::McduPerf& editedPerf(const State& s);

// RSK6 on TAKE OFF, CLB, CRZ and DES: the next phase's page.
void nextPerfPage(State& s);
// LSK6 on CLB, CRZ, DES and APPR: the previous phase's page before take-off;
// later, on the active plan, the first press arms the approach phase and the
// second sets it.
void prevPerfPageOrApprPhase(model::Fmgs& fmgs);

// The scratchpad as an integer (IsInteger), or nothing.
std::optional<std::int32_t> scratchpadInteger(const State& s);
// `field` := the scratchpad's integer when within [low, high], and the
// scratchpad emptied; otherwise "NOT ALLOWED" and `field` kept.
bool enterInteger(State& s, std::int32_t& field, std::int64_t low = INT32_MIN,
                  std::int64_t high = INT32_MAX);

// A record value, or the empty-field brackets when it holds `none`.
std::string valueOr(std::int32_t value, std::int32_t none, std::string_view brackets);

} // namespace fpln
