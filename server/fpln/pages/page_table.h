#pragma once
// The MCDU pages by name, each with what its keys do and how its screen is
// drawn. A line key or a slew key runs the current page's key handler; the
// main cycle's MCDU pass runs its screen block. Every page names both: a page
// that ignores its keys or draws nothing says so with the named empty entry.
// A page's line-key handler tries its branches in a fixed order and runs the
// first whose conditions hold.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

#include <span>
#include <string_view>

namespace fpln {

struct McduScreen;

// `key` is a line key, LSK1..RSK6.
using LineKeyHandler = void (*)(McduContext& ctx, McduKey key);
using SlewHandler = void (*)(model::Fmgs& fmgs);
// Draws the page over the resets every pass starts from.
using ScreenBlock = void (*)(McduScreen& screen, model::Fmgs& fmgs);

struct McduPageKeys
{
    LineKeyHandler lineKey;
    SlewHandler up;   // shows later lines
    SlewHandler down; // shows earlier lines
};

struct McduPageEntry
{
    std::string_view name; // one of fpln::page
    McduPageKeys keys;
    ScreenBlock screen;
};

// The empty entries.
void ignoresLineKey(McduContext& ctx, McduKey key);
void ignoresSlew(model::Fmgs& fmgs);
void drawsNothing(McduScreen& screen, model::Fmgs& fmgs);
inline constexpr McduPageKeys NoKeys{ignoresLineKey, ignoresSlew, ignoresSlew};
inline constexpr ScreenBlock NoScreen = drawsNothing;

// Every page the MCDU can show.
std::span<const McduPageEntry> mcduPages();
// The page of that name, or nullptr.
const McduPageEntry* findMcduPage(std::string_view name);

// The current page's handler for a line key or a slew key (UP, DOWN); nothing
// on an unknown page.
void dispatchMcduPageKey(McduContext& ctx, McduKey key);
// The current page's screen block; nothing on an unknown page.
void drawMcduPage(McduScreen& screen, model::Fmgs& fmgs);

} // namespace fpln
