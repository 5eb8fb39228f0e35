// What pfd-display shows after full redraw passes, checked by pixels of an
// offscreen render: a cruise at FL350 and an ILS approach. With
// A320_PFD_PICTURES set to a folder the renders are kept there under their
// state's name, cruise.png, approach.png ... (scripts/pfd-screenshot).

#include "clients/pfd/redraw_pass.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/desktop_screen.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace pfd;

namespace {

int gArgc = 1;
char gName[] = "pfd_picture_test";
char* gArgv[] = {gName, nullptr};

constexpr double Unit = 75.6; // pixels per scene unit at the design size

const QColor Red(255, 0, 0), Black(0, 0, 0), Amber(217, 135, 26), Magenta(255, 0, 255),
    Green(50, 204, 50), DarkGreen(35, 142, 35), Sky(50, 153, 204), White(255, 255, 255),
    Grey(128, 128, 128), Cyan(0, 127, 255), Yellow(255, 255, 0);

bool near(QRgb p, const QColor& c, int tolerance = 24)
{
    return std::abs(qRed(p) - c.red()) <= tolerance &&
           std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

class PfdPictureStates : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            testsupport::useDesktopSizedScreen();
            new QApplication(gArgc, gArgv);
        }
    }

    PfdPictureStates()
    {
        frame.CaptainDisplayPower = true;
        frame.IrsAligned = true;
        frame.FdOn = true;
    }

    // Cruise at FL350, M.78, HDG-V/S with the bars.
    void cruise()
    {
        frame.FlightPhase = "CRZ";
        frame.FmaVerticalActive = "ALT CRZ";
        frame.FmaLateralActive = "NAV";
        frame.HdgVsMode = true;
        frame.ApAltitudeTarget = 350;
        frame.ApSpeedTarget = 270;
        frame.BaroStd = true;
        frame.TransitionAltitude = 5000;
        frame.ApproachTransitionAltitude = 5000;
        frame.Vle = 280;
        sim.Altitude = 35000;
        sim.GroundElevation = 400;
        sim.RadioAltitude = 34600;
        sim.Ias = 270;
        sim.Mach = 0.78;
        sim.BarberPoleSpeed = 310;
        sim.StallSpeedClean = 160;
        sim.StallSpeed = 120;
        sim.GreenDotSpeed = 230;
        sim.GearUp = true;
        sim.AttitudePitch = -2.5; // nose up
        sim.MagneticHeading = 92;
        sim.GroundSpeed = 450;
        sim.FdPitch = -2.5;
    }

    // An ILS approach at 2,000 ft, flaps 3, TRK-FPA with the bird and its
    // director, the localiser a dot right and a climb advisory.
    void approach()
    {
        frame.FlightPhase = "APPR";
        frame.FmaVerticalActive = "G/S";
        frame.FmaLateralActive = "LOC";
        frame.HdgVsMode = false;
        frame.LsOn = true;
        frame.ApAltitudeTarget = 30;
        frame.ApSpeedTarget = 140;
        frame.SpdSelected = true;
        frame.ApproachTransitionAltitude = 5000;
        frame.TransitionAltitude = 5000;
        frame.FlapSpeedLimits = {230, 215, 200, 185, 177};
        frame.Vle = 280;
        frame.RaActive = true;
        frame.RaTarget = 1500;
        frame.RaUp = true;
        sim.Altitude = 2000;
        sim.GroundElevation = 1500;
        sim.RadioAltitude = 500;
        sim.Ias = 140;
        sim.Mach = 0.21;
        sim.BarberPoleSpeed = 350;
        sim.StallSpeedClean = 160;
        sim.StallSpeed = 105;
        sim.GreenDotSpeed = 200;
        sim.FlapLever = 3;
        sim.FlapConfig = 3;
        sim.VerticalSpeed = -700;
        sim.AttitudePitch = 0;
        sim.AngleOfAttack = -3;
        sim.FdPitch = 1;
        sim.MagneticHeading = 265;
        sim.LocalizerCourse = 263;
        sim.GroundSpeed = 135;
        sim.BaroSetting = 1013;
        sim.LocNeedle = -20;
        sim.GsNeedle = 10;
        sim.IlsIdent = "IB";
        sim.TunedIlsFrequency = "110.30";
        sim.DmeDistance = 6.2;
        sim.IlsDmeAvailable = true;
        sim.GlideslopeAvailable = true;
        sim.IlsIsLocaliser = true;
        // The receiver's texts come with the frame.
        s.objects.ilsIdent->text = "IB";
        s.objects.ilsFrequency->text = "110.30";
    }

    // Passes enough for the smoothed bands to settle.
    QImage draw(const char* keepAs)
    {
        RedrawPass pass(s, frame, sim, false, blink);
        for (int k = 0; k < 300; ++k)
            pass.run();
        const scene::Node* roots[] = {s.GLDummyCube1};
        QImage img = renderer.renderImage(roots, pfdCamera(*s.GLDummyCube1, kDesignSceneScale),
                                          {kDesignWidth, kDesignHeight}, {});
        if (const char* folder = std::getenv("A320_PFD_PICTURES")) {
            QDir().mkpath(folder);
            img.save(QString("%1/%2.png").arg(folder, keepAs));
        }
        return img;
    }

    // The pixel `right` and `up` scene units from the centre.
    static QRgb at(const QImage& img, double right, double up)
    {
        return img.pixel(kDesignWidth / 2 + static_cast<int>(std::lround(right * Unit)),
                         kDesignHeight / 2 - static_cast<int>(std::lround(up * Unit)));
    }

    // Pixels near `colour` in the box of scene units [left, right] x [low, high].
    static int count(const QImage& img, const QColor& colour, double left, double right, double low,
                     double high, int tolerance = 24)
    {
        if (left > right) std::swap(left, right);
        int n = 0;
        const int x0 = kDesignWidth / 2 + static_cast<int>(std::lround(left * Unit));
        const int x1 = kDesignWidth / 2 + static_cast<int>(std::lround(right * Unit));
        const int y0 = kDesignHeight / 2 - static_cast<int>(std::lround(high * Unit));
        const int y1 = kDesignHeight / 2 - static_cast<int>(std::lround(low * Unit));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (near(img.pixel(x, y), colour, tolerance)) ++n;
        return n;
    }

    const PfdHandles& o() const { return s.objects; }

    timing::ManualClock clock;
    timing::Timer blink{clock, 500};
    scene::Scene sc;
    PfdScene s = buildPfdScene(sc.root());
    PfdFrameValues frame;
    PfdSimValues sim;
    scene::Renderer renderer;
};

} // namespace

