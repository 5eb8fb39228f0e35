/*
 * Rewrites the mode texts from the current values, addressing them as fmaTexts[line][column]. Each
 * column has its own rule for which mode wins, and most rules are chains where the first match
 * decides. The order of the calls matters at the end: drawCommonLandingMode blanks the two middle
 * columns and the separator, so it must follow the code that fills them.
 */
#include "clients/pfd/pfd_fma.h"

#include "common/pfd/pfd_shapes.h"
#include "platform/text/numbers.h"

#include <cmath>
#include <string>

namespace pfd {

namespace {

// Also makes the text visible, so a caller that wants it hidden must say so afterwards.
void show(scene::Text& t, std::string text, scene::Rgba colour)
{
    t.text = std::move(text);
    t.visible = true;
    t.material.emission = colour;
}

// One possible content of column 1: its two lines, the colour of the first, and which box
// surrounds it. The second line is drawn white whatever the colour here.
struct ThrustRow
{
    const char* line1;
    const char* line2;
    bool line2Shown;
    scene::Rgba colour;
    bool floorBox;
    bool togaBox;
};

// Column 1: the first case that holds decides; none hides it.
const ThrustRow* thrustRow(const PfdFrameValues& f)
{
    using namespace shapes;
    // Static, so the returned pointer stays valid after the call.
    static const ThrustRow floor{"A.FLOOR", "", true, White, true, false};
    static const ThrustRow togaLock{"TOGA LK", "", true, White, true, false};
    static const ThrustRow manToga{"MAN", "TOGA", true, White, false, true};
    static const ThrustRow speed{"SPEED", "", false, Green, false, false};
    static const ThrustRow mach{"MACH", "", false, Green, false, false};
    static const ThrustRow climb{"THR CLB", "", false, Green, false, false};
    static const ThrustRow idle{"THR IDLE", "", false, Green, false, false};
    // Tested before everything else: without the autothrust armed, even A.FLOOR and TOGA LK don't
    // appear.
    if (!f.AthrArmed) return nullptr;
    if (f.AlphaFloor) return &floor;
    if (f.TogaLock) return &togaLock;
    if (f.ThrLeverToga) return &manToga;
    if (f.AthrSpeedMode) return &speed;
    if (f.AthrMachMode) return &mach;
    // Climb is tested twice around idle. In the CLIMB phase with the lever at CL it wins whatever
    // the vertical mode; in other phases it needs the CLB mode and comes after THR IDLE.
    if (f.FlightPhase == "CLIMB" && f.ThrLeverCl) return &climb;
    if (f.ThrLeverIdle && f.FmaVerticalActive == "DES") return &idle;
    if (f.FmaVerticalActive == "CLB" && f.ThrLeverCl) return &climb;
    return nullptr;
}

void drawThrustColumn(const PfdHandles& o, const PfdFrameValues& f)
{
    scene::Text& l1 = *o.fmaTexts[0][0];
    scene::Text& l2 = *o.fmaTexts[1][0];
    const ThrustRow* row = thrustRow(f);
    if (row == nullptr) {
        l1.visible = l2.visible = false;
        o.fmaFloorBox->visible = o.fmaTogaBox->visible = false;
        return;
    }
    show(l1, row->line1, row->colour);
    show(l2, row->line2, shapes::White);
    // Must follow show, which has just made the line visible.
    l2.visible = row->line2Shown;
    o.fmaFloorBox->visible = row->floorBox;
    o.fmaTogaBox->visible = row->togaBox;
}

void drawApproachColumn(const PfdHandles& o, const PfdFrameValues& f)
{
    if (!f.ApprArmed) return;
    scene::Text& l1 = *o.fmaTexts[0][3];
    scene::Text& l2 = *o.fmaTexts[1][3];
    scene::Text& l3 = *o.fmaTexts[2][3];
    if (f.IlsApproach) {
        l1.text = "CAT 3";
        l2.text = "DUAL";
        l2.visible = true;
    } else {
        l1.text.clear();
        l2.text.clear();
    }
    scene::Text& value = *o.fmaMinimumValue;
    // A minimum altitude takes precedence over a decision height. With Mda -999 and Dh 200 the
    // line reads DH with 200 beside it; Dh -998 gives NO DH without a number; both at -999 leave
    // line and value empty.
    if (f.Mda != -999) {
        l3.text = "MDA";
        l3.visible = true;
        value.text = std::to_string(f.Mda);
    } else if (f.Dh != -999 && f.Dh != -998) {
        l3.text = "  DH";
        l3.visible = true;
        value.text = std::to_string(f.Dh);
    } else if (f.Dh == -998) {
        l3.text = "NO DH";
        l3.visible = true;
        value.text.clear();
    } else {
        l3.text.clear();
        value.text.clear();
    }
    l1.visible = true;
    l1.material.emission = shapes::White;
    // Copying the whole material gives the lower lines the white just set on the first.
    l2.material = l1.material;
    l3.material = l1.material;
}

void drawVerticalColumn(const PfdHandles& o, const PfdSimValues& s, const PfdFrameValues& f)
{
    scene::Text& l1 = *o.fmaTexts[0][1];
    if (f.FlightPhase == "TAKEOFF") {
        show(l1, "SRS", shapes::Green);
    } else if (f.Ap1Engaged) {
        std::string mode = f.FmaVerticalActive;
        if (mode == "ALT") {
            // The cruise level is in hundreds of feet: at level 350 and 34950 ft the difference is
            // 50, so ALT becomes ALT CRZ. Exactly 100 ft off doesn't count. Cruise is tested
            // first, so it wins when the constraint is equally near.
            if (std::fabs(s.Altitude - f.CruiseFlightLevel * 100.0) < 100)
                mode += " CRZ";
            else if (std::fabs(s.Altitude - f.AltitudeConstraint) < 100)
                mode += " CSTR";
        }
        show(l1, std::move(mode), shapes::Green);
    } else {
        l1.text.clear();
    }
    show(*o.fmaTexts[1][1], f.FmaVerticalArmed, shapes::Cyan);
}

void drawCommonLandingMode(const PfdHandles& o, const PfdSimValues& s, const PfdFrameValues& f)
{
    const char* mode = nullptr;
    // All three conditions are needed. The mode then goes from LAND between 400 and 40 ft, to
    // FLARE at 40 ft or less while airborne, to ROLL OUT on the ground; at 400 ft or above in the
    // air there is none and the separate columns stay.
    if (f.GsCaptured && f.LocCaptured && f.IlsApproach) {
        if (s.RadioAltitude < 400 && s.RadioAltitude > 40)
            mode = "LAND";
        else if (s.RadioAltitude <= 40 && !s.OnGround)
            mode = "FLARE";
        else if (s.OnGround)
            mode = "ROLL OUT";
    }
    if (mode == nullptr) {
        o.fmaCommonText->visible = false;
        return;
    }
    o.fmaCommonText->text = mode;
    o.fmaCommonText->visible = true;
    // The common mode spans columns 1 and 2, so their texts are emptied to keep them from showing
    // through it. The next pass fills them again before this test is repeated.
    o.fmaSeparator->visible = false;
    for (std::size_t line = 0; line < 3; ++line)
        for (std::size_t col : {1, 2})
            o.fmaTexts[line][col]->text.clear();
}

void drawEngagementColumn(const PfdHandles& o, const PfdSimValues& s, const PfdFrameValues& f)
{
    scene::Text& ap = *o.fmaTexts[0][4];
    if (f.Ap1Engaged)
        show(ap, "AP1", shapes::White);
    else
        ap.visible = false;
    // Builds one string for both sides: "1FD2" with both directors on, "1FD-" with the captain's
    // alone, "-FD2" with the first officer's alone and "--" with neither.
    std::string fd = f.FdOn ? "1" : "-";
    if (f.FdOn || s.FoFdOn) fd += "FD";
    fd += s.FoFdOn ? "2" : "-";
    show(*o.fmaTexts[1][4], std::move(fd), shapes::White);
}

} // namespace

void drawFlightModeAnnunciator(const PfdHandles& o, const PfdSimValues& s, const PfdFrameValues& f)
{
    // The value beside the vertical mode keeps its start colour.
    if (f.FmaVerticalActive == "V/S") {
        o.fmaVsValue->text = ":" + std::to_string(text::roundHalfEven(s.ApVerticalSpeed));
        o.fmaVsValue->visible = true;
    } else {
        o.fmaVsValue->visible = false;
    }

    // Cyan while only armed, white once active; active alone is enough for white.
    scene::Text& athr = *o.fmaTexts[2][4];
    if (f.AthrArmed && !f.AthrActive)
        show(athr, "A/THR", shapes::Cyan);
    else if (f.AthrActive)
        show(athr, "A/THR", shapes::White);
    else
        athr.visible = false;

    drawApproachColumn(o, f);
    drawThrustColumn(o, f);

    scene::Text& lever = *o.fmaTexts[2][0];
    // Asks for the lever to come back to climb once the reduction altitude is reached, but not
    // while TOGA lock or alpha floor holds the thrust.
    if (f.ThrLeverToga && s.Altitude >= f.ThrustReductionAltitude && !f.TogaLock && !f.AlphaFloor)
        show(lever, "LVR CLB", shapes::White);
    else
        lever.text.clear();

    drawVerticalColumn(o, s, f);
    show(*o.fmaTexts[0][2], f.FmaLateralActive, shapes::Green);
    show(*o.fmaTexts[1][2], f.FmaLateralArmed, shapes::Cyan);
    // Set on every pass because the landing mode below may have hidden it in the one before.
    o.fmaSeparator->visible = true;

    drawCommonLandingMode(o, s, f);
    drawEngagementColumn(o, s, f);
}

} // namespace pfd
