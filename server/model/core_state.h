#pragma once
// State of the server core: configuration, simulator values, link and socket
// bookkeeping. Members come with the features that need them.

namespace core {

struct State
{
    // The captain's baro unit is inHg (else hPa); set by the FCU keys "inhg"
    // and "mb", false from start.
    bool CaptBaroInHg = false;
};

} // namespace core
