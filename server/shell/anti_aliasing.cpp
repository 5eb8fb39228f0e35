/*
 * Delays a change of anti-aliasing level until a timer fires. A new position updates the label and
 * starts the timer; when it fires, the position is read again and passed to the viewers.
 */
#include "server/shell/anti_aliasing.h"

#include <algorithm>

namespace shell {

namespace {

constexpr const char* kTexts[AntiAliasingLevels] = {"No Anti Aliasing", "Anti Aliasing 2x",
                                                    "Anti Aliasing 2x HQ", "Anti Aliasing 4x",
                                                    "Anti Aliasing 4x HQ"};

} // namespace

const char* antiAliasingText(int position)
{
    // Clamping keeps the index inside the table: -3 reads entry 0 and 7 reads entry 4.
    return kTexts[std::min(std::max(position, 0), AntiAliasingLevels - 1)];
}

AntiAliasingSelector::AntiAliasingSelector(timing::Clock& clock,
                                           std::function<void(int level)> applyToViewers)
    : applyToViewers_(std::move(applyToViewers)),
      selector_(0, AntiAliasingLevels - 1, 0, [this] { positionChanged(); }),
      label_(antiAliasingText(0)), timer_(
                                       clock, 1000, [this] { timerFired(); }, "antiAliasingTimer")
{
}

void AntiAliasingSelector::positionChanged()
{
    setLabel();
    timer_.start();
}

void AntiAliasingSelector::timerFired()
{
    // Stopped before the callbacks, so that a position change made inside them can start the timer
    // again.
    timer_.stop();
    setLabel();
    if (applyToViewers_) applyToViewers_(selector_.position());
}

void AntiAliasingSelector::setLabel()
{
    label_ = antiAliasingText(selector_.position());
    if (onChanged_) onChanged_();
}

} // namespace shell
