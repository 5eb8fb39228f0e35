#pragma once
// State of the server core: configuration, simulator values, link and socket
// bookkeeping. Members come with the features that need them.

namespace core {

struct State
{
};

} // namespace core
