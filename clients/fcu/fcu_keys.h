#pragma once
// The FCU and EFIS keys the panel sends (the wire's key table).

#include "common/wire/fcu_key_texts.h"

#include <array>
#include <string_view>

namespace fcu {

using FcuKey = wire::FcuKey;
using wire::fcuKeyText;

inline constexpr int kFcuKeyCount = static_cast<int>(wire::FcuKeyTexts.size());

// "IAS+", "SPDMANAGED", "1ADF", ... in enum order.
inline constexpr const std::array<std::string_view, kFcuKeyCount>& kFcuKeyTexts = wire::FcuKeyTexts;

} // namespace fcu
