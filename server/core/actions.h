#pragma once

#include <functional>

namespace core {

// A menu or button handler; an action that is not installed does nothing.
inline std::function<void()> orNothing(std::function<void()> f)
{
    return f ? std::move(f) : [] {};
}

} // namespace core
