/*
 * Runs window layouts holding unusable numbers through apply and then collect, using an in-memory
 * set of windows in place of real ones. Apply must leave the scene angles and the first window as
 * they were, and bring the anti-aliasing position into range. Collect then overwrites the same
 * layouts from the resulting state, so the bad values must be gone from them too.
 */
#include "platform/timing/manual_clock.h"
#include "server/model/fmgs.h"
#include "server/model/scene_roots.h"
#include "server/shell/window_layouts.h"

#include <gtest/gtest.h>
#include <limits>

using shell::LayoutWindow;
using shell::WindowRect;

namespace {

// Windows as plain data.
struct FakeWindows : shell::LayoutWindows
{
    std::array<WindowRect, 6> rects{};
    std::array<bool, 6> shown{};
    bool displayOnly = false;
    WindowRect viewer{22, 84, 483, 362};

    // The enumerator's value is the array index, unchecked, so it must lie in 0 to 5.
    static std::size_t at(LayoutWindow w) { return static_cast<std::size_t>(w); }
    WindowRect rect(LayoutWindow w) const override { return rects[at(w)]; }
    void move(LayoutWindow w, int top, int left) override
    {
        // Position and size change separately: a move keeps width and height, a resize keeps top
        // and left.
        rects[at(w)].top = top;
        rects[at(w)].left = left;
    }
    void resize(LayoutWindow w, int width, int height) override
    {
        rects[at(w)].width = width;
        rects[at(w)].height = height;
    }
    bool isShown(LayoutWindow w) const override { return shown[at(w)]; }
    void setShown(LayoutWindow w, bool s) override { shown[at(w)] = s; }
    bool mcduDisplayOnly() const override { return displayOnly; }
    void setMcduDisplayOnly(bool checked) override { displayOnly = checked; }
    WindowRect mcduViewerRect() const override { return viewer; }
    void moveMcduViewer(int top, int left) override
    {
        viewer.top = top;
        viewer.left = left;
    }
};

} // namespace

TEST(WindowLayouts, ValuesWithoutMeaningDoNotSpoilWindowsOrAngles)
{
    model::Fmgs fmgs;
    timing::ManualClock clock;
    shell::AntiAliasingSelector aa(clock, {});
    FakeWindows windows;
    // The other windows start hidden, so a 2 or -1 taken as true would show up below.
    windows.shown[0] = true;
    // Opposite nonzero angles reveal both a reset to 0 and a mix-up of the two roots.
    model::sceneRoot(fmgs.scene, model::PfdRootName).setPitchAngle(90);
    model::sceneRoot(fmgs.scene, model::EwdRootName).setPitchAngle(-90);

    shell::WindowLayouts layouts{};
    layouts[0].Shown = 0; // the server window stays shown
    layouts[1].Rotation = std::numeric_limits<long double>::quiet_NaN();
    layouts[1].Shown = 2;          // only 1 counts as shown
    layouts[5].Rotation = 1e4000L; // beyond single precision
    layouts[5].Shown = -1;
    layouts[0].AntiAliasing = 1;
    layouts[1].AntiAliasing = 77; // held within the selector's range
    shell::applyWindowLayouts(layouts, windows, fmgs.scene, aa);

    EXPECT_TRUE(windows.shown[0]);
    EXPECT_FALSE(windows.shown[1]);
    EXPECT_FALSE(windows.shown[5]);
    EXPECT_EQ(model::sceneRoot(fmgs.scene, model::PfdRootName).pitchAngle(), 90.0f);
    EXPECT_EQ(model::sceneRoot(fmgs.scene, model::EwdRootName).pitchAngle(), -90.0f);
    // The 77 of entry 1 ends as 4; the 1 of entry 0 does not decide the result.
    EXPECT_EQ(aa.position(), 4);

    shell::collectWindowLayouts(layouts, windows, fmgs.scene, aa.position());
    EXPECT_EQ(layouts[1].Shown, 0);
    // NaN equals nothing, so this also fails if collect leaves the old rotation in place.
    EXPECT_EQ(layouts[1].Rotation, 90.0L);
    EXPECT_EQ(layouts[5].Shown, 0);
    EXPECT_EQ(layouts[5].Rotation, -90.0L);
    EXPECT_EQ(layouts[0].Shown, 1);
}
