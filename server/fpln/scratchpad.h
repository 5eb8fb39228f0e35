#pragma once
// The scratchpad line on the MCDU screen: the scene text that shows the
// scratchpad and the overfly mark beside it. Missing objects are skipped.

#include "server/model/fmgs.h"

namespace fpln {

// Copies Scratchpad into the screen's scratchpad text.
void showScratchpad(model::Fmgs& fmgs);

// The overfly mark (DELTA key); with it shown and an empty scratchpad the
// F-PLN line keys toggle a point's overfly.
bool overflyShown(const model::Fmgs& fmgs);
void setOverflyShown(model::Fmgs& fmgs, bool shown);

} // namespace fpln
