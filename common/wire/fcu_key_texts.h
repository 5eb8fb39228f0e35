#pragma once
// The key texts of the FCU key records ("#FCUkey@<seq>@<text>@fin#"): what
// fcu-panel sends and what the server matches. The server takes the first text
// the received one begins with, in this order, so "ILSmode" stands before
// "ILS" and "VORmode" before "VOR".

#include <array>
#include <string_view>

namespace wire {

// clang-format off
inline constexpr std::array<std::string_view, 56> FcuKeyTexts{
    "IAS+", "IAS-", "SPDMANAGED", "SPDSEL",
    "HDG+", "HDG-", "HDGMANAGED", "HDGSEL",
    "ALT+", "ALT-", "ALTMANAGED", "ALTSEL", "ALTcent", "ALTmill",
    "V/S+", "V/S-", "VSpush", "VSpull",
    "HDGTK", "SPDMACH", "AP1", "ATHR", "APPR", "LOC",
    "ILSmode", "VORmode", "NAVmode", "ARCmode", "PLANmode", "NDmode+", "NDmode-",
    "NDscale10", "NDscale20", "NDscale40", "NDscale80", "NDscale160", "NDscale320",
    "NDscale+", "NDscale-",
    "QNHqnh", "QNHstd",
    "CSTR", "WPT", "NDB", "VOR", "ARPT",
    "FD", "ILS",
    "1ADF", "1OFF", "1VOR", "2ADF", "2OFF", "2VOR",
    "inhg", "mb",
};
// clang-format on

} // namespace wire
