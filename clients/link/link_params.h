#pragma once
// How the six client programs' link windows differ. Everything else about
// the link (the 500 ms connection text, the quiet errors, the settings file,
// the frame splitting) is the same in all of them.

#include <string_view>

namespace clientlink {

enum class ClientProgram { Nd, Pfd, Mcdu, Ewd, Overhead, Fcu };

struct ClientLinkParams
{
    std::string_view executable; // the program's own name, without suffix
    std::string_view caption;    // of the link window
    int reconnectIntervalMs;     // the reconnect timer's period
    std::string_view notConnectedText;
    bool antiAliasing; // the selector and its delayed apply
    // 0: a new selector position is applied with the delay timer's interval
    // as it stands (1 s, 10 ms only for the start-up restore); otherwise the
    // delay is set to this before each apply.
    int antiAliasingChangeDelayMs;
    bool firstOfficerMode;         // a copy under another name serves the first officer
    std::string_view layoutFile;   // captain's (or only) layout file
    std::string_view foLayoutFile; // first officer's; empty without that mode
    int layoutRecords;             // records the layout table holds
    // The 10 ms restore runs even without a layout file (on zeroed records).
    bool restoreWithoutLayoutFile;
    // Pause between closing the link and closing the simulator link at the end.
    int closeWaitMs;
};

inline constexpr std::string_view kConnectedText = "Connected to FMGS server.";
inline constexpr int kConnectionTextIntervalMs = 500;
inline constexpr int kLayoutRestoreDelayMs = 10;

const ClientLinkParams& clientLinkParams(ClientProgram program);

} // namespace clientlink
