/*
 * Rewrites the strip's scene objects from the flight state, one helper per column or group of
 * cells. FmaStrip looks its objects up by name once, and DrawFma then passes the same strip
 * through the helpers on each call. Their order matters in one place: drawModeColumns fills
 * columns 2 and 3 and shows the separator, and drawLandingModes, running after it, may blank them
 * again for a common text. Some cells are hidden and others emptied, so a cell's text and its
 * visible flag have to be read together.
 */
#include "server/cycle/flight_mode_annunciator.h"

#include "common/pfd/pfd_fma_objects.h"
#include "platform/scene/objects.h"
#include "platform/text/numbers.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"
#include "server/model/procedures.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cycle {

namespace {

// Turns a failed lookup into an exception, so the strip's references and pointers never start out
// null. They point into the scene, which therefore has to outlive the strip.
template <class T> T& object(const scene::Scene& scene, const char* name)
{
    T* found = scene.find<T>(name);
    if (!found) throw std::logic_error(std::string("the scene has no ") + name);
    return *found;
}

using Strip = FmaStrip;

// A view: the text is compared where it is and copied only when it changed.
void show(scene::Text& t, std::string_view text, const scene::Rgba& colour)
{
    t.text = text;
    t.material.emission = colour;
    t.visible = true;
}

// Empties the text but leaves colour and visibility alone; a later show() sets all three again.
void clear(scene::Text& t)
{
    t.text.clear();
}

void drawVsValue(const model::Fmgs& fmgs, Strip& s)
{
    if (fmgs.cycle.FmaVerticalActive == mode::Vs) {
        // The minus sign comes from to_string and a climb gets no plus: -700 gives ":-700", 700
        // gives ":700".
        s.vsValue.text = ":" + std::to_string(text::roundHalfEven(fmgs.core.ApVerticalSpeed));
        s.vsValue.visible = true;
    } else {
        s.vsValue.visible = false;
    }
}

void drawAthrStatus(const model::Fmgs& fmgs, Strip& s)
{
    // Active is tested before armed, so white wins when both flags are set. With neither, the old
    // text stays in the hidden cell until show() rewrites it.
    scene::Text& t = s.at(3, 5);
    if (fmgs.core.AthrActive)
        show(t, "A/THR", FmaWhite);
    else if (fmgs.core.AthrArmed)
        show(t, "A/THR", FmaBlue);
    else
        t.visible = false;
}

// Only while APPR is armed; otherwise the column keeps what it showed.
void drawApproachColumn(const model::Fmgs& fmgs, Strip& s)
{
    if (!fmgs.cycle.ApprArmed) return;
    scene::Text& l1 = s.at(1, 4);
    scene::Text& l2 = s.at(2, 4);
    scene::Text& l3 = s.at(3, 4);
    if (model::isIlsApproach(fmgs.fpln.ActiveArrival)) {
        show(l1, "CAT 3", FmaWhite);
        show(l2, "DUAL", FmaWhite);
    } else {
        clear(l1);
        clear(l2);
    }
    const model::McduPerf& perf = fmgs.fpln.ActivePerf;
    // An entered MDA takes precedence: with an MDA of 400 and a DH of 200 the column reads "MDA"
    // and 400. The "no decision height" sentinel has its own row, so that it is never printed as a
    // number.
    if (perf.mdaFt != model::McduPerf::NotEntered) {
        l3.text = "MDA";
        s.minimumValue.text = std::to_string(perf.mdaFt);
        l3.visible = true;
    } else if (perf.dhFt != model::McduPerf::NotEntered &&
               perf.dhFt != model::McduPerf::NoDecisionHeight) {
        l3.text = "  DH";
        s.minimumValue.text = std::to_string(perf.dhFt);
        l3.visible = true;
    } else if (perf.dhFt == model::McduPerf::NoDecisionHeight) {
        l3.text = "NO DH";
        s.minimumValue.text.clear();
        l3.visible = true;
    } else {
        l3.text.clear();
        s.minimumValue.text.clear();
    }
    l1.visible = true;
    l1.material.emission = FmaWhite;
    l2.material = l1.material;
    l3.material = l1.material;
}

// The autothrust mode, first matching row.
void drawThrustColumn(const model::Fmgs& fmgs, Strip& s)
{
    const std::string& vertical = fmgs.cycle.FmaVerticalActive;
    scene::Text& l1 = s.at(1, 1);
    scene::Text& l2 = s.at(2, 1);
    const char* label = nullptr;
    if (fmgs.core.AthrArmed && fmgs.core.ThrLeverToga) {
        show(l1, "MAN", FmaWhite);
        show(l2, "TOGA", FmaWhite);
        s.togaBox.visible = true;
        return;
    }
    if (fmgs.core.AthrArmed) {
        if (fmgs.core.AthrSpeedHold)
            label = "SPEED";
        else if (fmgs.core.AthrMachHold)
            label = "MACH";
        else if (fmgs.cycle.FlightPhase == phase::Climb && fmgs.core.ThrLeverCl)
            label = "THR CLB";
        else if (fmgs.core.ThrLeverIdle && vertical == mode::Des)
            label = "THR IDLE";
        else if (vertical == mode::Clb && fmgs.core.ThrLeverCl)
            label = "THR CLB";
    }
    s.togaBox.visible = false;
    l2.visible = false;
    if (label) {
        show(l1, label, FmaGreen);
        clear(l2);
    } else {
        l1.visible = false;
    }
}

void drawLeverClimb(const model::Fmgs& fmgs, Strip& s)
{
    scene::Text& l3 = s.at(3, 1);
    // The reduction altitude itself counts: with thrRedFt at 1500, the prompt is absent at 1499 ft
    // and shown at 1500 ft while the levers stay in TOGA.
    if (fmgs.core.ThrLeverToga && fmgs.core.Altitude >= fmgs.fpln.ActivePerf.thrRedFt)
        show(l3, "LVR CLB", FmaWhite);
    else
        clear(l3);
}

std::string verticalModeText(const model::Fmgs& fmgs)
{
    const std::string& m = fmgs.cycle.FmaVerticalActive;
    const long double altitude = fmgs.core.Altitude;
    // CruiseFl is in hundreds of feet, the altitude in feet: level 350 becomes 35000, so 34950 ft
    // matches and 34900 ft, exactly 100 off, does not. The cruise test comes first and wins when a
    // constraint lies at the same altitude.
    if (m == mode::Alt && std::fabs(altitude - fmgs.fpln.ActiveInitA.CruiseFl * 100.0L) < 100)
        return m + " CRZ";
    if (m == mode::Alt && std::fabs(altitude - fmgs.cycle.AltConstraintTarget) < 100)
        return m + " CSTR";
    if (fmgs.cycle.AltSelected && (m == mode::Clb || m == mode::Des)) return "OP " + m;
    return m;
}

void drawModeColumns(const model::Fmgs& fmgs, Strip& s)
{
    const cycle::State& c = fmgs.cycle;
    if (c.FlightPhase == phase::Takeoff)
        show(s.at(1, 2), "SRS", FmaGreen);
    else if (c.Ap1Engaged)
        show(s.at(1, 2), verticalModeText(fmgs), FmaGreen);
    else
        clear(s.at(1, 2));
    show(s.at(2, 2), c.FmaVerticalArmed, FmaBlue);
    show(s.at(1, 3), c.FmaLateralActive, FmaGreen);
    show(s.at(2, 3), c.FmaLateralArmed, FmaBlue);
    s.separator.visible = true;
}

// LAND, FLARE and ROLL OUT take the place of columns 2 and 3 on an ILS
// approach with both beams captured.
void drawLandingModes(const model::Fmgs& fmgs, Strip& s)
{
    const char* common = nullptr;
    if (model::isIlsApproach(fmgs.fpln.ActiveArrival) && fmgs.core.GsCaptured &&
        fmgs.core.LocCaptured) {
        const bool onGround = fmgs.core.LocApprArmInhibit;
        // Radio altitude 250 gives LAND, and 40 in the air gives FLARE. At 400 or more in the air
        // there is no common text. The LAND band is tested before the ground flag, so it wins if
        // both hold.
        if (fmgs.core.RadioAltitude > 40 && fmgs.core.RadioAltitude < 400)
            common = "LAND";
        else if (fmgs.core.RadioAltitude <= 40 && !onGround)
            common = "FLARE";
        else if (onGround)
            common = "ROLL OUT";
    }
    // The common text is shown while it stands for the cleared columns.
    s.common.visible = common != nullptr;
    // Without a common text, the columns and separator stay as drawModeColumns left them in this
    // pass.
    if (!common) return;
    s.common.text = common;
    s.separator.visible = false;
    for (int line = 1; line <= 3; ++line) {
        clear(s.at(line, 2));
        clear(s.at(line, 3));
    }
}

void drawEngagement(const model::Fmgs& fmgs, Strip& s)
{
    if (fmgs.cycle.Ap1Engaged)
        show(s.at(1, 5), "AP1", FmaWhite);
    else
        s.at(1, 5).visible = false;
    if (fmgs.cycle.FdOn)
        show(s.at(2, 5), "1FD2", FmaWhite);
    else
        s.at(2, 5).visible = false;
}

} // namespace

