/*
 * Turns a Qt key and its modifiers into one key code, by arithmetic for the runs of letters,
 * digits and function keys and by a table for the rest. The ranges and keypad cases are tried
 * before the table, so they win over it.
 */
#include "platform/ui/keys.h"

namespace ui {

namespace {

struct KeyCode
{
    int qtKey;
    int code;
};

// Keys whose code does not depend on the keypad modifier.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},        {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},         {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},       {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},         {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},        {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},           {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},          {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},         {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},        {Qt::Key_Delete, 46},
    {Qt::Key_Plus, 107},         {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},       {Qt::Key_Slash, 111},
    {Qt::Key_NumLock, 144},      {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},    {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},        {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},  {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
};

} // namespace

int windowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Both sides run in alphabetical order, so the offset carries over: Key_C is 2 past Key_A and
    // gives 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    // Qt reports the same key value for both rows of digits; only the modifier separates them. A 7
    // gives 55, or 103 from the keypad.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier ? 96 : 48) + (qtKey - Qt::Key_0);
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey == Qt::Key_Asterisk) return 106;
        // Must come before the table, which would give 188 for this key.
        if (qtKey == Qt::Key_Comma) // the decimal key of keypads that print ","
            return 110;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (const auto& k : kKeys)
        if (k.qtKey == qtKey) return k.code;
    // Also the result for an asterisk without the keypad modifier, which no case above takes.
    return 0;
}

} // namespace ui
