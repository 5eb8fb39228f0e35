#pragma once
// The client programs' link settings, kept in "network.cfg" beside each
// program as two CR LF lines: "IP=" + the server's host and "Port=" + its port.
// A file that is missing or whose lines are not in that form is written anew
// with what can be kept of it and the defaults for the rest.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace clientlink {

// The network.cfg lines of a client's usage text.
inline constexpr std::string_view kNetworkConfigUsage =
    "  network.cfg      the server's address: IP=HOST and Port=N lines (written\n"
    "                   with 127.0.0.1 and 8003 when missing)\n";

inline constexpr const char* kDefaultServerAddress = "127.0.0.1";
inline constexpr std::uint16_t kDefaultPort = 8003;

struct LinkSettings
{
    std::string host = kDefaultServerAddress; // Latin-1
    std::uint16_t port = kDefaultPort;
    // Both lines were good: the link opens at once. Otherwise its first
    // attempt comes from the reconnect timer.
    bool openAtOnce = false;
};

// Reads folder/"network.cfg" (name matched without regard to case):
//  - missing, or line 1 not starting "IP=" (keys in any case): the file is
//    rewritten with the default address and port 8003;
//  - host = characters 4-18 of line 1, blanks around it trimmed;
//  - line 2 not starting "PORT=", or characters 6-11 not an integer from 1 to
//    65535 (a blank after the number counts as bad): the host stays, the port
//    is 8003 and the file is rewritten with the host and "Port=8003";
//  - else both values are used and openAtOnce is set.
// A file that exists but cannot be read is left alone and the defaults are
// used; a failed rewrite is logged and the values stand.
LinkSettings readNetworkConfig(const std::filesystem::path& folder);

} // namespace clientlink
