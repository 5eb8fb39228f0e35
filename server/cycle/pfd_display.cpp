/*
 * Moves, shows and hides the PFD's scene objects from the state held in fmgs. The constructor
 * looks the objects up and checks the pools, so the methods run on each pass can use pointers and
 * indexes without tests. draw() runs its steps in a fixed order, because several leave results in
 * the cycle state for later ones. The baro label also blinks from a timer callback, outside
 * draw().
 */
#include "server/cycle/pfd_display.h"

#include "common/geo/drift.h"
#include "common/nd/nd_scene.h"
#include "common/pfd/pfd_attitude.h"
#include "common/pfd/pfd_radio_objects.h"
#include "common/pfd/pfd_steps.h"
#include "platform/text/numbers.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"
#include "server/model/pfd_pools.h"
#include "server/model/pfd_scene_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace cycle {

namespace {

// Turns a failed lookup into an exception that names the object. Plain Node is enough for objects
// that are only moved, turned or hidden.
template <class T = scene::Node> T* need(const scene::Scene& scene, const char* name)
{
    T* found = scene.find<T>(name);
    if (!found) throw std::logic_error(std::string("PFD object missing: ") + name);
    return found;
}

template <class T> void needCount(const std::vector<T*>& pool, std::size_t count, const char* what)
{
    if (pool.size() != count)
        throw std::logic_error(std::string("PFD pool ") + what + " has " +
                               std::to_string(pool.size()) + " objects, not " +
                               std::to_string(count));
}

float limited(long double v, long double lo, long double hi)
{
    return static_cast<float>(std::min(std::max(v, lo), hi));
}

// Tape units for one knot. Labels 20 kt apart therefore stand 0.7 units apart, so a change here
// must be matched by the fixed steps in speedScale() and the 0.35 of the trend line.
constexpr long double SpeedUnitsPerKt = 0.035L;
using pfd::SpeedScaleLabelCount;

} // namespace

