/*
 * Click and keyboard both end at the keypad, by separate ways: a button's click calls pressMcduKey
 * with its key, while one event filter, shared by the window, the buttons and the widgets given to
 * forwardKeysFrom, turns key presses into virtual-key codes.
 */
#include "clients/mcdu/keypad_buttons.h"

#include "platform/text/guard.h"
#include "platform/ui/keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace mcdu {

KeypadButtons::KeypadButtons(QWidget& window, McduKeypad& keypad)
    : QObject(&window), keypad_(keypad)
{
    for (const McduKeyDef& def : kMcduKeys) {
        auto* b = new QPushButton(QString::fromUtf8(def.caption), &window);
        b->setGeometry(def.left, def.top, def.width, def.height);
        const McduKey key = def.key;
        connect(b, &QPushButton::clicked, this,
                [this, key] { text::guarded("MCDU key", [&] { keypad_.pressMcduKey(key); }); });
        b->installEventFilter(this);
        // The enum value is the index, as button() expects.
        buttons_[static_cast<std::size_t>(key)] = b;
    }
    window.installEventFilter(this);
}

void KeypadButtons::forwardKeysFrom(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool KeypadButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = ui::windowsVirtualKey(key->key(), key->modifiers());
    text::guarded("MCDU keyboard", [&] { keypad_.pressKeyboardKey(code); });
    // Consumes the press, even one whose code is 0 and sends nothing, so a focused button does not
    // also act on the space bar.
    return true;
}

} // namespace mcdu
