#pragma once
// The MCDU screen as the main cycle draws it: the screen objects of the shared
// scene, found once by name, and the pass that resets them and runs the screen
// block the page table holds for the page McduPage names. Pages keep no state
// of their own; what a page does not write keeps the text and colour of an
// earlier pass.

#include "server/fpln/pages/page_screen.h"
#include "server/model/fmgs.h"

namespace cycle {

// The screen objects the pages draw on.
using fpln::McduLine;
using fpln::McduScreen;

// Finds every screen object in the context's scene (the declared objects and
// the boxes the start-up made). Throws std::logic_error when one is missing.
// The objects live as long as the context.
McduScreen bindMcduScreen(const model::Fmgs& fmgs);

// One pass of the MCDU screen: the resets every page starts from, then the
// block of the page that McduPage names exactly (none for an unknown name).
void renderMcduScreen(McduScreen& screen, model::Fmgs& fmgs);

} // namespace cycle
