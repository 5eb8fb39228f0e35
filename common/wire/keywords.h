#pragma once
// Keywords that open the records the client programs send to the server.
// A text that begins with one of them begins a record, which is what lets the
// server's reassembly drop a half record left by a broken read.

#include <array>
#include <string_view>

namespace wire {

inline constexpr std::array<std::string_view, 9> kClientRecordKeywords{
    "#EGPWS@",   "#FOEFIS@",  "#FCUkey@",  "#MCDUkey@",  "#OVHDelec@",
    "#OVHDsd1@", "#OVHDsd2@", "#OVHDewd@", "#OVHDkeys@",
};

} // namespace wire
