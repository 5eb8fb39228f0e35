#pragma once
// Growing and shrinking a flight plan: whole elements move, a new one starts
// empty apart from what it is given, and a removal keeps the holds whole.

#include "common/plan/records.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fpln {

// A new plain point: ident and position, every other field empty or zero.
plan::TFPLN newPoint(std::string ident, long double lat, long double lon);
// A new discontinuity element.
plan::TFPLN newDiscontinuity();

// Puts `element` at `index` (0..size; size appends); later elements move down.
void insertElement(std::vector<plan::TFPLN>& elements, std::size_t index, plan::TFPLN element);

// Removes `count` elements from `first` (clamped to the plan), then mends the
// holds as below.
void removeElements(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds,
                    std::size_t first, std::size_t count);
// After an edit that may split a hold: a hold fix without its leg behind it,
// or an exit without its leg before it, becomes a plain point, and the hold
// list is rebuilt for the current indexes.
void mendHolds(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds);

} // namespace fpln
