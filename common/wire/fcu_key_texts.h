#pragma once
// The FCU and EFIS keys and the texts of their key records
// ("#FCUkey@<seq>@<text>@fin#"): what fcu-panel sends and what the server
// matches. Each key is named by its text (spelled as an identifier where the
// text is not one: "+" reads "plus", "-" "minus", "/" is left out, a selector
// position "1ADF" reads Sel1ADF). The server takes the first text
// the received one begins with, in this order, so "ILSmode" stands before
// "ILS" and "VORmode" before "VOR".

#include <array>
#include <cstddef>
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

// clang-format off
enum class FcuKey {
    IASplus, IASminus, SPDMANAGED, SPDSEL,
    HDGplus, HDGminus, HDGMANAGED, HDGSEL,
    ALTplus, ALTminus, ALTMANAGED, ALTSEL, ALTcent, ALTmill,
    VSplus, VSminus, VSpush, VSpull,
    HDGTK, SPDMACH, AP1, ATHR, APPR, LOC,
    ILSmode, VORmode, NAVmode, ARCmode, PLANmode, NDmodePlus, NDmodeMinus,
    NDscale10, NDscale20, NDscale40, NDscale80, NDscale160, NDscale320,
    NDscalePlus, NDscaleMinus,
    QNHqnh, QNHstd,
    CSTR, WPT, NDB, VOR, ARPT,
    FD, ILS,
    Sel1ADF, Sel1OFF, Sel1VOR, Sel2ADF, Sel2OFF, Sel2VOR,
    inhg, mb,
};
// clang-format on
static_assert(static_cast<std::size_t>(FcuKey::mb) + 1 == FcuKeyTexts.size());
static_assert(FcuKeyTexts[static_cast<std::size_t>(FcuKey::Sel2VOR)] == "2VOR");

inline std::string_view fcuKeyText(FcuKey key)
{
    return FcuKeyTexts[static_cast<std::size_t>(key)];
}

} // namespace wire
