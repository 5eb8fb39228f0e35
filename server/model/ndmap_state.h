#pragma once
// State of the ND map and terrain workers as the window thread sees it.
// Members come with the features that need them.

namespace ndmap {

struct State
{
};

} // namespace ndmap
