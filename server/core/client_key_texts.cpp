/*
 * Turns a key text into an action by its beginning, so trailing text such as "@fin" does not
 * matter; no match gives nullopt.
 */
#include "server/core/client_key_texts.h"

#include "common/wire/fcu_key_texts.h"
#include "common/wire/mcdu_key_texts.h"

namespace core {

using cycle::FcuKey;

std::optional<FcuKeyAction> findFcuKeyText(std::string_view keyText)
{
    const auto& texts = wire::FcuKeyTexts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!keyText.starts_with(texts[i])) continue;
        // The table index becomes the enum value, so wire::FcuKeyTexts must keep the order of
        // FcuKey.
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
    const auto& texts = wire::McduKeyTexts;
    // An empty entry would match every text, so it is skipped, though its index still counts.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].empty() && keyText.starts_with(texts[i]))
            return McduKeyAction{McduKeyAction::Press, static_cast<McduKey>(i)};
    // LSK1 only fills the field here, as key is for Press.
    if (keyText.starts_with(wire::McduKeyboardText))
        return McduKeyAction{McduKeyAction::Keyboard, McduKey::LSK1};
    return std::nullopt;
}

} // namespace core
