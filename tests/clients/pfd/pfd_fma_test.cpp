// The flight mode annunciator of the redraw, with frame and batch values set
// here: each column's cases, the common landing modes and the colours.

#include "clients/pfd/pfd_fma.h"
#include "common/pfd/pfd_shapes.h"
#include "tests/clients/pfd/pfd_redraw_fixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace pfd;

namespace {

class FmaStep : public pfd::testing::RedrawFixture
{
protected:
    void draw() { drawFlightModeAnnunciator(o, sim, frame); }
    // Line and column count from 1 as on the display, while the array counts from 0, so 0 is not a
    // valid argument.
    scene::Text& at(int line, int column) { return *o.fmaTexts[line - 1][column - 1]; }
};

// Compares red, green and blue with the wanted colour but always asks for an alpha of 1, whatever
// alpha c carries, so a text faded out in the right colour still fails.
void expectColour(const scene::Node& n, scene::Rgba c)
{
    EXPECT_EQ(n.material.emission->r, c.r) << n.name();
    EXPECT_EQ(n.material.emission->g, c.g) << n.name();
    EXPECT_EQ(n.material.emission->b, c.b) << n.name();
    EXPECT_EQ(n.material.emission->a, 1) << n.name();
}

TEST_F(FmaStep, AutothrustColumnFirstMatchingRow)
{
    using namespace shapes;
    struct Case
    {
        const char* name;
        // Sets the flags of one row on a fresh frame. A lambda without captures converts to this
        // plain function pointer, so the table needs no other state.
        void (*set)(PfdFrameValues&);
        const char* line1; // nullptr: hidden
        const char* line2; // nullptr: hidden
        scene::Rgba colour;
        bool floorBox, togaBox;
    };
    // The rows stand in order of precedence, and several set more than one flag to prove it: alpha
    // floor wins over the lever at TOGA, TOGA over speed mode, and speed over mach. An empty
    // second line is visible without text, which differs from nullptr, a hidden one. The last row
    // shows that the idle lever without a descent mode matches nothing.
    const Case cases[] = {
        {"floor over toga",
         [](PfdFrameValues& f) { f.AlphaFloor = f.ThrLeverToga = f.AthrSpeedMode = true; },
         "A.FLOOR", "", White, true, false},
        {"toga lock", [](PfdFrameValues& f) { f.TogaLock = f.ThrLeverToga = true; }, "TOGA LK", "",
         White, true, false},
        {"man toga", [](PfdFrameValues& f) { f.ThrLeverToga = f.AthrSpeedMode = true; }, "MAN",
         "TOGA", White, false, true},
        {"speed", [](PfdFrameValues& f) { f.AthrSpeedMode = f.AthrMachMode = true; }, "SPEED",
         nullptr, Green, false, false},
        {"mach", [](PfdFrameValues& f) { f.AthrMachMode = true; }, "MACH", nullptr, Green, false,
         false},
        {"climb phase",
         [](PfdFrameValues& f) {
             // The flight phase alone is enough here, with no vertical mode set; the row for CLB
             // reaches the same text from the vertical mode.
             f.FlightPhase = "CLIMB";
             f.ThrLeverCl = true;
         },
         "THR CLB", nullptr, Green, false, false},
        {"idle descent",
         [](PfdFrameValues& f) {
             f.ThrLeverIdle = true;
             f.FmaVerticalActive = "DES";
         },
         "THR IDLE", nullptr, Green, false, false},
        {"clb mode",
         [](PfdFrameValues& f) {
             f.FmaVerticalActive = "CLB";
             f.ThrLeverCl = true;
         },
         "THR CLB", nullptr, Green, false, false},
        {"none", [](PfdFrameValues& f) { f.ThrLeverIdle = true; }, nullptr, nullptr, White, false,
         false},
    };
    for (const Case& c : cases) {
        // Without this reset the flags of earlier rows would stay set and an earlier match would
        // hide the row under test. Autothrust is armed again after it, since the column is hidden
        // while disarmed.
        frame = {};
        frame.AthrArmed = true;
        c.set(frame);
        draw();
        EXPECT_EQ(at(1, 1).visible, c.line1 != nullptr) << c.name;
        EXPECT_EQ(at(2, 1).visible, c.line2 != nullptr) << c.name;
        if (c.line1 != nullptr) {
            EXPECT_EQ(at(1, 1).text, c.line1) << c.name;
            expectColour(at(1, 1), c.colour);
        }
        if (c.line2 != nullptr) {
            EXPECT_EQ(at(2, 1).text, c.line2) << c.name;
        }
        EXPECT_EQ(o.fmaFloorBox->visible, c.floorBox) << c.name;
        EXPECT_EQ(o.fmaTogaBox->visible, c.togaBox) << c.name;
    }
}

// The lever reminder on line three does not depend on the autothrust being armed. It appears from
// the thrust reduction altitude itself, so 1500 shows it and 1499 empties it.
TEST_F(FmaStep, AutothrustOffHidesColumnOneButLeverReminderStays)
{
    frame.AthrArmed = false;
    frame.AlphaFloor = false;
    frame.ThrLeverToga = true;
    frame.ThrustReductionAltitude = 1500;
    sim.Altitude = 1500;
    draw();
    EXPECT_FALSE(at(1, 1).visible);
    EXPECT_FALSE(at(2, 1).visible);
    EXPECT_FALSE(o.fmaFloorBox->visible);
    EXPECT_FALSE(o.fmaTogaBox->visible);
    EXPECT_EQ(at(3, 1).text, "LVR CLB");
    EXPECT_TRUE(at(3, 1).visible);

    sim.Altitude = 1499;
    draw();
    EXPECT_EQ(at(3, 1).text, "");
    // The altitude is well above the reduction altitude, so the empty text can come from the TOGA
    // lock alone.
    frame.TogaLock = true;
    sim.Altitude = 5000;
    draw();
    EXPECT_EQ(at(3, 1).text, "");
}

TEST_F(FmaStep, ApproachColumnMinimumAndKeptWhenDisarmed)
{
    struct Case
    {
        bool ils;
        // -999 stands for a minimum that is not set, and a dh of -998 gives NO DH. When both are
        // set, as with 450 and 200, the MDA is the one shown.
        int mda, dh;
        const char *line1, *line3, *value;
    };
    for (const Case& c :
         {Case{false, -999, 200, "", "  DH", "200"}, Case{true, 450, 200, "CAT 3", "MDA", "450"},
          Case{true, -999, -998, "CAT 3", "NO DH", ""}, Case{false, -999, -999, "", "", ""}}) {
        frame.ApprArmed = true;
        frame.IlsApproach = c.ils;
        frame.Mda = c.mda;
        frame.Dh = c.dh;
        draw();
        EXPECT_EQ(at(1, 4).text, c.line1) << c.line3;
        EXPECT_EQ(at(2, 4).text, c.ils ? "DUAL" : "") << c.line3;
        EXPECT_EQ(at(3, 4).text, c.line3);
        EXPECT_EQ(o.fmaMinimumValue->text, c.value) << c.line3;
        EXPECT_TRUE(at(1, 4).visible);
        for (int line : {1, 2, 3})
            expectColour(at(line, 4), shapes::White);
    }
    // The last case left the column blank, so a decision height is drawn first to have something
    // to keep.
    frame.Dh = 200;
    draw();
    // The height is cleared together with the arming. A column still being redrawn would go blank,
    // so the old texts prove that a disarmed approach leaves it untouched.
    frame.ApprArmed = false;
    frame.Dh = -999;
    draw();
    EXPECT_EQ(at(3, 4).text, "  DH");
    EXPECT_EQ(o.fmaMinimumValue->text, "200");
}

TEST_F(FmaStep, VerticalColumnCruiseConstraintAndTakeoff)
{
    frame.Ap1Engaged = true;
    frame.FmaVerticalActive = "ALT";
    frame.FmaVerticalArmed = "G/S";
    // Flight level 350 is 35000 ft: 35020 is 20 ft away and counts as cruise, 35100 is 100 ft away
    // and does not. Around the 12000 ft constraint 50 ft still counts and 100 ft does not.
    frame.CruiseFlightLevel = 350;
    frame.AltitudeConstraint = 12000;
    struct Case
    {
        double altitude;
        const char* text;
    };
    for (const Case& c : {Case{35020, "ALT CRZ"}, Case{35100, "ALT"}, Case{11950, "ALT CSTR"},
                          Case{12100, "ALT"}}) {
        sim.Altitude = c.altitude;
        draw();
        EXPECT_EQ(at(1, 2).text, c.text) << c.altitude;
        expectColour(at(1, 2), shapes::Green);
    }
    EXPECT_EQ(at(2, 2).text, "G/S");
    expectColour(at(2, 2), shapes::Cyan);

    frame.FlightPhase = "TAKEOFF";
    draw();
    EXPECT_EQ(at(1, 2).text, "SRS");

    // The phase leaves TAKEOFF so that SRS cannot interfere, and the autopilot goes off. This
    // empties the active vertical mode, while the armed one and both lateral modes stay.
    frame.FlightPhase = "CRUISE";
    frame.Ap1Engaged = false;
    frame.FmaLateralActive = "NAV";
    frame.FmaLateralArmed = "LOC";
    draw();
    EXPECT_EQ(at(1, 2).text, "");
    EXPECT_EQ(at(2, 2).text, "G/S");
    EXPECT_EQ(at(1, 3).text, "NAV");
    EXPECT_EQ(at(2, 3).text, "LOC");
    expectColour(at(1, 3), shapes::Green);
    expectColour(at(2, 3), shapes::Cyan);
    EXPECT_TRUE(o.fmaSeparator->visible);
}

TEST_F(FmaStep, VerticalSpeedTargetKeepsItsColour)
{
    // Taken before the first draw, because the step must write the text and leave the colour the
    // scene was built with.
    const scene::Rgba start = o.fmaVsValue->material.emission;
    frame.FmaVerticalActive = "V/S";
    sim.ApVerticalSpeed = -1000;
    draw();
    EXPECT_EQ(o.fmaVsValue->text, ":-1000");
    EXPECT_TRUE(o.fmaVsValue->visible);
    expectColour(*o.fmaVsValue, start);
    frame.FmaVerticalActive = "ALT";
    draw();
    EXPECT_FALSE(o.fmaVsValue->visible);
}

TEST_F(FmaStep, CommonLandingModesOverColumnsTwoAndThree)
{
    frame.GsCaptured = frame.LocCaptured = frame.IlsApproach = true;
    frame.Ap1Engaged = true;
    frame.FmaVerticalActive = "G/S";
    frame.FmaLateralActive = "LOC";
    struct Case
    {
        double radioAltitude;
        bool onGround;
        const char* mode; // nullptr: the columns show
    };
    // The 400 ft case stands between two common modes on purpose: the common text has to hide
    // again and the columns must get back the texts that LAND had emptied. LAND therefore holds at
    // 300 ft but not at 400, and ROLL OUT needs the ground.
    for (const Case& c : {Case{300, false, "LAND"}, Case{400, false, nullptr},
                          Case{40, false, "FLARE"}, Case{0, true, "ROLL OUT"}}) {
        sim.RadioAltitude = c.radioAltitude;
        sim.OnGround = c.onGround;
        draw();
        const std::string what = std::to_string(c.radioAltitude);
        EXPECT_EQ(o.fmaCommonText->visible, c.mode != nullptr) << what;
        EXPECT_EQ(o.fmaSeparator->visible, c.mode == nullptr) << what;
        if (c.mode != nullptr) {
            EXPECT_EQ(o.fmaCommonText->text, c.mode);
            // A common mode empties all three lines of both columns; otherwise their old texts
            // would lie under it.
            for (int line : {1, 2, 3})
                for (int column : {2, 3})
                    EXPECT_EQ(at(line, column).text, "") << what << " " << line << column;
        } else {
            EXPECT_EQ(at(1, 2).text, "G/S");
            EXPECT_EQ(at(1, 3).text, "LOC");
        }
    }
}

TEST_F(FmaStep, EngagementColumn)
{
    struct Case
    {
        bool fd, foFd;
        const char* text;
    };
    // The left half comes from the frame and the right half from the simulator batch. A side that
    // is off turns into a dash, and with both off the FD letters go as well.
    for (const Case& c : {Case{true, true, "1FD2"}, Case{true, false, "1FD-"},
                          Case{false, true, "-FD2"}, Case{false, false, "--"}}) {
        frame.FdOn = c.fd;
        sim.FoFdOn = c.foFd;
        draw();
        EXPECT_EQ(at(2, 5).text, c.text);
        EXPECT_TRUE(at(2, 5).visible);
    }
    EXPECT_FALSE(at(1, 5).visible);
    frame.Ap1Engaged = true;
    draw();
    EXPECT_EQ(at(1, 5).text, "AP1");
    EXPECT_TRUE(at(1, 5).visible);

    // Active wins over armed: cyan needs armed without active, and active alone is already white.
    // With neither, the text is hidden.
    for (const auto& [armed, active, colour] :
         {std::tuple{true, false, shapes::Cyan}, std::tuple{true, true, shapes::White},
          std::tuple{false, true, shapes::White}}) {
        frame.AthrArmed = armed;
        frame.AthrActive = active;
        draw();
        EXPECT_EQ(at(3, 5).text, "A/THR");
        EXPECT_TRUE(at(3, 5).visible);
        expectColour(at(3, 5), colour);
    }
    frame.AthrArmed = frame.AthrActive = false;
    draw();
    EXPECT_FALSE(at(3, 5).visible);
}

} // namespace
