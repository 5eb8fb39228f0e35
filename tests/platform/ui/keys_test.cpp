/*
 * Checks the mapping from a Qt key and its modifiers to a Windows virtual key code with one table.
 * The keypad modifier matters for some keys: a digit 0 gives 48 on the main row and 96 on the
 * keypad, and a comma 188 and 110.
 */
#include "platform/ui/keys.h"

#include <gtest/gtest.h>

TEST(Keys, QtKeysGiveWindowsVirtualKeyCodes)
{
    const auto none = Qt::NoModifier;
    const auto pad = Qt::KeypadModifier;
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        // 0 means the key has no code, as for an asterisk typed off the keypad.
        int code;
    } cases[] = {
        {Qt::Key_A, none, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, none, 48},
        {Qt::Key_9, none, 57},
        {Qt::Key_0, pad, 96},
        {Qt::Key_7, pad, 103},
        {Qt::Key_Asterisk, pad, 106},
        {Qt::Key_Plus, pad, 107},
        {Qt::Key_Minus, pad, 109},
        {Qt::Key_Period, pad, 110},
        {Qt::Key_Comma, pad, 110},
        {Qt::Key_Slash, pad, 111},
        // The main row types what the keypad types.
        {Qt::Key_Slash, none, 111},
        {Qt::Key_Period, none, 110},
        {Qt::Key_Minus, none, 109},
        {Qt::Key_Plus, Qt::ShiftModifier, 107},
        {Qt::Key_Backspace, none, 8},
        {Qt::Key_Space, none, 32},
        {Qt::Key_Return, none, 13},
        {Qt::Key_Enter, pad, 13},
        {Qt::Key_Up, none, 38},
        {Qt::Key_Delete, none, 46},
        {Qt::Key_F1, none, 112},
        {Qt::Key_F12, none, 123},
        {Qt::Key_Comma, none, 188},
        {Qt::Key_Equal, none, 187},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0},
        {Qt::Key_Eacute, none, 0},
    };
    // The key is printed in hexadecimal on failure, the way Qt's headers list its key values.
    for (const auto& c : cases)
        EXPECT_EQ(ui::windowsVirtualKey(c.key, c.mods), c.code) << std::hex << c.key;
}
