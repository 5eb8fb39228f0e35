#pragma once
// Heap allocations made by the program so far. Linking allocation_count.cpp
// into a benchmark replaces the global operator new to count them.

#include <benchmark/benchmark.h>

namespace benchsupport {

long allocationCount();

// Allocations per iteration since `before` (an earlier allocationCount()), as
// a benchmark counter.
inline benchmark::Counter allocationsPer(long before, long iterations)
{
    return benchmark::Counter(static_cast<double>(allocationCount() - before) /
                              static_cast<double>(iterations));
}

} // namespace benchsupport
