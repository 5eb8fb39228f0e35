// The flight mode annunciator: what the strip shows in the phases of a
// flight, and the few things it keeps or hides across passes.

#include "platform/scene/objects.h"
#include "server/cycle/flight_mode_annunciator.h"
#include "server/model/fmgs.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using cycle::FmaBlue;
using cycle::FmaGreen;
using cycle::FmaWhite;

// What one scene object should show; no colour means any.
struct Shown
{
    const char* name;
    // Compared even when the object is hidden, so an expectation with visible false must still
    // give the exact text.
    const char* text;
    bool visible;
    std::optional<scene::Rgba> colour = std::nullopt;
};

// One aircraft state and what the strip should show for it. The phase is a label for failure
// messages, but the test also compares it with "take-off" and "ILS approach" to choose its last
// two expectations, so renaming a case changes what is checked.
struct FlightCase
{
    const char* phase;
    std::function<void(model::Fmgs&)> set;
    std::vector<Shown> expected;
};

// The arrival with an ILS approach chosen.
model::TselAPPR ils26L()
{
    // The name and the ILS flag are both needed for CAT 3 DUAL; the flag alone leaves those two
    // texts empty, as the end of the approach column test shows.
    model::TselAPPR a;
    a.ApprName = "ILS26L";
    a.IlsApproach = true;
    return a;
}

// One pass of the annunciator on a strip bound to this aircraft's scene.
void draw(model::Fmgs& fmgs)
{
    // The strip is bound anew for each draw and then dropped, so it carries nothing itself: texts
    // that stay from one draw to the next live in the scene of fmgs.
    cycle::FmaStrip strip(fmgs.scene);
    cycle::DrawFma(fmgs, strip);
}

// Text and visibility are always compared, the colour only when the expectation names one. A
// missing object ends this check before the pointer is used, and the caller goes on with its next
// expectation.
void check(const model::Fmgs& fmgs, const Shown& e, const char* phase)
{
    const auto* t = fmgs.scene.find<scene::Text>(e.name);
    ASSERT_NE(t, nullptr) << e.name;
    EXPECT_EQ(t->text, e.text) << phase << ": " << e.name;
    EXPECT_EQ(t->visible, e.visible) << phase << ": " << e.name;
    if (e.colour) {
        EXPECT_EQ(t->material.emission, *e.colour) << phase << ": " << e.name;
    }
}

bool visible(const model::Fmgs& fmgs, const char* name)
{
    // The result of find is used without a check, so the name must be one that exists in the
    // scene.
    return fmgs.scene.find(name)->visible;
}