// The maximum speed band red and black; the alpha protection band amber and
// black below the VLS line; the stall band solid red.
TEST_F(PfdPictureStates, SpeedBandsShowTheirSquares)
{
    cruise(); // VMAX 310 at 270 kt: the band from 1.4 up
    const QImage high = draw("cruise");
    // The band's column 2.16 left of the centre, under the tape's upper mask.
    EXPECT_GT(count(high, Red, -2.17, -2.15, 1.42, 1.72, 40), 10);
    EXPECT_GT(count(high, Black, -2.17, -2.15, 1.42, 1.72, 40), 10);

    approach(); // stall 105, alpha protection 124, VLS 129 at 140 kt
    const QImage low = draw("approach");
    // Alpha protection's column clear of the stall band, from 110 to 122 kt.
    EXPECT_GT(count(low, Amber, -2.23, -2.21, -1.05, -0.63, 40), 10);
    EXPECT_GT(count(low, Black, -2.23, -2.21, -1.05, -0.63, 40), 10);
    // The stall band below 105 kt, red throughout.
    const int stall = count(low, Red, -2.17, -2.15, -1.7, -1.3, 40);
    EXPECT_GT(stall, 20);
    EXPECT_EQ(count(low, Black, -2.17, -2.15, -1.7, -1.3, 40), 0);
}

