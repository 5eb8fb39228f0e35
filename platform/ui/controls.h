#pragma once
// Control states with the semantics the handlers rely on. The model holds
// these; widgets only mirror them and forward the user's actions.
//  - click: runs the handler at once, to its end, before the caller goes on;
//  - check box: setting the state it already has runs nothing;
//  - radio group: checking the checked button runs nothing, checking another
//    clears the rest and runs that button's handler;
//  - selector: a position is held within its range; only a new position runs
//    the change handler.

#include <functional>
#include <vector>

namespace ui {

inline void click(const std::function<void()>& handler)
{
    if (handler) handler();
}

class CheckBox
{
public:
    explicit CheckBox(std::function<void()> onClick = {}, bool checked = false)
        : onClick_(std::move(onClick)), checked_(checked)
    {
    }
    void setOnClick(std::function<void()> f) { onClick_ = std::move(f); }
    bool checked() const { return checked_; }
    // Runs the handler only when the state changes, after it has changed.
    void setChecked(bool checked);
    // A user's click: the state flips and the handler runs.
    void toggle() { setChecked(!checked_); }

private:
    std::function<void()> onClick_;
    bool checked_;
};

class RadioGroup
{
public:
    // One handler per button; -1 = none checked.
    explicit RadioGroup(std::vector<std::function<void()>> onClick = {}, int checked = -1);
    void setOnClick(int button, std::function<void()> f);
    int checked() const { return checked_; }
    bool isChecked(int button) const { return checked_ == button; }
    int size() const { return static_cast<int>(onClick_.size()); }
    // Out of range does nothing.
    void check(int button);

private:
    std::vector<std::function<void()>> onClick_;
    int checked_;
};

class Selector
{
public:
    Selector(int min, int max, int position = 0, std::function<void()> onChange = {});
    void setOnChange(std::function<void()> f) { onChange_ = std::move(f); }
    int position() const { return position_; }
    int min() const { return min_; }
    int max() const { return max_; }
    // Brought into min..max first; runs the handler only on a new position.
    void setPosition(int position);

private:
    int min_;
    int max_;
    int position_;
    std::function<void()> onChange_;
};

} // namespace ui
