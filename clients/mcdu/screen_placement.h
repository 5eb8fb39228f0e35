#pragma once
// Where the MCDU window puts its screen, and at which display scale. With the
// keypad the screen sits between the line keys at its design size and the
// window keeps a fixed size; in "Display only" the screen fills the window,
// which may take any size, and the picture follows the window's side that
// runs along the screen's 483-pixel width (the height once turned a quarter).

namespace mcdu {

inline constexpr int kViewerLeft = 84;
inline constexpr int kViewerTop = 21;
inline constexpr int kKeypadWindowWidth = 679;
inline constexpr int kKeypadWindowHeight = 595;

struct ScreenPlacement
{
    int left, top, width, height; // the viewer in the window's client area
    float displayScale;
    // The size the window is held at (the keypad layout); 0 when free.
    int windowWidth = 0, windowHeight = 0;
};

ScreenPlacement placeScreen(bool displayOnly, float rotationDeg, int clientWidth, int clientHeight);

} // namespace mcdu
