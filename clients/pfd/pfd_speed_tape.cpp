/*
 * Draws the speed tape: the scale, the trend arrow, the takeoff marks, the target or managed
 * range, and the limit bands. Speeds become heights through their difference from the tape speed,
 * which never falls below 40 kt, so the tape moves past an index fixed at y = 0. drawMaxSpeedBand
 * and drawSpeedLimitBands smooth their limits from pass to pass, so the caller must hand them the
 * same SpeedBandState each time. Visibility of the takeoff marks is set apart from their position.
 */
#include "clients/pfd/pfd_speed_tape.h"

#include "common/pfd/pfd_shapes.h"
#include "common/pfd/pfd_steps.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pfd {

namespace {

// A mark 20 kt above the tape speed stands 0.7 units above the index.
constexpr double UnitsPerKt = 0.035;
// At this scale a band covers 100 kt.
constexpr double BandHeight = 3.5;
constexpr double OnScale = 1.7; // the tape's visible half-height for marks

double heightOf(double kt, double tape)
{
    return (kt - tape) * UnitsPerKt;
}

bool onScale(double y)
{
    return y >= -OnScale && y <= OnScale;
}

// Flap speed limit k, counted from 1 as the frame lists them.
double flapLimit(const PfdFrameValues& frame, int k)
{
    // The clamp holds a k outside 1 to 5 at the nearest limit; k = 1 is element 0.
    return frame.FlapSpeedLimits[static_cast<std::size_t>(std::clamp(k, 1, 5) - 1)];
}

// Brings `smoothed` toward `target` at 0.5 kt a pass from the side `rising`
// says; the other side follows at once. `unset` takes the target.
double smoothToward(double smoothed, double target, bool rising, bool unset)
{
    if (unset) return target;
    // With rising set, 250 goes to 250.5 for a target of 260, while a target of 240 makes the gap
    // negative and is taken at once.
    const double gap = rising ? target - smoothed : smoothed - target;
    if (gap < 0) return target;
    if (gap > 0.5) return rising ? smoothed + 0.5 : smoothed - 0.5;
    return target;
}

void placeTargetOrRange(const PfdHandles& o, const PfdFrameValues& frame, double tape)
{
    // Every condition must hold for the range to show; losing any one of them brings back the
    // single target mark on that pass.
    const bool managedRange =
        frame.ThrLeverCl && frame.FmaVerticalActive == "DES" && frame.IdlePath && !frame.GeomPath &&
        frame.FmaLateralActive == "NAV" && !frame.ApprArmed && !frame.LocArmed;
    if (managedRange) {
        // The target texts keep what the last pass left them.
        o.selectedSpeed->visible = false;
        o.managedSpeedHigh->visible = true;
        o.managedSpeedLow->visible = true;
        return;
    }
    o.selectedSpeed->material.emission = frame.SpdSelected ? shapes::Cyan : shapes::Magenta;
    const double y = heightOf(frame.ApSpeedTarget, tape);
    o.selectedSpeed->position.y = static_cast<float>(y);
    o.selectedSpeed->visible = true;
    o.managedSpeedHigh->visible = false;
    o.managedSpeedLow->visible = false;
    const std::string target = text::formatFloat(frame.ApSpeedTarget);
    // Off the tape, the mark gives way to a text at the end where it left. With the tape at 200
    // kt, a target of 140 lies at -2.1 and shows the low text.
    if (y < -OnScale) {
        o.selectedSpeed->visible = false;
        o.selectedSpeedHighText->visible = false;
        o.selectedSpeedLowText->visible = true;
        o.selectedSpeedLowText->text = target;
    } else if (y > OnScale) {
        o.selectedSpeed->visible = false;
        o.selectedSpeedLowText->visible = false;
        o.selectedSpeedHighText->visible = true;
        o.selectedSpeedHighText->text = target;
    } else if (y > -OnScale && y < OnScale) {
        o.selectedSpeedLowText->visible = false;
        o.selectedSpeedHighText->visible = false;
    }
}

} // namespace

double tapeSpeed(double ias)
{
    // The scale's first label is 40, so the tape rests there at lower airspeeds.
    return ias <= 40 ? 40 : ias;
}

