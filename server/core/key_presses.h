#pragma once
// Where the client key records go: the FCU window's and the MCDU window's key
// entry points, installed by the server at start. A slot left empty drops the
// key, so a test installs only what it watches.

#include "server/model/fcu_key.h"

#include <cstdint>
#include <functional>

namespace core {

// The keys of the server's MCDU window that the MCDU key records press, named
// by their key texts.
// clang-format off
enum class McduKey {
    LSK1, LSK2, LSK3, LSK4, LSK5, LSK6,
    RSK1, RSK2, RSK3, RSK4, RSK5, RSK6,
    DIRTO, PROG, PERF, INIT, FPLN, RADNAV, FUELPRED, SECFPLN, MCDUMENU,
    LEFT, UP, RIGHT, DOWN, DELTA,
};
// clang-format on

struct KeyPresses
{
    std::function<void(cycle::FcuKey)> pressFcuKey;
    std::function<void(McduKey)> pressMcduKey;
    // A key of the MCDU's computer keyboard: its virtual-key code, no shift keys.
    std::function<void(std::uint16_t keyCode)> mcduKeyDown;
};

} // namespace core
