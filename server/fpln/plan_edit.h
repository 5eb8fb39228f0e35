#pragma once
// Growing a flight plan by one element: whole elements move, the new one
// starts empty apart from what it is given.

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

} // namespace fpln
