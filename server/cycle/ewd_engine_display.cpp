/*
 * Applies an engine layout to the picture, but only when it changes.
 */
#include "server/cycle/ewd_engine_display.h"

namespace cycle {

void EwdEngineDisplay::choose(ewd::EngineLayout layout)
{
    if (checked_ == layout) return;
    checked_ = layout;
    ewd::applyEngineLayout(picture_, layout);
}

} // namespace cycle
