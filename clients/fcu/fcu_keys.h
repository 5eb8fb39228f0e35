#pragma once
// The FCU and EFIS keys as the server knows them: each key the panel can
// send, named by the key text its record carries (spelled as an identifier
// where the text is not one: "+" reads "plus", "-" "minus", "/" is left out,
// a selector position "1ADF" reads Sel1ADF), in the order of the server's key
// table.

#include "common/wire/fcu_key_texts.h"

#include <array>
#include <string_view>

namespace fcu {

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

inline constexpr int kFcuKeyCount = static_cast<int>(wire::FcuKeyTexts.size());

// "IAS+", "SPDMANAGED", "1ADF", ... in enum order.
inline constexpr const std::array<std::string_view, kFcuKeyCount>& kFcuKeyTexts = wire::FcuKeyTexts;
static_assert(static_cast<int>(FcuKey::mb) + 1 == kFcuKeyCount);

inline std::string_view fcuKeyText(FcuKey key)
{
    return kFcuKeyTexts[static_cast<std::size_t>(key)];
}

} // namespace fcu