void drawSpeedScale(const PfdHandles& o, const PfdPools& pools, const PfdFrameValues& frame,
                    const PfdSimValues& sim)
{
    const double ias = sim.Ias;
    const double tape = tapeSpeed(ias);
    // Distance is measured from the real airspeed, not the tape speed, so the window is wider
    // while the tape rests at 40. At 0 kt the labels 40, 60 and 80 show and 100 does not.
    const double window = ias > 40 ? 60 : 100;
    for (std::size_t k = 0; k < SpeedScaleLabelCount; ++k) {
        const double v = 40 + 20 * static_cast<double>(k);
        const auto y = static_cast<float>(heightOf(v, tape) - 0.07);
        scene::Text& label = *pools.SpeedScaleLabels[k];
        scene::Lines& low = *pools.SpeedScaleTicks[k];
        // The pool holds all low ticks first, then the high ones. A high tick stands 0.35 above
        // its low one, which is 10 kt, halfway to the next label.
        scene::Lines& high = *pools.SpeedScaleTicks[SpeedScaleLabelCount + k];
        label.position.y = y;
        low.position.y = y + 0.09f;
        high.position.y = y + 0.44f;
        label.visible = low.visible = high.visible = std::fabs(ias - v) < window;
    }

    // The trend shows the speed ten seconds on, held at the tape's ends.
    const double a = sim.SpeedTrend;
    const auto end = static_cast<float>(0.35 * a);
    scene::Lines& trend = *o.speedTrend;
    // Starts from the end drawn last, which stays as it is while the trend is under 2 kt in ten
    // seconds and the line is hidden.
    float trendEnd = trend.nodes[1].y;
    if (10 * a >= 2) {
        trendEnd = end;
        o.accelArrow->position.y = end - 0.05f;
        o.accelArrow->visible = true;
    } else {
        o.accelArrow->visible = false;
    }
    if (10 * a > -2) {
        o.decelArrow->visible = false;
    } else {
        trendEnd = end;
        o.decelArrow->position.y = end + 0.05f;
        o.decelArrow->visible = true;
    }
    trend.visible = std::fabs(10 * a) >= 2;
    // The line stops at 1.5 units, about 43 kt, and the arrow keeps its offset of 0.05 from the
    // line's end.
    if (trendEnd > 1.5f) {
        trendEnd = 1.5f;
        o.accelArrow->position.y = 1.45f;
    } else if (trendEnd < -1.5f) {
        trendEnd = -1.5f;
        o.decelArrow->position.y = -1.45f;
    }
    trend.nodes.edit([&](std::vector<scene::Vec3f>& p) { p[1].y = trendEnd; });

    o.vrMark->position.y = static_cast<float>(heightOf(frame.VrSpeed, tape));
    // V1 waits at 1.6 units, about 46 kt from the index, until the tape brings it into range.
    o.v1Mark->position.y = static_cast<float>(std::clamp(heightOf(frame.V1Speed, tape), -1.6, 1.6));

    placeTargetOrRange(o, frame, tape);
    // The visibility that placeTargetOrRange has just set serves as the mode flag, so that call
    // must come first. The range is 20 kt either side of the target, its upper end held at the
    // barber pole speed.
    if (o.managedSpeedHigh->visible) {
        o.managedSpeedHigh->position.y = static_cast<float>(
            heightOf(std::min(sim.BarberPoleSpeed, frame.ApSpeedTarget + 20), tape));
        o.managedSpeedLow->position.y =
            static_cast<float>(heightOf(frame.ApSpeedTarget - 20, tape));
    }

    // The digits are truncated, so 0.78125 reads .781. No leading zeros are added, which cannot
    // show because the text is hidden up to Mach 0.5.
    o.machText->text = "." + std::to_string(text::truncToInt(sim.Mach * 1000));
    o.machText->visible = sim.Mach > 0.5;
}

double maximumSpeedLimit(const PfdFrameValues& frame, const PfdSimValues& sim)
{
    // 999 means no limit from gear or flaps; with the gear up and configuration 0 the barber pole
    // speed alone decides.
    double limit = 999;
    if (!sim.GearUp) limit = std::min(frame.Vle, limit);
    if (sim.FlapConfig > 0) limit = std::min(flapLimit(frame, sim.FlapConfig), limit);
    return std::min(sim.BarberPoleSpeed, limit);
}

