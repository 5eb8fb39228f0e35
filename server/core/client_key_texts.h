#pragma once
// The key texts of the FCU and MCDU key records and what each presses. A key
// text is matched by its beginning, against the table in order, the first
// match acting: "ILSmode" stands before "ILS", "VORmode" before "VOR".

#include "server/core/key_presses.h"

#include <optional>
#include <string_view>

namespace core {

// What an FCU key text does: most press a control of the FCU window; two set
// the captain's baro unit.
struct FcuKeyAction
{
    enum Kind { Press, BaroInHg, BaroHpa };
    Kind kind;
    cycle::FcuKey key; // for Press
};

std::optional<FcuKeyAction> findFcuKeyText(std::string_view keyText);

// An MCDU key text: a key of the window, or the computer keyboard.
struct McduKeyAction
{
    enum Kind { Press, Keyboard };
    Kind kind;
    McduKey key; // for Press
};

std::optional<McduKeyAction> findMcduKeyText(std::string_view keyText);

} // namespace core
