// The second half of the PFD picture: heading scales, altitude scale and
// drum, vertical speed and the resolution advisory, ILS deviations, the NAV1
// texts and the baro reference.

#include "common/pfd/pfd_altitude_text.h"
#include "common/pfd/pfd_steps.h"
#include "common/pfd/pfd_vertical_speed.h"
#include "platform/text/numbers.h"
#include "server/cycle/pfd_display.h"
#include "server/model/flight_phase_names.h"
#include "server/model/pfd_pools.h"

#include <algorithm>
#include <cmath>

namespace cycle {

namespace {

using pfd::HeadingUnitsPerDeg;

// Into -180..180.
long double wrap180(long double deg)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 340
    // becomes -20. Both 180 and -180 stay as they are.
    deg = std::fmod(deg, 360.0L);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    return deg;
}

// Into [0, 360).
long double wrap360(long double deg)
{
    deg = std::fmod(deg, 360.0L);
    if (deg < 0) deg += 360;
    // For a tiny negative angle, adding 360 can round to 360 itself; returning 0 then keeps the
    // upper end open.
    return deg >= 360 ? 0 : deg;
}

bool localizerReceived(const core::State& s)
{
    return s.Nav1CodeBit3 == 0 && s.Nav1CodeBit7 == 1;
}

} // namespace

// The horizon ticks follow the heading as stored; everything after them
// reads it brought into [0, 360).
void PfdDisplay::headingScales()
{
    State& c = fmgs_.cycle;
    long double& heading = fmgs_.core.Heading;
    const float horizonBase = pfd::horizonTickBase(heading);
    for (scene::Lines* tick : c.HorizonHeadingTicks)
        tick->position.x = horizonBase;

    // heading is a reference into the core state, so this changes the value that later readers see
    // as well; -10 becomes 350.
    heading = wrap360(heading);
    const auto h = static_cast<float>(heading);
    pfd::placeHeadingLabels(c.HeadingScaleLabels, h);
    for (scene::Lines* tick : c.HeadingScaleTicks)
        tick->position.z = HeadingUnitsPerDeg * h;
}

void PfdDisplay::selectedHeadingAndCourse()
{
    const core::State& s = fmgs_.core;
    // wrap180 takes the short way round: heading 350 and target 10 differ by -340, which becomes
    // 20 degrees and a negative z, the right-hand side.
    const auto lateral =
        static_cast<float>(-HeadingUnitsPerDeg * wrap180(s.ApHeadingTarget - s.Heading));
    hdg_.selected->position.z = lateral;
    hdg_.selected->visible = true;
    hdg_.selectedLeftText->visible = false;
    hdg_.selectedRightText->visible = false;
    // Off the scale, the number replaces the mark on the side of the shorter turn. Both texts were
    // hidden just above, so at most one shows.
    if (lateral < -2.17f || lateral > 2.17f) {
        scene::Text& end = lateral < 0 ? *hdg_.selectedRightText : *hdg_.selectedLeftText;
        hdg_.selected->visible = false;
        end.visible = true;
        end.text = std::to_string(text::roundHalfEven(s.ApHeadingTarget));
    }

    const bool received = localizerReceived(s);
    hdg_.ilsIdent->visible = received;
    hdg_.ilsCourse->visible = received;
    if (received)
        hdg_.ilsCourse->position.z =
            static_cast<float>(-HeadingUnitsPerDeg * wrap180(s.LocCourse - s.Heading));
}

void PfdDisplay::altitudeScale()
{
    State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    const long double altitude = s.Altitude;
    const pfd::AltitudeSplit split = pfd::splitAltitude(altitude);
    c.AltitudeHundreds = split.hundreds;
    c.AltitudeRemainder = split.remainder;
    alt_.hundreds->text = pfd::altitudeHundredsText(split.hundreds, altitude < 0);

    // base is the nearest thousand, in hundreds of feet. At 12,300 ft it is 120 and centre is -300
    // * 0.003 = -0.9. The five labels stand for 110 to 130 in steps of 5, each 1.5 units or 500 ft
    // apart, so 125 stands at 0.6.
    const std::int64_t base = 10 * text::roundHalfEven(altitude / 1000);
    const auto centre =
        static_cast<float>(-(altitude - 100.0L * static_cast<long double>(base)) * 0.003L);
    for (std::size_t k = 0; k < c.AltitudeScaleLabels.size(); ++k) {
        const auto step = static_cast<int>(k) - 2;
        scene::Text& label = *c.AltitudeScaleLabels[k];
        label.position.y = centre + 1.5f * static_cast<float>(step);
        label.text = pfd::altitudeHundredsText(text::saturate32(base + 5 * step), false);
    }
    // Start-up offsets are added to a freshly computed centre, not to the current position, so no
    // error builds up from pass to pass. The drum below works alike.
    for (std::size_t k = 0; k < c.AltitudeScaleTicks.size(); ++k)
        c.AltitudeScaleTicks[k]->position.y = centre + altitudeTickHeights_[k];
    const float drum = pfd::altitudeDrumHeight(split.remainder);
    for (std::size_t k = 0; k < c.AltitudeDrumLabels.size(); ++k)
        c.AltitudeDrumLabels[k]->position.y = drumHeights_[k] + drum;

    // The target is held in hundreds of feet, so 0.3 a hundred matches the scale's 0.003 a foot.
    // At 12,300 ft a target of 130 comes to 2.1, beyond 1.7, and 13000 is written at the top end.
    const auto selected =
        static_cast<float>((static_cast<long double>(s.ApAltitudeTarget) - altitude / 100) * 0.3L);
    const std::string target = std::to_string(static_cast<std::int64_t>(s.ApAltitudeTarget) * 100);
    const bool onScale = selected >= -1.7f && selected <= 1.7f;
    for (scene::Node* n :
         {alt_.selected, static_cast<scene::Node*>(alt_.selectedText), alt_.selectedBack}) {
        n->position.y = selected;
        n->visible = onScale;
    }
    alt_.selectedText->text = target;
    alt_.selectedEndText->visible = !onScale;
    if (!onScale) {
        alt_.selectedEndText->text = target;
        alt_.selectedEndText->position.y = selected > 0 ? 1.85f : -1.85f;
    }

    alt_.radioAltitude->text = std::to_string(text::roundHalfEven(s.RadioAltitude));
    alt_.radioAltitude->visible = s.RadioAltitude < 2500;
    pfd::placeGroundLine(*alt_.groundLine, s.GroundElevation, altitude);
}

