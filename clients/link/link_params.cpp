/*
 * Holds one constant row for each client program, looked up by the enum's value. The rows decide
 * such things as the reconnect period, the seat mode, the layout file and the pause at closing.
 */
#include "clients/link/link_params.h"

namespace clientlink {

namespace {

constexpr std::string_view kNotConnected = "Not Connected to FMGS server.";

// In the order of ClientProgram.
constexpr ClientLinkParams kParams[] = {
    {"nd-display", "ND options", 2000, kNotConnected, true, 0, true, "configND.cfg",
     "configFOND.cfg", 3, false, 1000},
    {"pfd-display", "PFD options", 1000, kNotConnected, true, 0, true, "configPFD.cfg",
     "configFOPFD.cfg", 3, false, 0},
    {"mcdu-terminal", "MCDU options", 1000, kNotConnected, true, 0, false, "configMCDU.cfg", "", 2,
     false, 0},
    {"ewd-display", "E/WD options", 2000, "Not connected to FMGS server.", true, 10, false,
     "configEWD.cfg", "", 2, false, 0},
    {"overhead-panel", "OVHD options", 2000, kNotConnected, false, 0, false, "configOVHD.cfg", "",
     3, true, 0},
    {"fcu-panel", "FCU about", 2000, kNotConnected, false, 0, false, "configFCU.cfg", "", 2, true,
     0},
};

} // namespace

const ClientLinkParams& clientLinkParams(ClientProgram program)
{
    // The enum value is the row index: Fcu is 5 and takes the sixth row, so a new program needs
    // its row at the same place as its enumerator. The row is static, so callers may keep the
    // reference.
    return kParams[static_cast<int>(program)];
}

} // namespace clientlink