TEST(Fma, ShowsTheModesOfEachPhaseOfAFlight)
{
    const std::vector<FlightCase> cases = {
        {"take-off",
         [](model::Fmgs& f) {
             f.cycle.FlightPhase = "TAKEOFF";
             // Armed but not active: the A/THR text is expected in blue. The climb case sets both
             // flags and expects it in white.
             f.core.AthrArmed = true;
             f.core.ThrLeverToga = true;
             // Below the thrust reduction altitude of 1500 ft, so the third line of column 1 has
             // no lever prompt yet.
             f.core.Altitude = 400;
             f.fpln.ActivePerf.thrRedFt = 1500;
             f.cycle.FmaVerticalActive = "";
             f.cycle.FmaVerticalArmed = "CLB";
             f.cycle.FmaLateralActive = "";
             f.cycle.FmaLateralArmed = "NAV";
             f.cycle.FdOn = true;
         },
         {{"L1col1", "MAN", true, FmaWhite},
          {"L2col1", "TOGA", true, FmaWhite},
          {"L3col1", "", false},
          {"L1Col2", "SRS", true, FmaGreen}, // no mode string holds it
          {"L2Col2", "CLB", true, FmaBlue},
          {"L1Col3", "", true, FmaGreen},
          {"L2Col3", "NAV", true, FmaBlue},
          {"L1col5", "", false},
          {"L2col5", "1FD2", true, FmaWhite},
          {"L3Col5", "A/THR", true, FmaBlue}}},
        {"climb",
         [](model::Fmgs& f) {
             f.cycle.FlightPhase = "CLIMB";
             f.core.AthrArmed = true;
             f.core.AthrActive = true;
             f.core.ThrLeverCl = true;
             f.cycle.Ap1Engaged = true;
             // With this flag set the mode string "CLB" is shown as "OP CLB". The descent case
             // leaves it unset and shows "DES" unchanged.
             f.cycle.AltSelected = true;
             f.cycle.FmaVerticalActive = "CLB";
             f.cycle.FmaVerticalArmed = "ALT";
             f.cycle.FmaLateralActive = "NAV";
             f.cycle.FmaLateralArmed = "";
         },
         {{"L1col1", "THR CLB", true, FmaGreen},
          {"L2col1", "", false},
          {"L1Col2", "OP CLB", true, FmaGreen},
          {"L2Col2", "ALT", true, FmaBlue},
          {"L1Col3", "NAV", true, FmaGreen},
          {"L2Col3", "", true, FmaBlue},
          {"L1col5", "AP1", true, FmaWhite},
          {"L3Col5", "A/THR", true, FmaWhite}}},
        {"cruise",
         [](model::Fmgs& f) {
             f.cycle.FlightPhase = "CRZ";
             f.core.AthrArmed = true;
             f.core.AthrActive = true;
             f.core.AthrSpeedHold = true;
             f.cycle.Ap1Engaged = true;
             f.cycle.FmaVerticalActive = "ALT";
             f.cycle.FmaLateralActive = "NAV";
             // 20 ft off the cruise level, 350 * 100 = 35000 ft, so the match is not an exact one.
             // The constraint target is the same altitude, which makes both readings of "ALT"
             // possible.
             f.core.Altitude = 35020;
             f.fpln.ActiveInitA.CruiseFl = 350;
             f.cycle.AltConstraintTarget = 35000; // the cruise level wins
         },
         {{"L1col1", "SPEED", true, FmaGreen},
          {"L1Col2", "ALT CRZ", true, FmaGreen},
          {"L1Col3", "NAV", true, FmaGreen}}},
        {"descent",
         [](model::Fmgs& f) {
             f.cycle.FlightPhase = "DES";
             f.core.AthrArmed = true;
             f.core.AthrActive = true;
             f.core.ThrLeverIdle = true;
             f.cycle.Ap1Engaged = true;
             f.cycle.FmaVerticalActive = "DES";
             f.cycle.FmaVerticalArmed = "ALT";
             f.cycle.FmaLateralActive = "NAV";
             // 50 ft from the constraint target, yet the armed mode is still shown as plain "ALT"
             // and the active one as "DES".
             f.core.Altitude = 20000;
             f.cycle.AltConstraintTarget = 20050;
         },
         {{"L1col1", "THR IDLE", true, FmaGreen},
          {"L1Col2", "DES", true, FmaGreen},
          {"L2Col2", "ALT", true, FmaBlue}}},
        {"ILS approach",
         [](model::Fmgs& f) {
             f.cycle.FlightPhase = "APPR";
             f.core.AthrArmed = true;
             f.core.AthrActive = true;
             f.core.AthrSpeedHold = true;
             f.cycle.Ap1Engaged = true;
             f.cycle.ApprArmed = true;
             f.fpln.ActiveArrival = ils26L();
             // -999 stands for no value. With only the decision height entered, the label is "
             // DH", its two leading spaces included, and the number goes to datext.
             f.fpln.ActivePerf.mdaFt = -999;
             f.fpln.ActivePerf.dhFt = 200;
             f.cycle.FmaVerticalActive = "G/S";
             f.cycle.FmaLateralActive = "LOC";
             f.core.GsCaptured = true;
             f.core.LocCaptured = true;
             // Low enough for the common LAND text. The texts of columns 2 and 3 are then emptied
             // while their objects stay visible; only the dividing linecommon is hidden.
             f.core.RadioAltitude = 300;
         },
         {{"L1col1", "SPEED", true, FmaGreen},
          {"L1Col4", "CAT 3", true, FmaWhite},
          {"L2Col4", "DUAL", true, FmaWhite},
          {"L3Col4", "  DH", true, FmaWhite},
          {"datext", "200", true},
          {"APFDcommonText", "LAND", true},
          {"L1Col2", "", true},
          {"L2Col2", "", true},
          {"L1Col3", "", true},
          {"L2Col3", "", true}}},
    };
    for (const auto& c : cases) {
        model::Fmgs fmgs;
        // Neither minimum is entered unless the case sets one, so this must come before c.set.
        // Each case also gets a new Fmgs, so no text is left over from the previous one.
        fmgs.fpln.ActivePerf.mdaFt = -999;
        fmgs.fpln.ActivePerf.dhFt = -999;
        c.set(fmgs);
        draw(fmgs);
        for (const Shown& e : c.expected)
            check(fmgs, e, c.phase);
        const bool landing = std::string(c.phase) == "ILS approach";
        EXPECT_EQ(visible(fmgs, "linecommon"), !landing) << c.phase;
        EXPECT_EQ(visible(fmgs, "mantogawhitebox"), std::string(c.phase) == "take-off") << c.phase;
    }
}

