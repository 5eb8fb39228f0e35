#pragma once
// The server window's anti-aliasing selector: positions 0..4, a label naming
// the chosen level at once, and a one-second timer after which the level goes
// to the display viewers. Moving the selector while the timer runs does not
// restart it: the viewers take the position the selector has when it fires.

#include "platform/timing/timer.h"
#include "platform/ui/controls.h"

#include <functional>
#include <string>

namespace shell {

inline constexpr int AntiAliasingLevels = 5;
// The level the viewers are built with, until the selector changes.
inline constexpr int BuiltInAntiAliasing = 4;

// "No Anti Aliasing", "Anti Aliasing 2x", ...; positions out of 0..4 are
// brought into that range.
const char* antiAliasingText(int position);

class AntiAliasingSelector
{
public:
    // `applyToViewers` gets the position when the timer fires.
    AntiAliasingSelector(timing::Clock& clock, std::function<void(int level)> applyToViewers);

    int position() const { return selector_.position(); }
    // A new position sets the label and starts the timer; the same position
    // does nothing.
    void setPosition(int position) { selector_.setPosition(position); }
    const std::string& label() const { return label_; }
    const timing::Timer& timer() const { return timer_; }

    // Runs after the position or the label changed, for the widgets.
    void setOnChanged(std::function<void()> f) { onChanged_ = std::move(f); }

private:
    void positionChanged();
    void timerFired();
    void setLabel();

    std::function<void(int)> applyToViewers_;
    std::function<void()> onChanged_;
    ui::Selector selector_;
    std::string label_;
    timing::Timer timer_;
};

} // namespace shell
