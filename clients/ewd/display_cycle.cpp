/*
 * Runs one pass of the engine display: simulator reads become display units in the state, the
 * throttle axis becomes one lever region, and the region decides autothrust, markers, arcs and
 * rating. The steps share nothing but the state and the picture, so their order carries the logic.
 * Region flags must be cleared before a region is set, and needles and markers must be turned
 * before an arc is spanned between them. After a failed exchange the drawing steps still run on
 * what was stored last, including flags the reader took from the server's frame.
 */
#include "clients/ewd/display_cycle.h"

#include "common/ewd/ewd_texts.h"

namespace ewd {

namespace {

constexpr long double kKgPerLb = 0.45359237L;

void setRoll(scene::Node* node, long double angle)
{
    node->setRollAngle(static_cast<float>(angle));
}

void showArcs(EwdPicture& p, bool shown)
{
    for (N1Dial& d : p.n1)
        d.transient->visible = shown;
}

void showMarkers(EwdPicture& p, bool shown)
{
    for (N1Dial& d : p.n1)
        d.marker->visible = shown;
}

// Each arc spans from its needle to its marker (disk angles run clockwise).
void spanArcs(EwdPicture& p)
{
    for (N1Dial& d : p.n1) {
        // Roll angles run against the disk angles, hence the minus sign. With the needle at roll
        // 30 and the marker at -10, the arc starts at -30 and sweeps 40, ending at 10, which is
        // the marker's angle negated.
        const float needle = d.needle->rollAngle();
        d.transient->startAngle = -needle;
        d.transient->sweepAngle = needle - d.marker->rollAngle();
        d.transient->visible = true;
    }
}

void setRating(EwdPicture& p, const char* rating, const std::string& limit)
{
    p.ThrustRatingText->text = rating;
    p.MaxThrustText->text = limit;
}

// The rating and limit of a lever from IDLE to CL, in CL or in FLX/MCT; false
// (nothing written) in the other regions.
bool climbRangeRating(const EwdState& s, EwdPicture& p)
{
    // Between IDLE and CL the rating text is blank, but the limit field still shows the manual
    // target.
    if (s.LeverCl)
        setRating(p, "CLB", tenthsText(s.limit(ThrustLimit::ClN1)));
    else if (s.LeverFlxMct)
        setRating(p, "MCT", tenthsText(s.limit(ThrustLimit::MctN1)));
    else if (s.LeverIdleToCl)
        setRating(p, "", tenthsText(s.ManualN1Target));
    else
        return false;
    return true;
}

} // namespace

void showCover(const EwdState& state, ClientPicture& picture)
{
    picture.NOELEC->visible = !state.DisplayPowered;
}

void storeSimValues(EwdState& s, const SimReads& r)
{
    s.ThrottleAxis = r.value<std::int16_t>(SimRead::ThrottleAxis);
    // The raw airspeed counts 128ths of a knot: 32000 gives 250.
    s.Airspeed = r.value<std::int32_t>(SimRead::Airspeed) / 128.0L;
    s.N1 = {r.value<double>(SimRead::N1Left), r.value<double>(SimRead::N1Right)};
    s.N2 = {r.value<double>(SimRead::N2Left), r.value<double>(SimRead::N2Right)};
    s.Epr = {r.value<double>(SimRead::EprLeft), r.value<double>(SimRead::EprRight)};
    s.FuelFlow = {r.value<double>(SimRead::FuelFlowLeft) * kKgPerLb,
                  r.value<double>(SimRead::FuelFlowRight) * kKgPerLb};
    // A raw 16384 stands for 860 degrees, so 8192 gives 430.
    s.Egt = {r.value<std::uint16_t>(SimRead::EgtLeft) * 860.0L / 16384,
             r.value<std::uint16_t>(SimRead::EgtRight) * 860.0L / 16384};
    s.FuelOnBoard = r.value<std::int32_t>(SimRead::FuelOnBoard) * kKgPerLb;
}

void clearLeverIndications(EwdState& s, EwdPicture& p)
{
    // All six flags are cleared because leverRegion only sets flags; one left over from the last
    // cycle or the frame would otherwise stay beside the new one.
    s.LeverMrev = s.LeverIdle = s.LeverIdleToCl = s.LeverCl = s.LeverFlxMct = s.LeverToga = false;
    setRating(p, "", {});
}

void leverRegion(EwdState& s, EwdPicture& p)
{
    const std::int32_t t = s.ThrottleAxis;
    const std::int32_t c3 = s.calibration(Calibration::IdleUpper);
    const std::int32_t c4 = s.calibration(Calibration::ClLower);
    // Set once: hidden then shown again would mark the picture changed.
    p.idletext->visible = t >= s.calibration(Calibration::ReverseIdleLower) && t < c3;
    // The thresholds are tested upwards, so each branch needs only its upper bound, and a value
    // equal to a threshold belongs to the region above it. This relies on the calibration values
    // ascending.
    if (t < s.calibration(Calibration::ReverseIdleLower)) {
        s.LeverMrev = true;
        p.ThrustRatingText->text = "MREV";
        s.AthrArmed = s.AthrActive = false;
        showArcs(p, false);
        showMarkers(p, false);
    } else if (t < c3) {
        s.LeverIdle = true;
        // Idle and reverse drop both autothrust flags. Reaching CL again does not activate
        // autothrust until something has armed it: FLX/MCT, TOGA, TogaForced or a frame.
        s.AthrArmed = s.AthrActive = false;
        showArcs(p, false);
        showMarkers(p, false);
    } else if (t < c4) {
        // Only reached with c3 < c4.
        s.LeverIdleToCl = true;
        // Interpolates from 25 % at c3 up to the climb limit at c4. With c3 = 0, c4 = 20000, t =
        // 5000 and a limit of 85, the target is 0.25 * 60 + 25 = 40. The cast comes before the
        // division, which would otherwise drop the fraction.
        s.ManualN1Target =
            static_cast<long double>(t - c3) / (c4 - c3) * (s.limit(ThrustLimit::ClN1) - 25) + 25;
        // Neither flag is cleared here or in CL, so an arming from an earlier cycle carries over:
        // moving the lever up to FLX/MCT and back activates autothrust.
        if (s.AthrArmed) s.AthrActive = true;
    } else if (t < s.calibration(Calibration::MctLower)) {
        s.LeverCl = true;
        if (s.AthrArmed) s.AthrActive = true;
    } else if (t < s.calibration(Calibration::TogaLower)) {
        s.LeverFlxMct = true;
        s.AthrArmed = true;
    } else {
        s.LeverToga = true;
        s.AthrArmed = true;
    }
    // This comes after the regions so that it overrides the disarming in idle and reverse. The
    // region's own flag stays set beside LeverToga.
    if (s.TogaForced) s.AthrArmed = s.LeverToga = true;
}

void n1Needles(const EwdState& s, EwdPicture& p)
{
    for (std::size_t side : {kLeft, kRight}) {
        setRoll(p.n1[side].needle, n1Angle(s.N1[side]));
        p.n1[side].value->text = tenthsText(s.N1[side]);
    }
}

void hideArcsUnlessArmed(const EwdState& s, EwdPicture& p)
{
    if (!s.AthrArmed) showArcs(p, false);
}

bool commandedN1(const EwdState& s, long double& n1)
{
    // The lever's own region is tested before LeverToga, which may be set together with it. When
    // the result is false, n1 is left untouched.
    if (s.LeverMrev || s.LeverIdle) return false;
    if (s.LeverIdleToCl)
        n1 = s.ManualN1Target;
    else if (s.LeverCl)
        n1 = s.limit(ThrustLimit::ClN1);
    else if (s.LeverFlxMct)
        n1 = s.limit(ThrustLimit::MctN1);
    else if (s.LeverToga)
        n1 = s.limit(ThrustLimit::TogaN1);
    else
        return false;
    return true;
}

void leverMarkers(const EwdState& s, EwdPicture& p)
{
    long double n1 = 0;
    // Nothing needs hiding on this path for reverse and idle, since leverRegion has already hidden
    // the markers there.
    if (!commandedN1(s, n1)) return;
    for (N1Dial& d : p.n1) {
        setRoll(d.marker, n1Angle(n1));
        d.marker->visible = true;
    }
}

void thrustRating(const EwdState& s, EwdPicture& p)
{
    // The first matching case wins, so an armed climb or idle descent is settled before LeverToga
    // is looked at. VerticalMode comes from the server's frame, the other inputs from the frame or
    // the cycle.
    if (s.AthrArmed && s.VerticalMode == "CLB") {
        if (climbRangeRating(s, p)) spanArcs(p);
    } else if (s.AthrArmed && s.VerticalMode == "DES" && (s.IdlePath || !s.HdgManaged)) {
        showArcs(p, false);
    } else if (s.LeverToga) {
        setRating(p, "TOGA", tenthsText(s.limit(ThrustLimit::TogaN1)));
        spanArcs(p);
    } else if (s.AthrActive) {
        showArcs(p, false);
    } else if (!s.AthrArmed) {
        showArcs(p, false);
        if (climbRangeRating(s, p)) return;
        if (s.LeverIdle)
            setRating(p, "", {});
        else if (s.LeverMrev)
            setRating(p, "MREV", {});
    }
}

void fuelOnBoard(const EwdState& s, EwdPicture& p)
{
    p.FOBtext->text = roundedText(s.FuelOnBoard);
}

void engineValues(const EwdState& s, EwdPicture& p)
{
    for (std::size_t side : {kLeft, kRight}) {
        p.n2Values[side]->text = tenthsText(s.N2[side]);
        const std::string flow = roundedText(s.FuelFlow[side]);
        p.ffValues[side]->text = flow;
        p.ff2Values[side]->text = flow;
        setRoll(p.egt[side].needle, egtAngle(s.Egt[side]));
        p.egt[side].value->text = roundedText(s.Egt[side]);
        setRoll(p.epr[side].needle, eprAngle(s.Epr[side]));
        p.epr[side].value->text = eprText(s.Epr[side]);
    }
}

DisplayCycle::DisplayCycle(EwdState& state, ClientPicture& picture, simlink::Link& link,
                           SecondHalfHooks hooks)
    : state_(state), picture_(picture), link_(link), hooks_(std::move(hooks))
{
}

void DisplayCycle::run()
{
    EwdState& s = state_;
    EwdPicture& p = picture_;
    showCover(s, picture_);
    if (reads_.exchange(link_)) {
        storeSimValues(s, reads_);
        // Hooks default to empty, and calling an empty std::function throws, so each is tested
        // first.
        if (hooks_.storeFlapsAndSlats) hooks_.storeFlapsAndSlats(s, reads_);
        clearLeverIndications(s, p);
        leverRegion(s, p);
        n1Needles(s, p);
        hideArcsUnlessArmed(s, p);
        leverMarkers(s, p);
    }
    // Outside the exchange test because a frame may have changed the limits or the vertical mode
    // since the last cycle.
    thrustRating(s, p);
    fuelOnBoard(s, p);
    if (hooks_.drawFlapsAndSlats) hooks_.drawFlapsAndSlats(s);
    engineValues(s, p);
    if (hooks_.drawMemos) hooks_.drawMemos(s);
}

} // namespace ewd