PfdDisplay::PfdDisplay(model::Fmgs& fmgs, timing::Clock& clock)
    : fmgs_(fmgs), blinkTimer_(
                       clock, BlinkIntervalMs, [this] { blinkTick(); }, "Timer5")
{
    using namespace model;
    using namespace pfd;
    const scene::Scene& sc = fmgs.scene;
    // These lists fill the structs by position, so their order must follow the declarations; two
    // swapped entries of the same pointer type would compile and move the wrong object.
    speed_ = {need<scene::Lines>(sc, SpeedTrendName),
              need<scene::Lines>(sc, AccelArrowName),
              need<scene::Lines>(sc, DecelArrowName),
              need(sc, SelectedSpeedName),
              need<scene::Text>(sc, SelectedSpeedLowTextName),
              need<scene::Text>(sc, SelectedSpeedHighTextName),
              need(sc, ManagedSpeedHighName),
              need(sc, VrMarkName),
              need(sc, V1MarkName),
              need<scene::Lines>(sc, MaxSpeedBandName),
              need(sc, GreenDotName),
              need<scene::Lines>(sc, StallSpeedBandName),
              need<scene::Text>(sc, MachTextName)};
    att_ = {need(sc, PfdAttitudeGroupName),  need(sc, RollPointerGroupName),
            need(sc, PfdSkyPlaneName),       need(sc, SlipIndexName),
            need(sc, FdVerticalBarName),     need(sc, FdHorizontalBarName),
            need(sc, TrackMarkName),         need(sc, FlightPathVectorName),
            need(sc, FlightPathDirectorName)};
    hdg_ = {need(sc, SelectedHeadingName), need<scene::Text>(sc, SelectedHeadingLeftTextName),
            need<scene::Text>(sc, SelectedHeadingRightTextName), need(sc, IlsIdentTextName),
            need(sc, IlsCourseMarkName)};
    alt_ = {need<scene::Text>(sc, AltitudeHundredsName),
            need(sc, SelectedAltitudeName),
            need<scene::Text>(sc, SelectedAltitudeTextName),
            need(sc, SelectedAltitudeBackName),
            need<scene::Text>(sc, SelectedAltitudeEndTextName),
            need<scene::Text>(sc, RadioAltitudeTextName),
            need<scene::Lines>(sc, GroundLineName),
            need<scene::Lines>(sc, VsNeedleName),
            need<scene::Text>(sc, VsTextName),
            need(sc, VsTextBackName),
            need<scene::Polygon>(sc, TcasGreenSectorName),
            need<scene::Polygon>(sc, TcasRedSectorName),
            need(sc, TcasTextName)};
    radio_.locRight = need(sc, LocHalfRightName);
    radio_.locLeft = need(sc, LocHalfLeftName);
    radio_.gsLow = need(sc, GsHalfLowName);
    radio_.gsHigh = need(sc, GsHalfHighName);
    for (std::size_t i = 0; i < 4; ++i) {
        radio_.locDots[i] = need(sc, LocScaleDotNames[i]);
        radio_.gsDots[i] = need(sc, GsScaleDotNames[i]);
    }
    radio_.locCentre = need(sc, LocCentreMarkName);
    radio_.gsCentre = need(sc, GsCentreMarkName);
    radio_.toFrom = need(sc, "TOfromline");
    radio_.dme = need<scene::Text>(sc, IlsDmeTextName);
    radio_.approachText = need<scene::Text>(sc, nd::ApproachTextName);
    radio_.baroLabel = need<scene::Text>(sc, BaroLabelName);
    radio_.baroSetting = need<scene::Text>(sc, BaroSettingName);
    flags_ = {need(sc, PfdIrsFlagsName),           need(sc, "ADIRUfaultND"),
              need(sc, nd::IrsRoseGroupName),      need(sc, nd::IrsArcGroupName),
              need(sc, VerticalDeviationDiskName), need(sc, GroundControlGroupName),
              need(sc, GroundControlCrossName)};

    const State& c = fmgs.cycle;
    needCount(c.SpeedScaleLabels, SpeedScaleLabelCount, "SpeedScaleLabels");
    // speedScale() takes the low tick of label i at index i and the high one at
    // SpeedScaleLabelCount + i.
    needCount(c.SpeedScaleTicks, 2 * SpeedScaleLabelCount, "SpeedScaleTicks");
    needCount(c.HeadingScaleLabels, HeadingScaleSets * HeadingScaleSetSize, "HeadingScaleLabels");
    needCount(c.HeadingScaleTicks, 2 * HeadingScaleSets * HeadingScaleSetSize, "HeadingScaleTicks");
    needCount(c.HorizonHeadingTicks, 32, "HorizonHeadingTicks");
    needCount(c.AltitudeScaleLabels, 5, "AltitudeScaleLabels");
    needCount(c.AltitudeDrumLabels, 24, "AltitudeDrumLabels");
    // The ticks keep their start-up spacing around the centre label.
    const float centre = c.AltitudeScaleLabels[2]->position.y;
    // This pool has no fixed count. altitudeScale() reads one stored offset for each tick by
    // index, so the pool must not grow or be reordered afterwards.
    for (const scene::Lines* tick : c.AltitudeScaleTicks)
        altitudeTickHeights_.push_back(tick->position.y - centre);
    for (const scene::Text* digit : c.AltitudeDrumLabels)
        drumHeights_.push_back(digit->position.y);
    // speedSymbols() writes node 1 of the trend line and node 0 of both bands without a bounds
    // check, so a scene with shorter lists is refused here.
    if (alt_.vsNeedle->nodes.size() < 2 || alt_.groundLine->nodes.size() < 2 ||
        alt_.tcasGreen->nodes.size() < 4 || alt_.tcasRed->nodes.size() < 4 ||
        speed_.trend->nodes.size() < 2 || speed_.maxBand->nodes.empty() ||
        speed_.stallBand->nodes.empty())
        throw std::logic_error("PFD lines lack their nodes");

    // Started last, after the checks that can throw and once baroLabel, which the callback writes,
    // is set.
    blinkTimer_.start();
}