void PfdDisplay::verticalSpeed()
{
    pfd::placeVerticalSpeed(*alt_.vsNeedle, *alt_.vsText, *alt_.vsTextBack,
                            fmgs_.core.VerticalSpeed);
    // The advisory is read from the map state, while the needle above takes its value from the
    // core state.
    const ndmap::State& m = fmgs_.ndmap;
    pfd::placeTcasBands(*alt_.tcasGreen, *alt_.tcasRed, *alt_.tcasText, m.RaActive, m.RaTarget,
                        m.RaUp);
}

void PfdDisplay::deviationScales()
{
    const core::State& s = fmgs_.core;
    const bool ls = fmgs_.cycle.LsOn;
    // A deviation of 127 moves the halves 2 units, with the sign turned, so 127 gives -2. Between
    // the ends both halves pass the tests below; at either end only one does.
    const auto loc = static_cast<float>(-s.LocDeviation * 2) / 127;
    const auto gs = static_cast<float>(-s.GsDeviation * 2) / 127;
    radio_.locRight->position.z = radio_.locLeft->position.z = loc;
    radio_.gsLow->position.y = radio_.gsHigh->position.y = gs;
    radio_.locLeft->visible = loc < 2;
    radio_.locRight->visible = loc > -2;
    radio_.gsLow->visible = gs > -2;
    radio_.gsHigh->visible = gs < 2;

    for (scene::Node* dot : radio_.locDots)
        dot->visible = ls;
    radio_.locCentre->visible = ls;
    if (!ls) radio_.locRight->visible = radio_.locLeft->visible = false;
    // This sets both localizer halves again after the LS test, so each condition must repeat ls.
    // The limit is also tighter: a LocDeviation of -125 gives 1.97, which hides the left half here
    // but not under the limit of 2.
    if (localizerReceived(s)) {
        radio_.locLeft->visible = ls && loc < 1.95f;
        radio_.locRight->visible = ls && loc > -1.95f;
    }

    // Unlike the localizer dots, which need LS alone, the glideslope scale also needs
    // Nav1CodeBit6.
    const bool glideslope = ls && s.Nav1CodeBit6 != 0;
    for (scene::Node* dot : radio_.gsDots)
        dot->visible = glideslope;
    radio_.gsCentre->visible = glideslope;
    if (!glideslope) radio_.gsLow->visible = radio_.gsHigh->visible = false;
}

void PfdDisplay::radioTexts()
{
    const core::State& s = fmgs_.core;
    if (s.Nav1ToFrom == 0) radio_.toFrom->visible = false;
    // A value of 1 puts the mark above the centre and 2 below it; other nonzero values leave it as
    // it was.
    if (s.Nav1ToFrom == 1 || s.Nav1ToFrom == 2) {
        radio_.toFrom->visible = true;
        radio_.toFrom->position.y = s.Nav1ToFrom == 1 ? 0.8f : -0.8f;
    }
    radio_.dme->text = pfd::dmeText(s.Dme1Distance);
    radio_.approachText->visible = !s.LocApprArmInhibit && fmgs_.fpln.ApprLabelOn;
}

void PfdDisplay::baroReference()
{
    const State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    if (c.BaroStd) {
        radio_.baroSetting->text.clear();
        radio_.baroLabel->text = "STD";
    } else {
        radio_.baroLabel->text = "QNH";
        // The setting is held in hPa. For inches it becomes whole hundredths, so 1013.25 gives
        // about 2992; in hPa the fraction is dropped, giving 1013.
        radio_.baroSetting->text =
            s.CaptBaroInHg ? pfd::baroInchesText(
                                 text::roundHalfEven(s.AltimeterSetting * 100 / pfd::HpaPerInHg))
                           : std::to_string(text::truncToInt(s.AltimeterSetting));
    }

    // Blinks while the setting does not suit the side of the transition
    // altitude (take-off) or level (approach) the aircraft is on.
    const model::McduPerf& perf = fmgs_.fpln.ActivePerf;
    const bool arriving = c.FlightPhase == phase::Appr || c.FlightPhase == phase::Des;
    const long double transition = arriving ? perf.apprTransAltFt : perf.takeoffTransAltFt;
    // Exactly at the transition neither setting is wrong. At 6,000 ft with a transition of 5,000,
    // QNH blinks and STD does not.
    const bool wrong =
        (s.Altitude > transition && !c.BaroStd) || (s.Altitude < transition && c.BaroStd);
    if (wrong) {
        blinkTimer_.start();
    } else {
        // The last tick may have left the label dark, so stopping the timer is not enough and the
        // label is lit again here.
        blinkTimer_.stop();
        radio_.baroLabel->material.emission = {1, 1, 1, 1};
    }
}

} // namespace cycle
