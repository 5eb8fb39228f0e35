#include "server/shell/mcdu_keypad.h"

namespace shell {

using K = fpln::McduKey;

// The line keys have no caption: the screen labels their lines.
const std::array<McduButton, fpln::McduKeyCount> McduButtons{{
    {K::LSK1, "", 5, 66, 75, 25},
    {K::LSK2, "", 5, 119, 75, 25},
    {K::LSK3, "", 5, 170, 75, 25},
    {K::LSK4, "", 5, 222, 75, 25},
    {K::LSK5, "", 5, 269, 75, 25},
    {K::LSK6, "", 5, 318, 75, 25},
    {K::RSK1, "", 579, 66, 75, 25},
    {K::RSK2, "", 579, 119, 75, 25},
    {K::RSK3, "", 579, 170, 75, 25},
    {K::RSK4, "", 579, 222, 75, 25},
    {K::RSK5, "", 579, 269, 75, 25},
    {K::RSK6, "", 579, 318, 75, 25},
    {K::DIRTO, "DIR", 86, 401, 75, 25},
    {K::PROG, "PROG", 168, 401, 75, 25},
    {K::PERF, "PERF", 250, 401, 75, 25},
    {K::INIT, "INIT", 332, 401, 75, 25},
    {K::DATA, "DATA", 414, 401, 75, 25},
    {K::FPLN, "F-PLN", 86, 432, 75, 25},
    {K::RADNAV, "RAD NAV", 168, 432, 75, 25},
    {K::FUELPRED, "FUEL PRED", 250, 432, 75, 25},
    {K::SECFPLN, "SEC F-PLN", 332, 432, 75, 25},
    {K::ATCCOMM, "ATC COMM", 414, 432, 75, 25},
    {K::MCDUMENU, "MCDU MENU", 496, 432, 75, 25},
    {K::AIRPORT, "AIRPORT", 86, 464, 75, 25},
    {K::BlankBottom, "", 168, 464, 75, 25},
    {K::LEFT, "<-", 86, 495, 75, 25},
    {K::UP, "up", 168, 495, 75, 25},
    {K::RIGHT, "->", 86, 528, 75, 25},
    {K::DOWN, "down", 168, 528, 75, 25},
    {K::BlankTop, "", 496, 401, 75, 25},
    {K::DELTA, "\u0394", 395, 525, 42, 25},
}};

} // namespace shell
