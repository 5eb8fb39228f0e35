#include "server/core/client_key_texts.h"

#include <array>

namespace core {

namespace {

using cycle::FcuKey;

struct FcuRow
{
    std::string_view text;
    FcuKeyAction action;
};

constexpr FcuKeyAction press(FcuKey key)
{
    return {FcuKeyAction::Press, key};
}

constexpr FcuRow kFcuRows[] = {
    {"IAS+", press(FcuKey::IASplus)},
    {"IAS-", press(FcuKey::IASminus)},
    {"SPDMANAGED", press(FcuKey::SPDMANAGED)},
    {"SPDSEL", press(FcuKey::SPDSEL)},
    {"HDG+", press(FcuKey::HDGplus)},
    {"HDG-", press(FcuKey::HDGminus)},
    {"HDGMANAGED", press(FcuKey::HDGMANAGED)},
    {"HDGSEL", press(FcuKey::HDGSEL)},
    {"ALT+", press(FcuKey::ALTplus)},
    {"ALT-", press(FcuKey::ALTminus)},
    {"ALTMANAGED", press(FcuKey::ALTMANAGED)},
    {"ALTSEL", press(FcuKey::ALTSEL)},
    {"ALTcent", press(FcuKey::ALTcent)},
    {"ALTmill", press(FcuKey::ALTmill)},
    {"V/S+", press(FcuKey::VSplus)},
    {"V/S-", press(FcuKey::VSminus)},
    {"VSpush", press(FcuKey::VSpush)},
    {"VSpull", press(FcuKey::VSpull)},
    {"HDGTK", press(FcuKey::HDGTK)},
    {"SPDMACH", press(FcuKey::SPDMACH)},
    {"AP1", press(FcuKey::AP1)},
    {"ATHR", press(FcuKey::ATHR)},
    {"APPR", press(FcuKey::APPR)},
    {"LOC", press(FcuKey::LOC)},
    {"ILSmode", press(FcuKey::ILSmode)},
    {"VORmode", press(FcuKey::VORmode)},
    {"NAVmode", press(FcuKey::NAVmode)},
    {"ARCmode", press(FcuKey::ARCmode)},
    {"PLANmode", press(FcuKey::PLANmode)},
    {"NDmode+", press(FcuKey::NDmodePlus)},
    {"NDmode-", press(FcuKey::NDmodeMinus)},
    {"NDscale10", press(FcuKey::NDscale10)},
    {"NDscale20", press(FcuKey::NDscale20)},
    {"NDscale40", press(FcuKey::NDscale40)},
    {"NDscale80", press(FcuKey::NDscale80)},
    {"NDscale160", press(FcuKey::NDscale160)},
    {"NDscale320", press(FcuKey::NDscale320)},
    {"NDscale+", press(FcuKey::NDscalePlus)},
    {"NDscale-", press(FcuKey::NDscaleMinus)},
    {"QNHqnh", press(FcuKey::QNHqnh)},
    {"QNHstd", press(FcuKey::QNHstd)},
    {"CSTR", press(FcuKey::CSTR)},
    {"WPT", press(FcuKey::WPT)},
    {"NDB", press(FcuKey::NDB)},
    {"VOR", press(FcuKey::VOR)},
    {"ARPT", press(FcuKey::ARPT)},
    {"FD", press(FcuKey::FD)},
    {"ILS", press(FcuKey::ILS)},
    {"1ADF", press(FcuKey::Sel1ADF)},
    {"1OFF", press(FcuKey::Sel1OFF)},
    {"1VOR", press(FcuKey::Sel1VOR)},
    {"2ADF", press(FcuKey::Sel2ADF)},
    {"2OFF", press(FcuKey::Sel2OFF)},
    {"2VOR", press(FcuKey::Sel2VOR)},
    {"inhg", {FcuKeyAction::BaroInHg, FcuKey::IASplus}},
    {"mb", {FcuKeyAction::BaroHpa, FcuKey::IASplus}},
};

struct McduRow
{
    std::string_view text;
    McduKeyAction action;
};

constexpr McduKeyAction press(McduKey key)
{
    return {McduKeyAction::Press, key};
}

constexpr McduRow kMcduRows[] = {
    {"LSK1", press(McduKey::LSK1)},
    {"LSK2", press(McduKey::LSK2)},
    {"LSK3", press(McduKey::LSK3)},
    {"LSK4", press(McduKey::LSK4)},
    {"LSK5", press(McduKey::LSK5)},
    {"LSK6", press(McduKey::LSK6)},
    {"RSK1", press(McduKey::RSK1)},
    {"RSK2", press(McduKey::RSK2)},
    {"RSK3", press(McduKey::RSK3)},
    {"RSK4", press(McduKey::RSK4)},
    {"RSK5", press(McduKey::RSK5)},
    {"RSK6", press(McduKey::RSK6)},
    {"DIRTO", press(McduKey::DIRTO)},
    {"PROG", press(McduKey::PROG)},
    {"PERF", press(McduKey::PERF)},
    {"INIT", press(McduKey::INIT)},
    {"FPLN", press(McduKey::FPLN)},
    {"RADNAV", press(McduKey::RADNAV)},
    {"FUELPRED", press(McduKey::FUELPRED)},
    {"SECFPLN", press(McduKey::SECFPLN)},
    {"MCDUMENU", press(McduKey::MCDUMENU)},
    {"LEFT", press(McduKey::LEFT)},
    {"UP", press(McduKey::UP)},
    {"RIGHT", press(McduKey::RIGHT)},
    {"DOWN", press(McduKey::DOWN)},
    {"DELTA", press(McduKey::DELTA)},
    {"KEY", {McduKeyAction::Keyboard, McduKey::LSK1}},
};

template <typename Row, std::size_t N>
auto findRow(const Row (&rows)[N], std::string_view keyText) -> std::optional<decltype(Row::action)>
{
    for (const Row& r : rows)
        if (keyText.starts_with(r.text)) return r.action;
    return std::nullopt;
}

} // namespace

std::optional<FcuKeyAction> findFcuKeyText(std::string_view keyText)
{
    return findRow(kFcuRows, keyText);
}

std::optional<McduKeyAction> findMcduKeyText(std::string_view keyText)
{
    // No MCDU key text begins another, so the first match is the only one.
    return findRow(kMcduRows, keyText);
}

} // namespace core
