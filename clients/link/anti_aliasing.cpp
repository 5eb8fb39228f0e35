/*
 * Delays a change of anti-aliasing level so that the viewer gets one update for a burst of moves.
 * A selector move updates the text at once and starts the timer; when it fires, apply() hands over
 * the position held at that moment. The timer's interval is the shared state: applySoon() shortens
 * it and apply() puts it back to 1 s.
 */
#include "clients/link/anti_aliasing.h"

#include <algorithm>
#include <array>

namespace clientlink {

namespace {

constexpr std::array<std::string_view, kAntiAliasingLevels> kTexts{
    "No Anti Aliasing", "Anti Aliasing 2x", "Anti Aliasing 2x HQ", "Anti Aliasing 4x",
    "Anti Aliasing 4x HQ"};

constexpr int kUserDelayMs = 1000;
constexpr int kRestoreDelayMs = 10;

} // namespace

std::string_view antiAliasingText(int position)
{
    // Clamps first, so a position of -1 reads as 0 and one of 7 reads as 4.
    return kTexts[static_cast<std::size_t>(
        std::min(std::max(position, 0), kAntiAliasingLevels - 1))];
}

AntiAliasingSetting::AntiAliasingSetting(timing::Clock& clock, int changeDelayMs)
    : changeDelayMs_(changeDelayMs), selector_(0, kAntiAliasingLevels - 1, 0, [this] { change(); }),
      delayTimer_(
          clock, kUserDelayMs, [this] { apply(); }, "antiAliasingTimer"),
      text_(antiAliasingText(0))
{
}

void AntiAliasingSetting::change()
{
    // With 0 the interval is left alone, so a move made during the start-up restore still goes out
    // after 10 ms.
    if (changeDelayMs_ > 0) delayTimer_.setInterval(changeDelayMs_);
    delayTimer_.start();
    setText();
}

void AntiAliasingSetting::applySoon()
{
    delayTimer_.setInterval(kRestoreDelayMs);
    delayTimer_.start();
}

void AntiAliasingSetting::apply()
{
    delayTimer_.stop();
    // Ends the short interval of a restore, so the next user move waits the full second unless
    // changeDelayMs_ sets another delay.
    delayTimer_.setInterval(kUserDelayMs);
    setText();
    if (onApply_) onApply_(position());
}

void AntiAliasingSetting::setText()
{
    text_ = antiAliasingText(position());
    if (onText_) onText_();
}

} // namespace clientlink