// The frequency and DME texts go with the ident: a DME alone shows nothing.
TEST_F(PfdPictureStates, IlsTextsHideWithTheIdent)
{
    approach();
    EXPECT_GT(count(draw("approach"), Magenta, -3.35, -2.6, -3.05, -2.35, 60), 15);
    EXPECT_EQ(o().ilsDme->parent(), o().ilsIdent);
    EXPECT_EQ(o().ilsFrequency->parent(), o().ilsIdent);

    sim.IlsIsLocaliser = false;
    sim.IlsNoSignal = true;
    EXPECT_EQ(count(draw("no-ils"), Magenta, -3.35, -2.6, -3.05, -2.35, 60), 0);
}

// The ground line rises from the tape's foot to the ground: none at FL350,
// 0.2 high 500 ft above the ground.
TEST_F(PfdPictureStates, GroundLineRisesFromTheTapesFoot)
{
    cruise();
    EXPECT_EQ(count(draw("cruise"), Red, 2.11, 2.7, -1.74, -1.45, 40), 0);
    const auto& line = o().groundLine->nodes;
    EXPECT_FLOAT_EQ(line[0].y, -1.7f);
    EXPECT_FLOAT_EQ(line[1].y, -1.7f);

    approach();
    const QImage img = draw("approach");
    EXPECT_FLOAT_EQ(line[0].y, -1.7f);
    EXPECT_FLOAT_EQ(line[1].y, -1.5f);
    EXPECT_GT(count(img, Red, 2.6, 2.7, -1.66, -1.54, 40), 10);
    EXPECT_EQ(count(img, Red, 2.11, 2.7, -1.45, -1.3, 40), 0);
}

// Each band's node 0 (the larger height) stands on the needle's outer side,
// node 1 on its inner side: at the needle's own speed band edge and needle
// lie along one line, never across.
TEST_F(PfdPictureStates, AdvisoryBandEdgesRunAlongTheNeedle)
{
    approach();
    sim.VerticalSpeed = 1500;
    draw("advisory");
    const scene::Lines& needle = *o().vsNeedle;
    for (const scene::Polygon* band : {o().tcasGreen, o().tcasRed}) {
        const auto& n = band->nodes;
        EXPECT_GT(n[0].x, n[1].x);
        EXPECT_EQ(n[0].x > 3.2f, needle.nodes[1].x > 3.2f); // outer ends together
        EXPECT_EQ(n[1].x > 3.2f, needle.nodes[0].x > 3.2f);
        EXPECT_NEAR(n[0].y, needle.nodes[1].y, 1e-5);
        EXPECT_NEAR(n[1].y, needle.nodes[0].y, 1e-5);
        EXPECT_EQ(n[2].x, n[1].x); // the held ends keep their sides
        EXPECT_EQ(n[3].x, n[0].x);
    }
}

