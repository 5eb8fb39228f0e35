#pragma once
// The clickable areas of the FCU panel window (pixels of its 1450 x 316
// client area) and the key each sends. Most areas send when the button is
// released over them; the navaid selectors and the baro unit keys when it is
// pressed. An area with a pull key is a knob: the left button pushes it, the
// right button pulls it, and other buttons send nothing. Four knobs are also
// turned by the mouse wheel, and the wheel over the baro knob changes the
// altimeter setting instead of sending a key.

#include "clients/fcu/fcu_keys.h"

#include <array>
#include <optional>
#include <string_view>

namespace fcu {

enum class MouseButton { Left, Right, Middle };
enum class AreaEvent { Press, Release };
enum class WheelUse { None, Keys, Baro };

struct FcuArea
{
    std::string_view name;
    int left, top, width, height;
    AreaEvent event;               // the event that sends
    FcuKey key;                    // any button, or a knob's push
    std::optional<FcuKey> pullKey; // a knob's pull
    WheelUse wheel = WheelUse::None;
    FcuKey wheelUp{};   // with WheelUse::Keys: turned away from the user
    FcuKey wheelDown{}; // and towards the user

    // Whether a click at (x, y) falls on the area (right and bottom edges
    // belong to the next pixel).
    bool containsClick(int x, int y) const
    {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    // Whether a wheel turn at (x, y) falls on it: edges included.
    bool containsWheel(int x, int y) const
    {
        return x >= left && x <= left + width && y >= top && y <= top + height;
    }
    // The key a button sends; nullopt for a button the area ignores.
    std::optional<FcuKey> keyFor(MouseButton button) const;
};

inline constexpr int kFcuAreaCount = 42;
extern const std::array<FcuArea, kFcuAreaCount> kFcuAreas;

// The area a click at (x, y) falls on, or nullptr.
const FcuArea* fcuAreaAt(int x, int y);
// The area of that name, or nullptr.
const FcuArea* fcuArea(std::string_view name);

} // namespace fcu
