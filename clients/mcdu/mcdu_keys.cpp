#include "clients/mcdu/mcdu_keys.h"

namespace mcdu {

// The line keys carry the captions the window was drawn with, not their key
// texts; the overfly key shows a capital delta.
const std::array<McduKeyDef, kMcduKeyCount> kMcduKeys{{
    {McduKey::LSK1, "Button1", 5, 66, 75, 25},
    {McduKey::LSK2, "Button2", 6, 119, 73, 25},
    {McduKey::LSK3, "Button3", 3, 170, 75, 23},
    {McduKey::LSK4, "Button4", 5, 222, 75, 21},
    {McduKey::LSK5, "Button5", 6, 269, 75, 25},
    {McduKey::LSK6, "Button6", 6, 318, 75, 25},
    {McduKey::RSK1, "Button1", 580, 74, 75, 25},
    {McduKey::RSK2, "Button2", 577, 124, 75, 25},
    {McduKey::RSK3, "Button3", 579, 173, 75, 25},
    {McduKey::RSK4, "Button4", 578, 223, 75, 25},
    {McduKey::RSK5, "Button5", 579, 275, 73, 25},
    {McduKey::RSK6, "Button6", 576, 321, 75, 26},
    {McduKey::DIRTO, "DIR", 86, 401, 75, 25},
    {McduKey::PROG, "PROG", 168, 401, 75, 25},
    {McduKey::PERF, "PERF", 252, 399, 75, 25},
    {McduKey::INIT, "INIT", 333, 401, 75, 25},
    {McduKey::DATA, "DATA", 416, 401, 75, 25},
    {McduKey::FPLN, "F-PLN", 86, 432, 75, 25},
    {McduKey::RADNAV, "RAD NAV", 168, 432, 75, 25},
    {McduKey::FUELPRED, "FUEL PRED", 251, 432, 75, 25},
    {McduKey::SECFPLN, "SEC F-PLN", 333, 432, 75, 25},
    {McduKey::ATCCOMM, "ATC COMM", 415, 432, 75, 25},
    {McduKey::MCDUMENU, "MCDU MENU", 498, 432, 75, 25},
    {McduKey::AIRPORT, "AIRPORT", 87, 464, 75, 25},
    {McduKey::BlankBottom, "", 169, 464, 75, 25},
    {McduKey::LEFT, "<-", 87, 495, 75, 25},
    {McduKey::UP, "up", 169, 495, 75, 25},
    {McduKey::RIGHT, "->", 86, 528, 75, 25},
    {McduKey::DOWN, "down", 168, 528, 75, 25},
    {McduKey::BlankTop, "", 497, 400, 75, 25},
    {McduKey::DELTA, "\u0394", 395, 525, 42, 25},
}};

} // namespace mcdu
