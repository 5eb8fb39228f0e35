#pragma once
// State of the server core: configuration, simulator values, link and socket
// bookkeeping. Members come with the features that need them.

#include "server/model/flap_positions.h"
#include "server/model/sim_values.h"

namespace core {

struct State : SimValues, FlapPositions
{
    // The captain's baro unit is inHg (else hPa); set by the FCU keys "inhg"
    // and "mb", false from start.
    bool CaptBaroInHg = false;
};

} // namespace core
