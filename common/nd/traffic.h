#pragma once
// The traffic table's slots, as the server keeps them and the map worker
// copies them.

#include <array>
#include <cstddef>

namespace nd {

inline constexpr std::size_t TrafficSlotCount = 96;

template <typename T> using TrafficSlots = std::array<T, TrafficSlotCount>;

} // namespace nd
