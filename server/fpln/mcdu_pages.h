#pragma once
// The MCDU pages by name, with what their line keys and slew keys do. A line
// key or a slew key looks up the current page here and runs its handler; a
// page without a handler for the key ignores it. A page's line-key handler
// tries its branches in a fixed order and runs the first whose conditions
// hold.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

#include <span>
#include <string_view>

namespace fpln {

// `key` is a line key, LSK1..RSK6.
using LineKeyHandler = void (*)(McduContext& ctx, McduKey key);
using SlewHandler = void (*)(model::Fmgs& fmgs);

struct McduPageKeys
{
    std::string_view page; // the McduPage value
    LineKeyHandler lineKey = nullptr;
    SlewHandler up = nullptr;   // shows later lines
    SlewHandler down = nullptr; // shows earlier lines
};

// Every page the MCDU can show.
std::span<const McduPageKeys> mcduPages();
// The page of that name, or nullptr.
const McduPageKeys* findMcduPage(std::string_view page);

// The current page's handler for a line key or a slew key (UP, DOWN).
void dispatchMcduPageKey(McduContext& ctx, McduKey key);

} // namespace fpln
