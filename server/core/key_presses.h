#pragma once
// Where the client key records go: the FCU window's and the MCDU window's key
// entry points, installed by the server at start. A slot left empty drops the
// key, so a test installs only what it watches.

#include "server/fpln/mcdu_key.h"
#include "server/model/fcu_key.h"

#include <cstdint>
#include <functional>

namespace core {

using McduKey = fpln::McduKey;

struct KeyPresses
{
    std::function<void(cycle::FcuKey)> pressFcuKey;
    std::function<void(McduKey)> pressMcduKey;
    // A key of the MCDU's computer keyboard: its virtual-key code, no shift keys.
    std::function<void(std::uint16_t keyCode)> mcduKeyDown;
};

} // namespace core
