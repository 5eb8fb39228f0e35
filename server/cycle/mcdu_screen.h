#pragma once
// The MCDU screen as the main cycle draws it: the screen objects of the shared
// scene, found once by name, and the pass that resets them and renders the
// page named by McduPage. Pages keep no state of their own; what a page does
// not write keeps the text and colour of an earlier pass.

#include "platform/scene/objects.h"
#include "server/model/fmgs.h"

#include <array>
#include <cstddef>
#include <span>

namespace cycle {

// Line n of the page body: its two labels and its two data texts.
struct McduLine
{
    scene::Text* labelLeft;  // Label<n>L
    scene::Text* labelRight; // Label<n>R (LABEL2R on line 2)
    scene::Text* dataLeft;   // DATA<n>L
    scene::Text* dataRight;  // DATA<n>R
};

struct McduScreen
{
    scene::Text* TitleLine;
    scene::Text* TitleLeft;
    scene::Text* TitleRight;
    scene::Text* holdPt;
    std::array<McduLine, 6> lines; // lines[0] is line 1
    scene::Text* ViaText;
    scene::Text* ViaLabel;
    scene::Text* PROGto;
    scene::Text* awytxt;
    scene::Text* awyfromtxt;
    scene::Text* scratchTxt;
    scene::Lines* ovfyDelta;
    scene::Lines* flechehaut;
    scene::Lines* flechebas;
    scene::Lines* flechegauche;
    scene::Lines* flechedroite;
    scene::Lines* carreorange;
    // The 39 amber entry boxes the start-up made; boxes[0] is box 1.
    std::span<scene::Lines* const> boxes;
    scene::Plane* carreZFW;
    scene::Plane* carreBLOCK;

    // Box n, 1 .. 39, in the frame's numbering.
    scene::Lines& box(std::size_t number) const { return *boxes[number - 1]; }
};

// Finds every screen object in the context's scene (the declared objects and
// the boxes the start-up made). Throws std::logic_error when one is missing.
// The objects live as long as the context.
McduScreen bindMcduScreen(const model::Fmgs& fmgs);

// One pass of the MCDU screen: the resets every page starts from, then the
// block of the page that McduPage names exactly (none for an unknown name).
void renderMcduScreen(McduScreen& screen, model::Fmgs& fmgs);

} // namespace cycle
