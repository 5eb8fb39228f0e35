#pragma once
// The MCDU screen objects a page block draws on, bound once by the main
// cycle, and the small steps the blocks share.

#include "platform/scene/objects.h"
#include "server/model/fmgs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fpln {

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

// Plain decimal, leading minus sign, no grouping.
inline std::string decimal(std::int32_t value)
{
    return std::to_string(value);
}

// Text and colour in one step.
inline void put(scene::Text& text, std::string value, scene::Rgba colour)
{
    text.text = std::move(value);
    text.material.emission = colour;
}

// The box amber of the box template, which some prompts take as their colour.
inline scene::Rgba boxAmber(const McduScreen& screen)
{
    return screen.carreorange->lineColor;
}

// Line n (0 .. 5) for the frame's field lists, beside the screen so that
// argument lookup finds them.
inline scene::Text& labelLeft(const McduScreen& s, int n)
{
    return *s.lines[static_cast<std::size_t>(n)].labelLeft;
}
inline scene::Text& labelRight(const McduScreen& s, int n)
{
    return *s.lines[static_cast<std::size_t>(n)].labelRight;
}
inline scene::Text& dataLeft(const McduScreen& s, int n)
{
    return *s.lines[static_cast<std::size_t>(n)].dataLeft;
}
inline scene::Text& dataRight(const McduScreen& s, int n)
{
    return *s.lines[static_cast<std::size_t>(n)].dataRight;
}

} // namespace fpln
