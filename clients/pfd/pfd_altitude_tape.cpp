/*
 * Turns the altitude, baro and deviation values into positions, texts and visibility of scene
 * objects, and keeps no state of its own between calls. The scale labels, ticks and
 * selected-altitude mark all move by the same rate, so they stay aligned as the aircraft climbs.
 * The baro label's emission has two writers: drawBaroAndRadioAltitude makes it white when no blink
 * is due, and baroBlinkTick alternates it.
 */
#include "clients/pfd/pfd_altitude_tape.h"

#include "common/pfd/pfd_altitude_text.h"
#include "common/pfd/pfd_steps.h"
#include "common/pfd/pfd_vertical_speed.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <array>
#include <string>

namespace pfd {

namespace {

// Must match the 1.5 units per 500 ft used for the labels below, or the selected altitude would
// drift against the scale.
constexpr double UnitsPerHundredFt = 0.3;
// Furthest the selected-altitude mark may sit from the middle: 1.7 / 0.3 is about 567 ft.
constexpr float OnScale = 1.7f;

// The altitude labels in the order the start-up made them, by their step of
// 500 ft from the centre label.
constexpr std::array<int, 5> AltitudeLabelSteps{-1, 1, 0, 2, -2};

constexpr scene::Rgba LabelShown{1, 1, 1, 1};
constexpr scene::Rgba LabelHidden{0, 0, 0, 0};

} // namespace

void drawVerticalDeviation(const PfdHandles& o, const PfdFrameValues& frame)
{
    scene::Disk& dot = *o.verticalDeviation;
    if (frame.FlightPhase == "DES" && frame.FmaLateralActive == "NAV") {
        // 0.004 units per foot: 250 ft puts the dot at 1.0, and 500 ft or more ends at the 2.0
        // limit applied below.
        dot.position.y = static_cast<float>(frame.VerticalDeviation * 0.004);
        dot.visible = true;
    } else {
        dot.visible = false;
    }
    dot.position.y = std::clamp(float(dot.position.y), -2.0f, 2.0f);
}

void drawAltitudeAndVerticalSpeed(const PfdHandles& o, const PfdPools& pools,
                                  const PfdFrameValues& frame, const PfdSimValues& sim)
{
    const double altitude = sim.Altitude;
    const AltitudeSplit split = splitAltitude(altitude);
    o.altitudeHundreds->text = altitudeHundredsText(split.hundreds, altitude < 0);

    // The nearest thousand, counted in hundreds of feet, is the centre label. At 12300 ft base is
    // 120 and centre is -0.9, so "120" sits below the middle and the label for 125 is at 0.6.
    // Rounding to the nearest keeps centre within 1.5 units either way.
    const std::int64_t base = 10 * text::roundHalfEven(altitude / 1000);
    const auto centre =
        static_cast<float>(-(altitude - 100.0 * static_cast<double>(base)) * 1.5 / 500);
    // The second bound keeps k inside AltitudeLabelSteps if the pool holds more labels.
    for (std::size_t k = 0; k < pools.AltitudeScaleLabels.size() && k < 5; ++k) {
        const int step = AltitudeLabelSteps[k];
        scene::Text& label = *pools.AltitudeScaleLabels[k];
        label.position.y = centre + 1.5f * static_cast<float>(step);
        label.text = altitudeHundredsText(text::saturate32(base + 5 * step), false);
    }
    // One tick every 100 ft from 4.2 below the label 500 ft under the centre.
    const float firstTick = centre - 1.5f - 4.2f;
    // 4.2 units are 14 ticks, so tick 14 falls on the label 500 ft under the centre and tick 19 on
    // the centre label itself.
    for (std::size_t k = 0; k < pools.AltitudeScaleTicks.size(); ++k)
        pools.AltitudeScaleTicks[k]->position.y = firstTick + 0.3f * static_cast<float>(k);

    // The drum's upper run then its lower run, each from its "00".
    const float drum = altitudeDrumHeight(split.remainder);
    const std::size_t run = pools.AltitudeDrumLabels.size() / 2;
    for (std::size_t k = 0; k < pools.AltitudeDrumLabels.size(); ++k) {
        // Both runs start at the drum height: k counts upwards in the first half, and k - run
        // counts downwards in the second, so entry run + 2 lies 0.30 below.
        const float step = k < run ? static_cast<float>(k) : -static_cast<float>(k - run);
        pools.AltitudeDrumLabels[k]->position.y = drum + 0.15f * step;
    }

    // The target is already in hundreds of feet, so only the altitude is divided. A target of 130
    // at 12600 ft gives (130 - 126) * 0.3 = 1.2, which is on the scale.
    const auto selected =
        static_cast<float>((frame.ApAltitudeTarget - altitude / 100) * UnitsPerHundredFt);
    const std::string target = std::to_string(text::roundHalfEven(frame.ApAltitudeTarget) * 100);
    const bool shown = selected >= -OnScale && selected <= OnScale;
    o.selectedAltitude->position.y = selected;
    o.selectedAltitudeText->position.y = selected;
    o.selectedAltitudeBack->position.y = selected;
    o.selectedAltitudeText->text = target;
    o.selectedAltitude->visible = o.selectedAltitudeText->visible =
        o.selectedAltitudeBack->visible = shown;
    // Off the scale, the figure at the top or bottom end replaces the moving mark, so exactly one
    // of the two shows.
    o.selectedAltitudeEndText->visible = !shown;
    if (!shown) {
        o.selectedAltitudeEndText->text = target;
        o.selectedAltitudeEndText->position.y = selected > 0 ? 1.85f : -1.85f;
    }

    placeVerticalSpeed(*o.vsNeedle, *o.vsText, *o.vsTextBack, sim.VerticalSpeed);
    placeTcasBands(*o.tcasGreen, *o.tcasRed, *o.tcasText, frame.RaActive, frame.RaTarget,
                   frame.RaUp);
}

std::string baroSettingText(double setting, bool inHg, bool firstOfficerMode)
{
    // The first officer's setting arrives in inches and the captain's in hPa, so each side
    // converts only for the other unit. baroInchesText is given hundredths of an inch: 29.92 is
    // passed as 2992. The captain's hPa value is cut, not rounded: 1013.7 reads 1013.
    if (firstOfficerMode)
        return inHg ? baroInchesText(text::roundHalfEven(setting * 100))
                    : std::to_string(text::roundHalfEven(setting * HpaPerInHg));
    return inHg ? baroInchesText(text::roundHalfEven(setting / HpaPerInHg * 100))
                : std::to_string(text::truncToInt(setting));
}

bool baroShouldBlink(const PfdFrameValues& frame, const PfdSimValues& sim)
{
    const bool arriving = frame.FlightPhase == "APPR" || frame.FlightPhase == "DES";
    const double transition =
        arriving ? frame.ApproachTransitionAltitude : frame.TransitionAltitude;
    // Both comparisons are strict, so exactly at the transition altitude nothing blinks with
    // either setting.
    return (sim.Altitude > transition && !frame.BaroStd) ||
           (sim.Altitude < transition && frame.BaroStd);
}

bool drawBaroAndRadioAltitude(const PfdHandles& o, const PfdFrameValues& frame,
                              const PfdSimValues& sim, bool firstOfficerMode)
{
    if (frame.BaroStd) {
        o.baroSetting->text.clear();
        o.baroLabel->text = "STD";
    } else {
        o.baroLabel->text = "QNH";
        o.baroSetting->text = baroSettingText(sim.BaroSetting, frame.BaroInHg, firstOfficerMode);
    }
    const bool blink = baroShouldBlink(frame, sim);
    // While a blink is due the emission is left alone, since writing it on every pass would undo
    // the hidden half set by baroBlinkTick.
    if (!blink) o.baroLabel->material.emission = LabelShown;

    o.radioAltitudeText->text = std::to_string(text::roundHalfEven(sim.RadioAltitude));
    o.radioAltitudeText->visible = sim.RadioAltitude < 2500;
    placeGroundLine(*o.groundLine, sim.GroundElevation, sim.Altitude);
    return blink;
}

void baroBlinkTick(scene::Text& label, std::int32_t& blinkCount)
{
    // The caller keeps the count between ticks. From 0, the first tick makes it 1 and shows the
    // label; the second makes it 2, hides the label and resets it to 0.
    blinkCount += 1;
    if (blinkCount < 2) {
        label.material.emission = LabelShown;
    } else {
        label.material.emission = LabelHidden;
        blinkCount = 0;
    }
}

} // namespace pfd