// Pins the limits from both sides: 400 ft still shows the columns and 399 LAND, 41 still LAND and
// 40 FLARE. ROLL OUT is tested at zero height with the ground flag set.
TEST(Fma, LandingModesFollowTheRadioAltitude)
{
    const struct
    {
        long double radioAltitude;
        bool onGround;
        const char* common; // nullptr: the columns show again
    } cases[] = {
        {400, false, nullptr}, {399, false, "LAND"},  {41, false, "LAND"},
        {40, false, "FLARE"},  {0, true, "ROLL OUT"},
    };
    for (const auto& c : cases) {
        model::Fmgs fmgs;
        fmgs.fpln.ActiveArrival = ils26L();
        fmgs.core.GsCaptured = fmgs.core.LocCaptured = true;
        fmgs.cycle.Ap1Engaged = true;
        fmgs.cycle.FmaVerticalActive = "G/S";
        fmgs.cycle.FmaLateralActive = "LOC";
        fmgs.core.RadioAltitude = c.radioAltitude;
        // The ground condition reaches the annunciator through this flag here; the height of 0 is
        // not the only thing that changes in the last case.
        fmgs.core.LocApprArmInhibit = c.onGround;
        draw(fmgs);
        const auto& common = *fmgs.scene.find<scene::Text>("APFDcommonText");
        EXPECT_EQ(common.visible, c.common != nullptr) << c.radioAltitude;
        // When the columns are back, only the visibility of the common text is checked, not what
        // it still contains.
        if (c.common) {
            EXPECT_EQ(common.text, c.common);
        }
        EXPECT_EQ(fmgs.scene.find<scene::Text>("L1Col3")->text, c.common ? "" : "LOC");
        EXPECT_EQ(visible(fmgs, "linecommon"), c.common == nullptr);
    }
}

// All four draws use the same fmgs on purpose, since the point is what an earlier draw leaves in
// the scene.
TEST(Fma, ApproachColumnStaysWhenApprIsDisarmed)
{
    model::Fmgs fmgs;
    fmgs.cycle.ApprArmed = true;
    fmgs.fpln.ActiveArrival = ils26L();
    fmgs.fpln.ActivePerf.mdaFt = -999;
    // -998 is a value of its own, not the -999 of an empty field: it gives "NO DH" with an empty
    // number.
    fmgs.fpln.ActivePerf.dhFt = -998;
    draw(fmgs);
    check(fmgs, {"L3Col4", "NO DH", true, FmaWhite}, "NO DH");
    check(fmgs, {"datext", "", true}, "NO DH");

    // The arrival and the minimum change while the approach is disarmed, and the next draw must
    // leave the column as it was. The new data appears only when the approach is armed again.
    fmgs.cycle.ApprArmed = false;
    fmgs.fpln.ActiveArrival.IlsApproach = false;
    fmgs.fpln.ActivePerf.mdaFt = 480;
    draw(fmgs);
    check(fmgs, {"L1Col4", "CAT 3", true}, "disarmed");
    check(fmgs, {"L2Col4", "DUAL", true}, "disarmed");
    check(fmgs, {"L3Col4", "NO DH", true}, "disarmed");

    fmgs.cycle.ApprArmed = true; // not an ILS approach: MDA, no CAT 3
    draw(fmgs);
    check(fmgs, {"L1Col4", "", true}, "non-ILS");
    check(fmgs, {"L2Col4", "", true}, "non-ILS");
    check(fmgs, {"L3Col4", "MDA", true}, "non-ILS");
    check(fmgs, {"datext", "480", true}, "non-ILS");

    // Clears the approach name as well, so the next line sets the ILS kind with no approach behind
    // it.
    fmgs.fpln.ActiveArrival = {};
    fmgs.fpln.ActiveArrival.IlsApproach = true; // the kind, no approach chosen
    draw(fmgs);
    check(fmgs, {"L1Col4", "", true}, "no approach chosen");
    check(fmgs, {"L2Col4", "", true}, "no approach chosen");
}

TEST(Fma, VerticalSpeedValueLeverClimbAndDisengagedAutopilot)
{
    model::Fmgs fmgs;
    fmgs.cycle.FmaVerticalActive = "V/S";
    fmgs.cycle.FmaLateralActive = "HDG";
    fmgs.core.ApVerticalSpeed = -1000.4L;
    fmgs.core.ThrLeverToga = true; // autothrust off: column 1 hidden, LVR CLB still
    // Exactly at the thrust reduction altitude, which already counts as reached: 1500 shows LVR
    // CLB, and 1499 further down clears it.
    fmgs.core.Altitude = 1500;
    fmgs.fpln.ActivePerf.thrRedFt = 1500;
    draw(fmgs);
    check(fmgs, {"VSfmaText", ":-1000", true}, "V/S");
    check(fmgs, {"L1Col2", "", true}, "AP off"); // cleared, the lateral mode stays
    check(fmgs, {"L1Col3", "HDG", true, FmaGreen}, "AP off");
    // The text is still written while the autothrust is off; only its visibility changes.
    check(fmgs, {"L1col1", "MAN", false}, "A/THR off");
    check(fmgs, {"L3col1", "LVR CLB", true, FmaWhite}, "A/THR off");
    check(fmgs, {"L3Col5", "", false}, "A/THR off");

    // Leaving V/S must hide the value text that the first draw made visible.
    fmgs.cycle.FmaVerticalActive = "ALT";
    fmgs.core.Altitude = 1499;
    draw(fmgs);
    EXPECT_FALSE(visible(fmgs, "VSfmaText"));
    check(fmgs, {"L3col1", "", true}, "below THR RED");
}

} // namespace
