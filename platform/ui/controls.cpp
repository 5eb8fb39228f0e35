/*
 * Changes control state and runs the matching handler, always storing the new state first so that
 * the handler reads it.
 */
#include "platform/ui/controls.h"

#include <algorithm>

namespace ui {

void CheckBox::setChecked(bool checked)
{
    if (checked == checked_) return;
    checked_ = checked;
    click(onClick_);
}

RadioGroup::RadioGroup(std::vector<std::function<void()>> onClick, int checked)
    : onClick_(std::move(onClick)), checked_(checked >= 0 && checked < size() ? checked : -1)
{
}

void RadioGroup::setOnClick(int button, std::function<void()> f)
{
    if (button >= 0 && button < size()) onClick_[button] = std::move(f);
}

void RadioGroup::check(int button)
{
    if (button < 0 || button >= size() || button == checked_) return;
    checked_ = button;
    click(onClick_[button]);
}

Selector::Selector(int min, int max, int position, std::function<void()> onChange)
    : min_(min), max_(std::max(min, max)), position_(std::min(std::max(position, min_), max_)),
      onChange_(std::move(onChange))
{
}

void Selector::setPosition(int position)
{
    position = std::min(std::max(position, min_), max_);
    // Compared after clamping: with a range of 0 to 10 and position 10, a request for 15 runs
    // nothing.
    if (position == position_) return;
    position_ = position;
    click(onChange_);
}

} // namespace ui
