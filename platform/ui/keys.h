#pragma once
// Keyboard keys as the 16-bit Windows virtual-key codes that travel in the
// MCDU keyboard records and that the MCDU key handler understands
// (A..Z 65..90, 0..9 48..57, keypad 0..9 96..105, keypad * + - . / 106..111,
// backspace 8, space 32).
//
// The main-row "/", ".", "-" and "+" give the keypad's codes (111, 110, 109,
// 107), so a keyboard without a keypad can type "LFPG/LFMN" or "-3.5".

#include <QtCore/qnamespace.h>

namespace ui {

// The code of Qt key `qtKey` (a Qt::Key value); keypad keys are told apart by
// Qt::KeypadModifier. 0 for a key without a code.
int windowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace ui
