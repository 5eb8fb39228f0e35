#pragma once
// The display's anti-aliasing setting: a selector of five levels whose text
// follows it at once, while the level reaches the display's viewer only when
// the delay timer fires, with the position the selector has by then. The
// delay is 1 s after a user's move (several moves within it apply once) and
// 10 ms for the start-up restore.

#include "platform/timing/timer.h"
#include "platform/ui/controls.h"

#include <functional>
#include <string>
#include <string_view>

namespace clientlink {

inline constexpr int kAntiAliasingLevels = 5;

// "No Anti Aliasing", "Anti Aliasing 2x", "Anti Aliasing 2x HQ",
// "Anti Aliasing 4x", "Anti Aliasing 4x HQ" for positions 0 to 4.
std::string_view antiAliasingText(int position);

class AntiAliasingSetting
{
public:
    // `changeDelayMs` 0 applies a move with the delay as it stands; otherwise
    // the delay is set to it before each apply.
    AntiAliasingSetting(timing::Clock& clock, int changeDelayMs);
    AntiAliasingSetting(const AntiAliasingSetting&) = delete;
    AntiAliasingSetting& operator=(const AntiAliasingSetting&) = delete;

    // Gives the level 0..4 to the display's viewer.
    void setOnApply(std::function<void(int level)> f) { onApply_ = std::move(f); }
    // Runs after the text changes (the window mirrors it).
    void setOnText(std::function<void()> f) { onText_ = std::move(f); }

    // The selector; a new position runs change().
    ui::Selector& selector() { return selector_; }
    int position() const { return selector_.position(); }
    const std::string& text() const { return text_; }

    // The selector's change handler: the delay runs (a running one is not
    // restarted) and the text shows the position at once.
    void change();
    // The start-up restore: the level is applied 10 ms from now.
    void applySoon();

    timing::Timer& delayTimer() { return delayTimer_; }

private:
    void apply();
    void setText();

    int changeDelayMs_;
    ui::Selector selector_;
    timing::Timer delayTimer_;
    std::string text_;
    std::function<void(int)> onApply_;
    std::function<void()> onText_;
};

} // namespace clientlink
