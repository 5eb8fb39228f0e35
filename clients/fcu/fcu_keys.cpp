#include "clients/fcu/fcu_keys.h"

namespace fcu {

// clang-format off
const std::array<std::string_view, kFcuKeyCount> kFcuKeyTexts{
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

} // namespace fcu
