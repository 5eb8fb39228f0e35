#pragma once

#include <functional>

namespace shell {

// A menu or button handler; an action that is not installed does nothing.
inline std::function<void()> orNothing(std::function<void()> f)
{
    return f ? std::move(f) : [] {};
}

} // namespace shell
