#pragma once
// The MCDU records of the broadcast frame: the screen as this pass left it,
// each text as its text, colour name and visibility, then the entry boxes.

#include "platform/scene/node.h"
#include "server/cycle/mcdu_screen.h"

#include <string>

namespace cycle {

// The name a text's emission colour is sent as: "green", "purple", "yellow",
// "orange", "white" or "turq"; any other colour (the box amber too) is
// "white".
const char* TextColorName(const scene::Node& text);

// "#TITLE@", "#DATA1L@" with its size word, "#LABEL1L@", "#LABEL1R@" and
// "#MCDUcarres@", in that order, appended to `frame`.
void appendMcduScreenRecords(std::string& frame, const McduScreen& screen);

} // namespace cycle
