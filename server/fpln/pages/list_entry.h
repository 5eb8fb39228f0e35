#pragma once
// The one bounds-checked read of a page's list: an index kept from an earlier
// list (another runway, another SID, a loaded situation) never reads past it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fpln {

// The entry `index` of `list`, or nullptr outside it (-1 = none selected).
template <typename T> const T* listEntry(const std::vector<T>& list, std::int64_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace fpln
