#pragma once
// The keypad's buttons on the MCDU window, each at its place, and the
// keyboard: a key pressed while the window or any of its buttons has the
// focus goes to the server as its virtual-key code. A key press on a button
// only makes that record; it does not press the button.

#include "clients/mcdu/mcdu_keypad.h"

#include <QObject>
#include <array>

class QPushButton;
class QWidget;

namespace mcdu {

class KeypadButtons : public QObject
{
    Q_OBJECT
public:
    // The buttons become children of `window`, placed in its client area.
    KeypadButtons(QWidget& window, McduKeypad& keypad);

    QPushButton* button(McduKey key) const { return buttons_[static_cast<std::size_t>(key)]; }
    // Keys pressed on `widget` (the screen, say) are forwarded too.
    void forwardKeysFrom(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    McduKeypad& keypad_;
    std::array<QPushButton*, kMcduKeyCount> buttons_{};
};

} // namespace mcdu
