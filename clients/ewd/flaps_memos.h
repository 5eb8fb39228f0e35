#pragma once
// The second half of the E/WD cycle: the flap lever and the configurations
// the flaps and slats have reached (from the cycle's simulator reads), the
// flap and slat indicator, and the memo area.

#include "clients/ewd/client_picture.h"
#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_state.h"
#include "clients/ewd/sim_reads.h"

#include <cstdint>
#include <string_view>

namespace ewd {

// The configuration (0 .. 5) an angle has reached against the six positions;
// between two positions the one the surfaces move away from, by the lever;
// `previous` when the angle lies outside all positions.
int surfaceState(long double angle, const std::array<long double, 6>& positions, int lever,
                 int previous);

// Step 3 of the cycle, after a good exchange.
void storeFlapsAndSlats(EwdState& state, const SimReads& reads);
// The symbols, the configuration text and the target marks; every cycle.
void drawFlapsAndSlats(const EwdState& state, ClientPicture& picture);
// The memo list, or the take-off or landing memo; every cycle.
void drawMemos(const EwdState& state, ClientPicture& picture);

// One checklist line of the take-off and landing memos.
struct ChecklistLine
{
    std::string_view item;
    std::string_view done;    // green
    std::string_view notDone; // cyan; empty: the value keeps its colour
};
inline constexpr std::array<ChecklistLine, 5> kTakeoffMemo{{
    {"AUTO BRK", "MAX", " . . . . . . . . . . . .MAX"},
    {"SIGNS", "ON", ". . . . . . . . . . . . . . . . ON"},
    {"SPLRS", "ARM", ". . . . . . . . . . . . . . . ARM"},
    {"FLAPS", "T.O", ". . . . . . . . . . . . . . . T.O"},
    {"T.O CONFIG", "TEST", " . . . . . . . . . . TEST"},
}};
// Row 4 is one of the last two, by `LdgFlap3`.
inline constexpr std::array<ChecklistLine, 6> kLandingMemo{{
    {"LDG GEAR", "DN", " . . . . . . . . . . . . . DN"},
    {"SIGNS", "ON", ". . . . . . . . . . . . . . . ON"},
    {"CABIN", "CHECK", ""},
    {"SPLRS", "ARM", ". . . . . . . . . . . . . . . ARM"},
    {"FLAPS", "3", ". . . . . . . . . . . . . . . . 3"},
    {"CONF", "FULL", ". . . . . . . . . . . . . . .FULL"},
}};

// The hooks that plug the above into a DisplayCycle drawing `picture`.
SecondHalfHooks flapsAndMemosHooks(ClientPicture& picture);

} // namespace ewd
