/*
 * Chooses between the fixed keypad layout and a viewer that fills the client area.
 */
#include "clients/mcdu/screen_placement.h"

#include "clients/mcdu/mcdu_screen.h"

namespace mcdu {

ScreenPlacement placeScreen(bool displayOnly, float rotationDeg, int clientWidth, int clientHeight)
{
    if (!displayOnly)
        return {kViewerLeft, kViewerTop,         kScreenWidthPx,     kScreenHeightPx,
                1.0f,        kKeypadWindowWidth, kKeypadWindowHeight};
    const bool quarterTurned = rotationDeg == 90 || rotationDeg == -90;
    const int along = quarterTurned ? clientHeight : clientWidth;
    // Turned by 90 degrees, a client area 966 high gives scale 966 / 483 = 2.
    return {0, 0, clientWidth, clientHeight, float(along) / float(kScreenWidthPx)};
}

} // namespace mcdu
