#pragma once
// The slew keys of the F-PLN pages and of the departure and arrival lists.
// "Up" raises the first line shown (later lines come into view), "down"
// lowers it. No key moves a top below 0 (below -1, the origin line, on the
// F-PLN pages) or past the last page of its list. A selection that lies
// outside its list (a stale page, a loaded situation) scrolls no second list.

#include "server/model/fmgs.h"

namespace fpln {

void scrollFplnUp(model::Fmgs& fmgs);
void scrollFplnDown(model::Fmgs& fmgs);
void scrollSecFplnUp(model::Fmgs& fmgs);
void scrollSecFplnDown(model::Fmgs& fmgs);
void scrollSidsUp(model::Fmgs& fmgs);
void scrollSidsDown(model::Fmgs& fmgs);
void scrollRunwaysUp(model::Fmgs& fmgs);
void scrollRunwaysDown(model::Fmgs& fmgs);
void scrollApproachesUp(model::Fmgs& fmgs);
void scrollApproachesDown(model::Fmgs& fmgs);
void scrollStarsUp(model::Fmgs& fmgs);
void scrollStarsDown(model::Fmgs& fmgs);
void scrollViasUp(model::Fmgs& fmgs);
void scrollViasDown(model::Fmgs& fmgs);
// The DIR TO page's candidates, four lines.
void scrollDirToUp(model::Fmgs& fmgs);
void scrollDirToDown(model::Fmgs& fmgs);

} // namespace fpln