// Until alignment exactly one of ndArc and ndRose is shown, the arc for NdMode 4. Once aligned,
// both keep the visibility they last had.
void PfdDisplay::irsAlignment()
{
    const bool aligned = fmgs_.fpln.ActiveInitA.IrsAligned;
    flags_.ndFault->visible = !aligned;
    flags_.pfdFlags->visible = !aligned;
    if (aligned) return;
    const bool arc = fmgs_.cycle.NdMode == 4;
    flags_.ndArc->visible = arc;
    flags_.ndRose->visible = !arc;
}

void PfdDisplay::vSpeedMarks()
{
    const std::string& phase = fmgs_.cycle.FlightPhase;
    const bool shown = phase == phase::Preflight || phase == phase::Takeoff;
    speed_.vr->visible = shown;
    speed_.v1->visible = shown;
}

void PfdDisplay::verticalDeviationDisk()
{
    const State& c = fmgs_.cycle;
    scene::Node& disk = *flags_.deviationDisk;
    if (c.FlightPhase == phase::Des && c.FmaLateralActive == mode::Nav) {
        disk.visible = true;
        // A deviation of 250 gives 1.0 and 500 reaches the end of travel; 800 would give 3.2 but
        // is held at 2 by the clamp below.
        disk.position.y = static_cast<float>(0.004L * c.VerticalDeviation);
    } else {
        disk.visible = false;
    }
    disk.position.y = std::min(std::max(float(disk.position.y), -2.0f), 2.0f);
}

void PfdDisplay::groundRollCross()
{
    const core::State& s = fmgs_.core;
    flags_.groundControl->visible = s.LocApprArmInhibit && (s.N1Left > 10 || s.N1Right > 10);
    // An axis value of 16383 gives full travel: 2 units in z for the aileron, 6 (4 times 1.5) in y
    // for the elevator. Casting first keeps the fraction in the division.
    flags_.groundCross->position.z = -static_cast<float>(s.AileronAxis) * 2 / 16383;
    flags_.groundCross->position.y = static_cast<float>(s.ElevatorAxis) * 4 * 1.5f / 16383;
}

// speedSymbols() measures from the base speedScale() sets, flightDirector() reads the sky plane
// after attitude() has handled it, flightPath() uses the commands flightDirector() filters, and
// selectedHeadingAndCourse() reads the heading headingScales() has brought into range.
void PfdDisplay::draw()
{
    speedScale();
    speedSymbols();
    attitude();
    flightDirector();
    computeDriftAngle();
    flightPath();
    headingScales();
    selectedHeadingAndCourse();
    altitudeScale();
    verticalSpeed();
    deviationScales();
    radioTexts();
    baroReference();
}

// At 40 kt and below the graduations rest where they stand at 40 kt.
void PfdDisplay::speedScale()
{
    State& c = fmgs_.cycle;
    const long double ias = fmgs_.core.Ias;
    const bool moving = ias > 40;
    // The base is the height of label 0, with the current speed at height zero. At 100 kt it is
    // (38 - 100) * 0.035 = -2.17; the resting -0.07 is the same formula at 40 kt.
    c.SpeedScaleBase = moving ? static_cast<float>((38 - ias) * SpeedUnitsPerKt) : -0.07f;
    for (std::size_t i = 0; i < SpeedScaleLabelCount; ++i) {
        // Label i is taken as 40 + 20 * i knots. At 140 kt those less than 60 kt away are i = 3 to
        // 7, or 100 to 180 kt.
        const long double offset = std::fabs(ias - 20.0L * static_cast<long double>(i) - 40);
        const bool shown = moving ? (i == 0 ? ias < 100 : offset < 60) : offset < 100;
        const float y = c.SpeedScaleBase + 0.7f * static_cast<float>(i);
        scene::Text& label = *c.SpeedScaleLabels[i];
        scene::Lines& low = *c.SpeedScaleTicks[i];
        scene::Lines& high = *c.SpeedScaleTicks[SpeedScaleLabelCount + i];
        label.position.y = y;
        low.position.y = y + 0.09f;
        high.position.y = y + 0.44f;
        label.visible = low.visible = high.visible = shown;
    }
}

