#pragma once
// Heap allocations made by the program so far. Linking allocation_count.cpp
// into a benchmark replaces the global operator new to count them.

namespace benchsupport {

long allocationCount();

} // namespace benchsupport
