/*
 * Carries window layouts between the saved records and the live windows, in both directions.
 * applyWindowLayouts places the windows, turns the scene roots and sets the anti-aliasing level;
 * collectWindowLayouts reads the same things back into the records. The angles live in the scene
 * roots, not in the windows, so both directions need the scene too. Records are found by the
 * numeric value of LayoutWindow.
 */
#include "server/shell/window_layouts.h"

#include "server/model/scene_roots.h"

#include <cmath>
#include <limits>

namespace shell {

namespace {

const ui::WindowLayout& record(const WindowLayouts& layouts, LayoutWindow window)
{
    return layouts[static_cast<std::size_t>(window)];
}

ui::WindowLayout& record(WindowLayouts& layouts, LayoutWindow window)
{
    return layouts[static_cast<std::size_t>(window)];
}

void placeAndSize(LayoutWindows& windows, LayoutWindow window, const ui::WindowLayout& r)
{
    // Sized first: the place keeps the window on a screen at its size.
    windows.resize(window, r.Width, r.Height);
    windows.move(window, r.Top, r.Left);
}

// Writes straight to the scene root, without going through a window's rotation menu.
void setAngle(const scene::Scene& scene, const char* root, long double degrees)
{
    model::sceneRoot(scene, root).setPitchAngle(sceneAngle(degrees));
}

long double angle(const scene::Scene& scene, const char* root)
{
    return model::sceneRoot(scene, root).pitchAngle();
}

// Without `withSize`, the width and height already in the record are left as they are.
void collectRect(ui::WindowLayout& r, const WindowRect& rect, bool withSize)
{
    r.Top = rect.top;
    r.Left = rect.left;
    if (!withSize) return;
    r.Width = rect.width;
    r.Height = rect.height;
}

} // namespace

// Narrows a saved angle to the scene's float. 90 stays 90, while 1e39 is beyond the float limit of
// about 3.4e38 and gives NaN, as do infinity and NaN. The check comes first because converting an
// out-of-range value is undefined behaviour in C++.
float sceneAngle(long double degrees)
{
    if (!std::isfinite(degrees) || std::fabs(degrees) > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(degrees);
}

// Fits the window to the "Display only" state, which must be set beforehand. When it is on, the
// viewer moves to the corner and the window takes its size, so a 483 x 362 viewer gives a 483 x
// 362 window. When it is off, the viewer returns to its place among the keys and the window to its
// full keyboard size.
void arrangeMcdu(LayoutWindows& windows)
{
    if (windows.mcduDisplayOnly()) {
        windows.moveMcduViewer(0, 0);
        const WindowRect viewer = windows.mcduViewerRect();
        windows.resize(LayoutWindow::Mcdu, viewer.width, viewer.height);
    } else {
        windows.moveMcduViewer(McduViewerTop, McduViewerLeft);
        windows.resize(LayoutWindow::Mcdu, McduKeyboardWidth, McduKeyboardHeight);
    }
}

void applyWindowLayouts(const WindowLayouts& layouts, LayoutWindows& windows, scene::Scene& scene,
                        AntiAliasingSelector& antiAliasing)
{
    const auto& server = record(layouts, LayoutWindow::Server);
    const auto& pfd = record(layouts, LayoutWindow::Pfd);
    const auto& nd = record(layouts, LayoutWindow::Nd);
    const auto& fcu = record(layouts, LayoutWindow::Fcu);
    const auto& mcdu = record(layouts, LayoutWindow::Mcdu);
    const auto& ewd = record(layouts, LayoutWindow::Ewd);

    // A saved 0 leaves the viewers at their built-in level.
    if (server.AntiAliasing != 0) antiAliasing.setPosition(pfd.AntiAliasing);

    // Only moved, as the main window has a fixed size.
    windows.move(LayoutWindow::Server, server.Top, server.Left);

    windows.setShown(LayoutWindow::Pfd, pfd.shown());
    placeAndSize(windows, LayoutWindow::Pfd, pfd);
    setAngle(scene, model::PfdRootName, pfd.Rotation);

    placeAndSize(windows, LayoutWindow::Nd, nd);
    setAngle(scene, model::NdRootName, nd.Rotation);
    // The arc root gets the rose root's angle, so the ND picture is turned alike in both modes.
    setAngle(scene, model::NdArcRootName, nd.Rotation);
    windows.setShown(LayoutWindow::Nd, nd.shown());

    windows.move(LayoutWindow::Fcu, fcu.Top, fcu.Left);
    windows.setShown(LayoutWindow::Fcu, fcu.shown());

    // Any value other than 0 counts as on; collecting writes 1 or 0.
    const bool displayOnly = mcdu.Option != 0;
    windows.setMcduDisplayOnly(displayOnly);
    windows.resize(LayoutWindow::Mcdu, mcdu.Width, mcdu.Height);
    setAngle(scene, model::McduRootName, mcdu.Rotation);
    windows.setMcduDisplayOnly(displayOnly);
    // Replaces the saved size with the one that fits the display mode. It therefore follows the
    // mode setting and precedes the move, which depends on the final size.
    arrangeMcdu(windows);
    windows.move(LayoutWindow::Mcdu, mcdu.Top, mcdu.Left);
    windows.setShown(LayoutWindow::Mcdu, mcdu.shown());

    placeAndSize(windows, LayoutWindow::Ewd, ewd);
    setAngle(scene, model::EwdRootName, ewd.Rotation);
    windows.setShown(LayoutWindow::Ewd, ewd.shown());
}

void collectWindowLayouts(WindowLayouts& layouts, const LayoutWindows& windows,
                          const scene::Scene& scene, int antiAliasingPosition)
{
    struct Use
    {
        LayoutWindow window;
        bool size;
        const char* root; // nullptr: no angle kept
    };
    // Server and FCU keep neither size nor angle, matching applyWindowLayouts, which only moves
    // them. The ND names the rose root alone, because applying gives the arc root the same angle.
    static constexpr Use uses[] = {
        {LayoutWindow::Server, false, nullptr},
        {LayoutWindow::Pfd, true, model::PfdRootName},
        {LayoutWindow::Nd, true, model::NdRootName},
        {LayoutWindow::Fcu, false, nullptr},
        {LayoutWindow::Mcdu, true, model::McduRootName},
        {LayoutWindow::Ewd, true, model::EwdRootName},
    };
    for (const Use& use : uses) {
        ui::WindowLayout& r = record(layouts, use.window);
        collectRect(r, windows.rect(use.window), use.size);
        if (use.root) r.Rotation = angle(scene, use.root);
        // Recorded for the server window as well, although applying does not use it there.
        r.Shown = windows.isShown(use.window) ? 1 : 0;
    }
    // Stored in both records because applying tests the server's value for 0 but takes the
    // position from the PFD's.
    record(layouts, LayoutWindow::Server).AntiAliasing = antiAliasingPosition;
    record(layouts, LayoutWindow::Pfd).AntiAliasing = antiAliasingPosition;
    record(layouts, LayoutWindow::Mcdu).Option = windows.mcduDisplayOnly() ? 1 : 0;
}

} // namespace shell