void drawMaxSpeedBand(const PfdHandles& o, const PfdFrameValues& frame, const PfdSimValues& sim,
                      SpeedBandState& state)
{
    const double limit = maximumSpeedLimit(frame, sim);
    // A lower limit, as when flaps extend, applies at once, while a higher one is approached by
    // 0.5 kt a pass. Zero or less counts as not yet set.
    state.SmoothedMaxSpeed =
        smoothToward(state.SmoothedMaxSpeed, limit, true, state.SmoothedMaxSpeed <= 0);
    // Node 0 is the band's lower end, at the speed; the band's middle never
    // goes below the index.
    const double lower =
        std::max(heightOf(state.SmoothedMaxSpeed, tapeSpeed(sim.Ias)), -BandHeight / 2);
    o.maxSpeedBand->nodes.edit([&](std::vector<scene::Vec3f>& p) {
        p[0].y = static_cast<float>(lower);
        p[1].y = static_cast<float>(lower + BandHeight);
    });
    // Called after the nodes have moved, since the band is all it is given to place the squares
    // by.
    placeBandSquares(*o.maxSpeedBand);
}

void drawSpeedLimitBands(const PfdHandles& o, const PfdFrameValues& frame, const PfdSimValues& sim,
                         SpeedBandState& state)
{
    const double tape = tapeSpeed(sim.Ias);
    const double greenDot = heightOf(sim.GreenDotSpeed, tape);
    o.greenDot->position.y = static_cast<float>(greenDot);
    o.greenDot->visible = onScale(greenDot);

    const double target = sim.FlapConfig <= 2 ? sim.StallSpeedClean : sim.StallSpeed;
    // The direction is the reverse of the maximum band's: a higher stall speed applies at once and
    // a lower one is approached slowly, so smoothing never shows the low speed below its target.
    state.SmoothedLowSpeed =
        smoothToward(state.SmoothedLowSpeed, target, false, state.SmoothedLowSpeed == 0);
    const bool clean = sim.FlapConfig == 0;
    const double low = state.SmoothedLowSpeed;
    // Node 0 is each band's upper end, at its speed; the band's middle never
    // goes above the index.
    const auto place = [&](scene::Lines& band, double kt) {
        // The cap of 1.75 units is reached 50 kt above the tape speed.
        const double upper = std::min(heightOf(kt, tape), BandHeight / 2);
        band.nodes.edit([&](std::vector<scene::Vec3f>& p) {
            p[0].y = static_cast<float>(upper);
            p[1].y = static_cast<float>(upper - BandHeight);
        });
        placeBandSquares(band);
        band.visible = !sim.OnGround;
    };
    place(*o.stallBand, low);
    // For a smoothed low speed of 100 kt, this band and the next start at 123 and 128 kt in
    // configuration 0, and at 118 and 123 kt otherwise.
    place(*o.alphaProtBand, low * (clean ? 1.23 : 1.18));
    place(*o.vlsBand, low * (clean ? 1.28 : 1.23));

    const auto mark = [&](scene::Text& t, bool shown, double factor) {
        // These marks follow the unsmoothed clean stall speed, whatever the configuration.
        const double y = heightOf(sim.StallSpeedClean * factor, tape);
        t.position.y = static_cast<float>(y);
        t.visible = shown && onScale(y);
    };
    mark(*o.flapsMark, sim.FlapLever == 3 || sim.FlapLever == 4, 1.2);
    mark(*o.slatsMark, sim.FlapLever == 1 || sim.FlapLever == 2, 1.25);

    scene::Text& next = *o.nextFlapLimit;
    const int lever = sim.FlapLever;
    // Detent 5 has no further limit to announce, so it is hidden like the case at 15000 ft and
    // above.
    if (sim.Altitude >= 15000 || lever < 0 || lever > 4) {
        next.visible = false;
        return;
    }
    // Levers 2, 3 and 4 take limits 3, 4 and 5. Lever 1 also takes 3, and lever 0 takes 1, or 2
    // above 210 kt.
    int k = lever + 1;
    if (lever == 1) k = 3;
    if (lever == 0) k = sim.Ias > 210 ? 2 : 1;
    const double y = heightOf(flapLimit(frame, k), tape);
    next.position.y = static_cast<float>(y);
    next.visible = onScale(y);
}

void showTakeoffSpeeds(const PfdHandles& o, const PfdFrameValues& frame)
{
    // Only visibility is decided here; drawSpeedScale moves both marks even while they are hidden.
    const bool takeoff = frame.FlightPhase == "PREFLIGHT" || frame.FlightPhase == "TAKEOFF";
    o.vrMark->visible = takeoff;
    o.v1Mark->visible = takeoff;
}

} // namespace pfd
