#pragma once
// The client message parser on a fresh context, its timers on a manual clock
// and its keys landing in recording key slots.

#include "platform/timing/manual_clock.h"
#include "server/core/client_messages.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// What reached the key slots, in order; keyboard keys as their codes.
struct Pressed
{
    std::vector<cycle::FcuKey> fcu;
    std::vector<core::McduKey> mcdu;
    std::vector<std::uint16_t> keyboard;

    void clear() { *this = {}; }
};

struct Parser
{
    Parser()
    {
        keys.pressFcuKey = [this](cycle::FcuKey k) { pressed.fcu.push_back(k); };
        keys.pressMcduKey = [this](core::McduKey k) { pressed.mcdu.push_back(k); };
        keys.mcduKeyDown = [this](std::uint16_t c) { pressed.keyboard.push_back(c); };
    }

    model::Fmgs fmgs;
    timing::ManualClock clock;
    core::ApuEngineTimers timers{fmgs.core, clock};
    core::KeyPresses keys;
    core::ClientMessages messages{fmgs, timers, keys};
    Pressed pressed;
};

} // namespace testsupport
