// The server's ND window frames the ND branch as nd-display does: 90.7
// pixels a unit round the rose's centre.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/shell/nd_window.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr int Size = 525;
constexpr double Centre = Size / 2.0;
constexpr double PixelsPerUnit = 90.7;

class NdWindowTest : public testsupport::QtApplicationTest<QApplication>
{
protected:
    QImage picture() { return window.viewer().renderToImage(QSize(Size, Size)); }

    model::Fmgs fmgs;
    shell::NdWindow window{fmgs, {}};
};

bool white(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150;
}

// The pixel `radius` pixels from the centre, `degrees` clockwise from the top.
QRgb along(const QImage& image, double degrees, double radius)
{
    const double a = degrees * std::numbers::pi / 180;
    return image.pixel(static_cast<int>(Centre + radius * std::sin(a)),
                       static_cast<int>(Centre - radius * std::cos(a)));
}

// Columns holding white pixels in a band of rows round `y`.
int whiteColumns(const QImage& image, int y)
{
    int columns = 0;
    for (int x = 0; x < Size; ++x)
        for (int dy = -8; dy <= 8; ++dy)
            if (white(image.pixel(x, y + dy))) {
                ++columns;
                break;
            }
    return columns;
}

TEST_F(NdWindowTest, RoseRingLiesTwoUnitsFromTheCentre)
{
    EXPECT_NEAR(window.viewer().camera().pixelsPerUnit(), PixelsPerUnit, 0.05);
    const QImage image = picture();
    const double ring = 2 * PixelsPerUnit; // 181 pixels
    // Between the graduations, which stand every 5 degrees.
    for (double angle : {7.0, 97.0, 187.0, 277.0}) {
        bool onRing = false;
        for (double r = ring - 4; r <= ring + 1; r += 0.5)
            onRing = onRing || white(along(image, angle, r));
        EXPECT_TRUE(onRing) << angle;
        EXPECT_FALSE(white(along(image, angle, ring - 12))) << angle;
        EXPECT_FALSE(white(along(image, angle, ring + 14))) << angle;
    }
}

TEST_F(NdWindowTest, HeadingZeroIsAtTheTop)
{
    const QImage image = picture();
    const int top = static_cast<int>(Centre - 2.3 * PixelsPerUnit);
    const int bottom = static_cast<int>(Centre + 2.3 * PixelsPerUnit);
    // "0" alone at the top, "18" at the bottom.
    const int topColumns = whiteColumns(image, top);
    EXPECT_GT(topColumns, 3);
    EXPECT_LT(topColumns, whiteColumns(image, bottom));
    bool centred = false;
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -8; dy <= 8; ++dy)
            centred = centred || white(image.pixel(static_cast<int>(Centre) + dx, top + dy));
    EXPECT_TRUE(centred);
}

TEST_F(NdWindowTest, HiddenPoolsDrawNothing)
{
    const QImage before = picture();
    nd::NdPools& p = fmgs.ndmap.Pools;
    // A symbol the publish shows is drawn...
    p.TcasTaSymbols[0]->position = {-0.05f, 1, -1};
    p.TcasTaSymbols[0]->visible = true;
    EXPECT_NE(picture(), before);
    p.TcasTaSymbols[0]->visible = false;
    // ...but without the pools that start hidden or empty the picture is the same.
    auto drop = [](auto& pool) {
        for (scene::Node* n : pool)
            n->parent()->deleteChild(*n);
    };
    drop(p.ActiveHoldLines);
    drop(p.SecondaryHoldLines);
    drop(p.TcasUpArrows);
    drop(p.TcasDownArrows);
    drop(p.TcasAltTexts);
    drop(p.TcasTaSymbols);
    drop(p.TcasRaSymbols);
    drop(p.TcasOtherSymbols);
    drop(p.TcasProxSymbols);
    drop(p.ActivePathLines);
    drop(p.SecondaryPathLines);
    drop(p.TurnArcLines);
    EXPECT_EQ(picture(), before);
}

// The main cycle's ND block switches the picture: the arc ring, 4 units
// round a point 2 units below the centre, is drawn in ARC only.
TEST_F(NdWindowTest, ArcRingShowsInArcModeOnly)
{
    simlink::MemoryLink link;
    link.open();
    timing::ManualClock clock;
    cycle::MainCycle cycle(fmgs, link, clock);
    cycle::FcuPanel panel(fmgs, link, clock);
    cycle.setFcuPanel(&panel);
    const double radius = 4 * PixelsPerUnit;
    const double arcCentre = Centre + 2 * PixelsPerUnit;
    // Whether white lies on the arc's circle `degrees` off its top, within
    // `inside` pixels inside it and `outside` pixels outside.
    auto onArc = [&](const QImage& image, double degrees, double inside, double outside) {
        const double a = degrees * std::numbers::pi / 180;
        for (double r = radius - inside; r <= radius + outside; r += 0.5)
            if (white(image.pixel(static_cast<int>(Centre + r * std::sin(a)),
                                  static_cast<int>(arcCentre - r * std::cos(a)))))
                return true;
        return false;
    };
    struct Case
    {
        cycle::FcuKey mode;
        bool arc;
    };
    for (const Case k : {Case{cycle::FcuKey::NAVmode, false}, Case{cycle::FcuKey::ARCmode, true},
                         Case{cycle::FcuKey::NAVmode, false}}) {
        panel.pressFcuKey(k.mode);
        cycle.pass();
        const QImage image = picture();
        // Clear of the rose's labels and of the arc's own graduations.
        for (double degrees : {-38.0, -33.0, 33.0, 38.0})
            EXPECT_EQ(onArc(image, degrees, 4, 1), k.arc)
                << degrees << " mode " << fmgs.cycle.NdMode;
        if (!k.arc) {
            for (double degrees : {-38.0, 38.0})
                EXPECT_FALSE(onArc(image, degrees, 8, 8)) << degrees;
        }
    }
}

} // namespace
