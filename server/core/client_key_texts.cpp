#include "server/core/client_key_texts.h"

#include "common/wire/fcu_key_texts.h"

#include <array>

namespace core {

namespace {

using cycle::FcuKey;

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
    const auto& texts = wire::FcuKeyTexts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!keyText.starts_with(texts[i])) continue;
        const auto key = static_cast<FcuKey>(i);
        if (key == FcuKey::inhg) return FcuKeyAction{FcuKeyAction::BaroInHg, key};
        if (key == FcuKey::mb) return FcuKeyAction{FcuKeyAction::BaroHpa, key};
        return FcuKeyAction{FcuKeyAction::Press, key};
    }
    return std::nullopt;
}

std::optional<McduKeyAction> findMcduKeyText(std::string_view keyText)
{
    // No MCDU key text begins another, so the first match is the only one.
    return findRow(kMcduRows, keyText);
}

} // namespace core
