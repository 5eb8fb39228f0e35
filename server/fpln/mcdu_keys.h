#pragma once
// The MCDU key logic's entry points. The window's buttons, the client key
// messages and the hardware key codes all end here; each call runs to its end
// on the window thread before the next key.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

#include <cstdint>

namespace fpln {

// The values the MCDU window sets when it is made: the INIT A page, the active
// plan edited, no message, tropopause 36090 ft in both INIT A records, no
// take-off flaps and THR RED / ACC 2000 ft in both PERF records.
void startMcdu(model::Fmgs& fmgs);

// One key of the MCDU keypad. DATA, FUEL PRED, ATC COMM, AIRPORT and the two
// blank keys do nothing. A line key or a slew key acts as the current page
// says; on a page without that key it does nothing.
void pressMcduKey(McduContext& ctx, McduKey key);

// A keyboard key, as its Windows virtual-key code: scratchpad typing
// (A..Z 65..90, 0..9 48..57 and keypad 96..105, CLR 8, space 32, keypad
// * + - . / 106, 107, 109, 110, 111); other codes change nothing but hide the
// overfly mark.
void mcduKeyDown(model::Fmgs& fmgs, std::uint16_t virtualKey);

} // namespace fpln