void PfdDisplay::speedSymbols()
{
    const core::State& s = fmgs_.core;
    const model::McduPerf& perf = fmgs_.fpln.ActivePerf;
    const float g = fmgs_.cycle.SpeedScaleBase;
    // Height of a speed on the tape. Above 40 kt the 38 cancels against the base and leaves (kt -
    // ias) * 0.035: at 140 kt a target of 160 stands at 0.7. At lower speeds heights are measured
    // from 40 kt.
    const auto height = [g](long double kt) {
        return static_cast<long double>(g) + (kt - 38) * SpeedUnitsPerKt;
    };

    const long double trend = s.SpeedTrend;
    // The 0.35 is ten times the units per knot, so the line's end marks a change of 10 * trend
    // knots: a trend of 2 reaches 0.7, the height of 20 kt. Changes under 2 kt are hidden.
    speed_.trend->nodes.edit(
        [&](std::vector<scene::Vec3f>& p) { p[1].y = limited(0.35L * trend, -1.5L, 1.5L); });
    speed_.trend->visible = std::fabs(10 * trend) >= 2;
    // Each arrow stands 0.05 short of the line's end, and its limits are 0.05 tighter to keep that
    // gap at full length.
    speed_.accelArrow->position.y = limited(0.35L * trend - 0.05L, -1.45L, 1.45L);
    speed_.accelArrow->visible = 10 * trend >= 2;
    speed_.decelArrow->position.y = limited(0.35L * trend + 0.05L, -1.45L, 1.45L);
    speed_.decelArrow->visible = 10 * trend <= -2;

    // Beyond the tape's ends the target is written out at that end; the
    // managed range, when shown, stands in for the mark.
    const long double selected = height(s.ApSpeedTarget);
    speed_.selected->position.y = static_cast<float>(selected);
    // The tape's half height of 1.7 is about 48.6 kt, so at 140 kt a target of 200, at 2.1, is
    // written in the high text.
    if (selected < -1.7L || selected > 1.7L) {
        scene::Text& shownText = selected < 0 ? *speed_.selectedLowText : *speed_.selectedHighText;
        scene::Text& other = selected < 0 ? *speed_.selectedHighText : *speed_.selectedLowText;
        speed_.selected->visible = false;
        shownText.visible = true;
        shownText.text = std::to_string(text::roundHalfEven(s.ApSpeedTarget));
        other.visible = false;
    } else if (!speed_.managedHigh->visible) {
        speed_.selected->visible = true;
        speed_.selectedLowText->visible = false;
        speed_.selectedHighText->visible = false;
    }

    speed_.vr->position.y = static_cast<float>(height(perf.vr));
    speed_.v1->position.y = limited(height(perf.v1), -1.6L, 1.6L);
    // A speed beyond the tape leaves the band's first node at the edge, 1.7 here and -1.7 for the
    // stall band below.
    speed_.maxBand->nodes.edit([&](std::vector<scene::Vec3f>& p) {
        p[0].y = static_cast<float>(std::min(height(s.MaxSpeed), 1.7L));
    });
    pfd::placeBandSquares(*speed_.maxBand);
    const long double greenDot = height(s.DesignSpeedB);
    speed_.greenDot->position.y = static_cast<float>(greenDot);
    speed_.greenDot->visible = std::fabs(greenDot) <= 1.7L;
    const long double stall = height(s.StallSpeedChoice ? s.StallSpeed : s.DesignSpeedA);
    speed_.stallBand->nodes.edit(
        [&](std::vector<scene::Vec3f>& p) { p[0].y = static_cast<float>(std::max(stall, -1.7L)); });
    pfd::placeBandSquares(*speed_.stallBand);
    speed_.stallBand->visible = !s.LocApprArmInhibit;

    speed_.mach->text = "." + std::to_string(text::truncToInt(s.Mach * 1000));
    speed_.mach->visible = s.Mach > 0.5L;
}

void PfdDisplay::attitude()
{
    const core::State& s = fmgs_.core;
    pfd::placeAttitude({*att_.attitude, *att_.rollPointer, *att_.sky, *att_.slip}, s.BankAngle,
                       s.PitchAttitude, s.SlipBall);
}

