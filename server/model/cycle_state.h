#pragma once
// State of the main cycle: flight phase, modes, FCU targets, display flags.
// Members come with the features that need them.

namespace cycle {

struct State
{
};

} // namespace cycle
