#pragma once
// The server's window layout: six 48-byte records in configA320.cfg, one per
// window, read at start, applied once shortly after, and collected from the
// live windows at close. The rules here never touch a widget: they work on
// the records, the scene roots and a small window interface that the real
// windows implement (and a test fakes).
//
// Record use (fields a record does not use keep what was read, or zero):
//   0 server window  top, left; its level is the condition for restoring the
//                    anti-aliasing; written: top, left, shown, level
//   1 PFD            top, left, width, height, GLDummyCube1 angle, shown, level
//   2 ND             top, left, width, height, GLDummyCube2 angle (NDmodeARC
//                    takes the same), shown
//   3 FCU            top, left, shown
//   4 MCDU           top, left, width, height, DummyMCDU angle, "Display
//                    only" option, shown; the size is then set by the option
//   5 E/WD           top, left, width, height, DummyEWD angle, shown

#include "platform/scene/scene.h"
#include "platform/ui/window_layout.h"
#include "server/shell/anti_aliasing.h"

#include <array>
#include <cstddef>

namespace shell {

inline constexpr const char* LayoutFileName = "configA320.cfg";

// The windows of the layout; the value is the record number.
enum class LayoutWindow : std::size_t { Server, Pfd, Nd, Fcu, Mcdu, Ewd };
inline constexpr std::size_t LayoutRecordCount = 6;
using WindowLayouts = std::array<ui::WindowLayout, LayoutRecordCount>;

struct WindowRect
{
    int top = 0; // screen pixels
    int left = 0;
    int width = 0;
    int height = 0;
};

// The MCDU window with its keys: the screen viewer's place and the window size.
inline constexpr int McduViewerTop = 21;
inline constexpr int McduViewerLeft = 84;
inline constexpr int McduKeyboardWidth = 679;
inline constexpr int McduKeyboardHeight = 595;

// What the layout reads and sets on the windows.
class LayoutWindows
{
public:
    virtual ~LayoutWindows() = default;

    virtual WindowRect rect(LayoutWindow window) const = 0;
    virtual void move(LayoutWindow window, int top, int left) = 0;
    virtual void resize(LayoutWindow window, int width, int height) = 0;
    virtual bool isShown(LayoutWindow window) const = 0;
    virtual void setShown(LayoutWindow window, bool shown) = 0;

    // The tick of the MCDU window's "Display only" item; setting it runs nothing.
    virtual bool mcduDisplayOnly() const = 0;
    virtual void setMcduDisplayOnly(bool checked) = 0;
    // The MCDU screen viewer inside the MCDU window (its width and height are
    // its own and do not follow the window).
    virtual WindowRect mcduViewerRect() const = 0;
    virtual void moveMcduViewer(int top, int left) = 0;
};

// Places the MCDU screen and sizes the MCDU window by "Display only": ticked,
// the screen alone (viewer in the corner, window the viewer's size); else the
// screen with its keys (viewer at 21, 84; window 679 x 595).
void arrangeMcdu(LayoutWindows& windows);

// Restores the layout, in this order: the anti-aliasing level (record 1's,
// when record 0's is not 0), the server window's place, then the PFD, ND, FCU,
// MCDU and E/WD windows with their scene roots' angles. The server window's
// "shown" is not applied: it always stays shown.
void applyWindowLayouts(const WindowLayouts& layouts, LayoutWindows& windows, scene::Scene& scene,
                        AntiAliasingSelector& antiAliasing);

// Writes the live windows into the records (shown = 1 when visible, else 0;
// both levels = the selector position); unused fields keep their values.
void collectWindowLayouts(WindowLayouts& layouts, const LayoutWindows& windows,
                          const scene::Scene& scene, int antiAliasingPosition);

// A saved angle as the scene takes it: single precision; a value that has no
// single-precision form (NaN, infinite, too large) gives NaN, which leaves the
// root's angle as it is.
float sceneAngle(long double degrees);

} // namespace shell
