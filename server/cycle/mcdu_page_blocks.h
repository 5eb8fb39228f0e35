#pragma once
// The page blocks of the MCDU pass and what they share. Internal to the main
// cycle.

#include "server/cycle/mcdu_screen.h"
#include "server/model/fmgs.h"

#include <cstdint>
#include <string>

namespace cycle {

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

// "FPLN" / "SECFPLN".
void renderFplnPage(McduScreen& screen, const fpln::State& plans, bool secondary);
// "INITA" / "SECINITA". Copies the aircraft position into the plan's INIT A
// align position.
void renderInitAPage(McduScreen& screen, model::Fmgs& fmgs, bool secondary);

} // namespace cycle