// A missing object throws out of the constructor, so no partly bound strip can exist.
FmaStrip::FmaStrip(const scene::Scene& scene)
    : togaBox(object<scene::Lines>(scene, pfd::FmaTogaBoxName)),
      separator(object<scene::Lines>(scene, pfd::FmaSeparatorName)),
      common(object<scene::Text>(scene, pfd::FmaCommonTextName)),
      minimumValue(object<scene::Text>(scene, pfd::FmaMinimumValueName)),
      vsValue(object<scene::Text>(scene, pfd::FmaVsValueName))
{
    // Indices here start at 0, while at() counts from 1: at(3, 5) reads texts[2][4].
    for (std::size_t line = 0; line < 3; ++line)
        for (std::size_t col = 0; col < 5; ++col)
            texts[line][col] = &object<scene::Text>(scene, pfd::FmaTextNames[line][col]);
}

void DrawFma(model::Fmgs& fmgs, FmaStrip& s)
{
    drawVsValue(fmgs, s);
    drawAthrStatus(fmgs, s);
    drawApproachColumn(fmgs, s);
    drawThrustColumn(fmgs, s);
    drawLeverClimb(fmgs, s);
    drawModeColumns(fmgs, s);
    drawLandingModes(fmgs, s);
    drawEngagement(fmgs, s);
}

} // namespace cycle