// Each filter steps up, then down, in the same pass: it comes to rest in a
// band around its command that is wider below the command than above it.
void PfdDisplay::flightDirector()
{
    State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    // Pitch rests from 1.2 below the target to 0.7 above it. From 0 towards a target of 5 the
    // filter climbs 0.5 a pass to 4.0; there the step up to 4.5 is undone by the step down, since
    // 4.5 exceeds 4.3. Bank rests between 2.1 below and 1.1 above.
    if (c.FdPitchFiltered < s.PitchTarget + 0.7L) c.FdPitchFiltered += 0.5L;
    if (c.FdPitchFiltered > s.PitchTarget - 0.7L) c.FdPitchFiltered -= 0.5L;
    if (c.FdBankFiltered < s.BankCommand + 1.1L) c.FdBankFiltered += 1.0L;
    if (c.FdBankFiltered > s.BankCommand - 1.1L) c.FdBankFiltered -= 1.0L;

    // The filters have already stepped, so they go on following their commands while the director
    // is off.
    if (!c.FdOn) {
        att_.fdVertical->visible = false;
        att_.fdHorizontal->visible = false;
        return;
    }
    att_.fdVertical->visible = c.HdgVsMode;
    att_.fdHorizontal->visible = c.HdgVsMode;
    const bool attitudeLaw = c.FlightPhase == phase::Takeoff || c.FmaVerticalActive == mode::Clb;
    const long double bankRad = s.BankAngle * std::numbers::pi_v<long double> / 180;
    // Ten degrees make one unit. With no bank, a PitchAttitude of -5 and a filtered command of
    // -10, the first law gives 0.5. The second is measured from the sky plane's current height.
    const long double bar = attitudeLaw
                                ? std::cos(bankRad) * (s.PitchAttitude - c.FdPitchFiltered) / 10
                                : -s.FlightDirectorPitch / 10 + att_.sky->position.y;
    att_.fdHorizontal->position.y = limited(bar, -0.8L, 0.8L);
    att_.fdVertical->position.z = static_cast<float>((c.FdBankFiltered - s.BankAngle) / 27 * 2);
}

void PfdDisplay::computeDriftAngle()
{
    const core::State& s = fmgs_.core;
    fmgs_.cycle.DriftAngle = geo::driftAngle(s.VerticalVelocity, s.GroundSpeed);
}

// The bird and the director stand on the sky plane, whose x runs to the
// right: the same side of the centre as the track mark on the heading scale.
void PfdDisplay::flightPath()
{
    const State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    att_.track->position.z = static_cast<float>(0.085L * c.DriftAngle);
    scene::Node& fpv = *att_.flightPathVector;
    // The signs differ because the two axes run opposite ways: a drift of 10 puts the track mark
    // at z 0.85 and the bird at x -0.7225.
    fpv.position.x = -0.85f * att_.track->position.z;
    fpv.position.y = static_cast<float>(-(s.PitchAttitude + s.AngleOfAttack) / 10);
    fpv.setRollAngle(static_cast<float>(s.BankAngle));
    scene::Node& fpd = *att_.flightPathDirector;
    fpd.position.x = fpv.position.x;
    fpd.position.y = pfd::flightPathDirectorHeight(c.FdPitchFiltered, s.AngleOfAttack);
    fpd.setRollAngle(static_cast<float>(c.FdBankFiltered));
    // The complement of the bars: while the director is on, HdgVsMode chooses between them and
    // this symbol.
    fpd.visible = c.FdOn && !c.HdgVsMode;
}

void PfdDisplay::blinkTick()
{
    std::int32_t& counter = fmgs_.cycle.QnhBlinkCounter;
    // The tick that makes the counter 1 lights the label; the next reaches 2, darkens it and
    // resets to 0. At 500 ms a tick, one full blink takes a second.
    counter += 1;
    if (counter >= 2) {
        radio_.baroLabel->material.emission = {0, 0, 0, 0};
        counter = 0;
    } else {
        radio_.baroLabel->material.emission = {1, 1, 1, 1};
    }
}

} // namespace cycle