// The annunciator above the roll scale, the bank limits on the sphere, the
// pitch figures beside the line ends, the speed marks behind the tape's masks.
TEST_F(PfdPictureStates, NothingOverlapsWhereItShouldNot)
{
    cruise();
    QImage img = draw("cruise");
    EXPECT_EQ(o().fmaTexts[0][2]->text, "NAV");
    // Column 3, 0.45 left of the centre: no text on the sky under the pointer.
    EXPECT_EQ(count(img, Green, -0.75, -0.15, 2.4, 2.75, 40), 0);
    EXPECT_GT(count(img, Green, -0.75, -0.15, 3.3, 3.6, 40), 10);
    // No bank-limit marks on the tapes, but at the sphere's sides.
    EXPECT_EQ(count(img, Green, -2.45, -2.15, 0.8, 1.2, 40), 0);
    EXPECT_EQ(count(img, Green, 2.15, 2.45, 0.8, 1.2, 40), 0);
    EXPECT_GT(count(img, Green, -1.96, -1.75, 0.6, 1.1, 40), 3);
    EXPECT_GT(count(img, Green, 1.75, 1.96, 0.6, 1.1, 40), 3);

    approach(); // level: the 10 degree line at 1, 0.7 either side
    img = draw("approach");
    for (const double side : {-1.0, 1.0}) {
        // Where the old figure was, under the line's end: sky only.
        EXPECT_EQ(count(img, White, side * 0.5, side * 0.5 + side * 0.18, 0.9, 0.97, 100), 0);
        // The figure beside the end, and a gap between.
        EXPECT_GT(count(img, White, side * 0.78, side * 1.05, 0.93, 1.07, 100), 20);
        EXPECT_EQ(count(img, White, side * 0.72, side * 0.76, 0.93, 1.07, 100), 0);
    }

    // On the ground at 0 kt VR 142 stands far above the tape: masked.
    frame.FlightPhase = "PREFLIGHT";
    frame.VrSpeed = 142;
    frame.V1Speed = 140;
    frame.ApSpeedTarget = 40;
    sim.Ias = 0;
    sim.OnGround = true;
    img = draw("ground");
    EXPECT_TRUE(o().vrMark->visible);
    EXPECT_EQ(count(img, Magenta, -2.7, -1.95, 1.76, 4.5), 0);
}

// The altitude window in front of the selected altitude: level at the
// selected altitude the hundreds are read, not the target. 300 ft below it
// the target stands whole on the tape: its mark, its text and the text's end
// over the dark strip beside the rolling digits.
TEST_F(PfdPictureStates, AltitudeWindowStandsInFrontOfTheSelectedAltitude)
{
    cruise(); // FL350 selected
    const QImage level = draw("cruise");
    EXPECT_EQ(count(level, Cyan, 2.1, 2.96, -0.16, 0.16, 60), 0);
    EXPECT_GT(count(level, Green, 2.15, 2.6, -0.13, 0.13, 40), 60);

    sim.Altitude = 34700; // the target 0.9 up the tape
    const QImage below = draw("below-target");
    EXPECT_GT(count(below, Cyan, 2.1, 2.2, 0.82, 0.98, 60), 30);
    EXPECT_GT(count(below, Cyan, 2.2, 2.62, 0.82, 0.98, 60), 40);
    EXPECT_GT(count(below, Cyan, 2.62, 2.7, 0.82, 0.98, 60), 2);
}

// The tape's white right-hand edge runs behind the altitude window: not
// across the rolling digits nor through the window's yellow outline, which
// stays whole at its top and bottom; above and below the window it is drawn.
TEST_F(PfdPictureStates, AltitudeTapesEdgeRunsBehindTheWindow)
{
    for (const bool cruising : {true, false}) {
        SCOPED_TRACE(cruising ? "cruise" : "approach");
        cruising ? cruise() : approach();
        const QImage img = draw(cruising ? "cruise" : "approach");
        EXPECT_EQ(count(img, White, 2.62, 2.96, -0.3, 0.3, 40), 0);
        // The outline's two rows across the edge's four columns, all yellow.
        for (const double edge : {0.3, -0.3})
            EXPECT_EQ(count(img, Yellow, 2.69, 2.72, edge - 0.01, edge + 0.01, 60), 8) << edge;
        EXPECT_GT(count(img, White, 2.69, 2.72, 0.4, 1.6, 40), 80);
        EXPECT_GT(count(img, White, 2.69, 2.72, -1.6, -0.4, 40), 80);
    }
}

TEST_F(PfdPictureStates, FlightPathDirectorStandsWhereTheServerPutsIt)
{
    approach(); // director pitch 1, path offset -3
    draw("approach");
    EXPECT_NEAR(o().flightPathDirector->position.y, -(1 - -3) / 10.0, 1e-6);
}
