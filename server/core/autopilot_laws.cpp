#include "server/core/autopilot_laws.h"

#include "common/geo/geodesy.h"
#include "platform/scene/objects.h"
#include "platform/simlink/exchange.h"
#include "platform/text/numbers.h"
#include "server/core/pid_step.h"
#include "server/core/write_chain.h"
#include "server/cycle/lateral_guidance.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"
#include "server/model/procedures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace core {

namespace {

namespace mode = cycle::mode;

constexpr long double kOutputFactor = 5.0L / 9.0L;
// Within these distances of the glideslope transmitter the approach laws
// tighten their limits.
constexpr long double kFarNm = 8;
constexpr long double kMidNm = 5;
constexpr long double kLocZeroNm = 3;

constexpr LawGains kHeadingToAileron{2000, 1000, 1e-5L, -kControlLimit, kControlLimit};
constexpr LawGains kAttitudeToElevator{1000, 1e6L, 0.01L, -kControlLimit, kControlLimit};
constexpr LawGains kClimbSpeed{5, 1000, 1e-5L, -75, 0};     // nose up to 30 deg
constexpr LawGains kDescentSpeed{5, 1000, 1e-5L, 0, 37.5L}; // nose down to 15 deg
// Without a speed to fly (none entered yet) the take-off and climb hold the
// all-engine take-off attitude: 15 deg nose up climbs away at take-off
// thrust with margin above the stall, where chasing 0 kt would pull to the
// 30 deg limit.
constexpr long double kTakeoffAttitudeDeg = 15;

// The speed laws on the simulator's V/S hold: a correction at most once a
// second, taking out a share of the difference between the acceleration seen
// and the one that brings the speed to its target in 20 s, within the FCU's
// V/S range. The share is half for an acceleration seen over a second (the
// hold takes a while to settle on a new V/S) and grows to the whole one seen
// over 4 s or more: readings that come seconds apart must not leave the speed
// off for long. A path angle changes the acceleration by g (kt/s) times its
// sine, and the V/S is the true airspeed (ft/min per kt) times the same sine.
constexpr std::uint32_t kHoldVsCorrectionMs = 1000;
constexpr long double kLeastAccelerationShare = 0.5L;
constexpr long double kWholeShareMs = 4000;
// The elevator taking over from the hold flies the hold's law until the
// speed is this close (kt) to the one it seeks, for so long (ms) at most,
// then moves to the speed law's attitude at this rate (deg/s) at most.
constexpr long double kHandBackKt = 1;
constexpr std::uint32_t kHandBackMs = 30000;
constexpr long double kHandBackDegPerSec = 0.5L;
// The attitude (deg) the speed laws settle at per kt off their speed: the
// step's 0.4 kept each pass sums to 0.4 / 0.6 of the gain.
constexpr long double kPitchPerKt = 0.4L / 0.6L * kClimbSpeed.K;
static_assert(kClimbSpeed.K == kDescentSpeed.K);
constexpr long double kHoldVsLimit = model::FcuVsLimit;
constexpr long double kSpeedBackSeconds = 20;
constexpr long double kGravityKtPerSec = 19.06L;
constexpr long double kFpmPerKt = 101.27L;
// The glide path on the V/S hold: the needle's full scale (deg off the path)
// and the time a height off the path is taken out in, long enough that a V/S
// standing through a gap of several seconds does not overshoot the path.
constexpr long double kGsFullScaleDeg = 0.7L;
constexpr long double kPathBackSeconds = 15;
constexpr long double kFtPerNm = 6076.12L;
// The localiser the same way: its needle's full scale, the time a distance
// off the beam is closed in, and the speed (kt) a path or a time is reckoned
// at least on.
constexpr long double kLocFullScaleDeg = 2.5L;
constexpr long double kBeamBackSeconds = 20;
constexpr long double kLeastSpeedKt = 60;
constexpr long double kFtPerSecPerKt = kFtPerNm / 3600;

// The simulator's speed target written back after the managed descent caps.
constexpr long double kBelow10000Speed = 250;
constexpr long double kAbove10000Speed = 300;
constexpr long double kMachCappedSpeed = 280;

// The V/S the simulator's altitude hold captures with (ft/min): toward the
// altitude, at the present rate when that already heads there, within
// bounds that neither stall the capture nor overshoot it.
constexpr long double kMinCaptureVs = 500;
constexpr long double kMaxCaptureVs = 2500;
constexpr long double kLevelCaptureVs = 1000;
// A capture V/S the aircraft flies away from its altitude, this far past it,
// is given anew (ft).
constexpr long double kCaptureAwayFt = 10;

std::int16_t captureVerticalSpeed(long double toGoFt, long double presentVs)
{
    const long double sign = toGoFt < 0 ? -1 : 1;
    const long double toward = presentVs * sign;
    const long double magnitude =
        toward > 0 ? std::min(std::max(toward, kMinCaptureVs), kMaxCaptureVs) : kLevelCaptureVs;
    return round16(sign * magnitude);
}

// A speed target the speed-on-elevator law can fly.
bool flyableSpeed(long double kt)
{
    return std::isfinite(kt) && kt > 0;
}

bool is(const std::string& value, std::string_view text)
{
    return value == text;
}

void writeHeadingTarget(simlink::Link& link, long double deg)
{
    WriteChain(link).put<std::uint16_t>(model::ApHeadingOffset, headingWord(deg)).process();
}

// The speed target written back to the simulator stays inside the speed tape
// envelope, the lower limit having the last word.
long double withinSpeedLimits(long double v, const cycle::State& c)
{
    v = std::min(v, static_cast<long double>(text::roundHalfEven(c.SpeedUpperLimit)));
    return std::max(v, static_cast<long double>(text::roundHalfEven(c.SpeedLowerLimit)));
}

std::int16_t attitudeElevator(const State& s, long double h, long double pitch)
{
    return controlE(lawStep(0, kAttitudeToElevator, h, pitch, s.PitchAttitude));
}

// Through a link that misses passes for long stretches, the last command that
// went through stands in the simulator meanwhile: an elevator keeps pitching
// all that time, a vertical speed the simulator's own hold flies does not.
// The speed laws are then flown on that hold, starting from the present V/S
// and corrected as values come; never a descent in a climb or a climb in a
// descent. The speed sought is the one at which the elevator law holds the
// attitude flown, so that the elevator takes over without a pitch change.
// A correction starts from the V/S flown on the hold, which flies its V/S at
// once; on the elevator, whose attitude comes only with time, from the V/S
// the law gave, or each correction would add the lag to the next.
void correctHoldVs(State& s, const IoPass& pass, long double speed, bool climb, bool flownLastPass,
                   bool onElevator)
{
    const std::uint32_t sinceCorrected = pass.readTick - s.HoldVsTick;
    if (!flownLastPass || sinceCorrected >= kHoldVsCorrectionMs) {
        long double vs = onElevator ? s.HoldVs : s.VerticalSpeed;
        if (flownLastPass) {
            const long double acceleration = (s.Ias - s.HoldVsIas) / (sinceCorrected / 1000.0L);
            const long double sought = speed - s.PitchAttitude / kPitchPerKt;
            const long double wanted = (sought - s.Ias) / kSpeedBackSeconds;
            const long double share =
                std::clamp(sinceCorrected / kWholeShareMs, kLeastAccelerationShare, 1.0L);
            vs += share * (acceleration - wanted) * s.TrueAirspeed * kFpmPerKt / kGravityKtPerSec;
        }
        s.HoldVs = climb ? std::clamp(vs, 0.0L, kHoldVsLimit) : std::clamp(vs, -kHoldVsLimit, 0.0L);
        s.HoldVsIas = s.Ias;
        s.HoldVsTick = pass.readTick;
    }
}

// The speed laws flown on the hold while exchanges are missed; false when the
// elevator is to fly.
bool flewSpeedOnVsHold(State& s, const IoPass& pass, long double speed, bool climb,
                       bool flownLastPass)
{
    if (!pass.exchangesMissed || !flyableSpeed(speed)) return false;
    correctHoldVs(s, pass, speed, climb, flownLastPass, false);
    s.HoldVsFlown = true;
    WriteChain(pass.link)
        .put<std::int16_t>(model::ElevatorOffset, 0)
        .put<std::int32_t>(model::ApSpeedHoldOffset, 0)
        .put<std::int16_t>(model::ApVsOffset, round16(s.HoldVs))
        .put<std::int32_t>(model::ApNavHoldOffset, 0)
        .put<std::int32_t>(model::ApMasterOffset, 1)
        .process();
    return true;
}

// The attitude the elevator flies to: the speed law's, except when it takes
// over from the V/S hold. Then it goes on flying the hold's law, the V/S that
// law gives turned into an attitude, until the speed is the one at which the
// speed law holds the attitude flown (or for 30 s at most), and from there
// moves to the speed law's attitude at no more than 0.5 deg/s: the hand-back
// neither jerks nor overshoots, as a law taking over on a speed still off
// would.
long double elevatorPitch(State& s, const IoPass& pass, long double speed, bool climb,
                          bool fromVsHold, bool handingBack)
{
    if (fromVsHold) {
        s.HandBackTick = pass.readTick;
        s.HandBackOnHoldLaw = true;
        // Eased from the attitude flown, should the speed already be there.
        s.HandBackPitch = s.PitchAttitude;
    } else if (!handingBack) {
        return s.PitchTarget;
    }
    const long double sought = speed - s.PitchAttitude / kPitchPerKt;
    s.HandBackOnHoldLaw = s.HandBackOnHoldLaw && flyableSpeed(speed) &&
                          std::fabs(s.Ias - sought) > kHandBackKt &&
                          pass.readTick - s.HandBackTick < kHandBackMs;
    s.HandingBack = true;
    if (s.HandBackOnHoldLaw) {
        correctHoldVs(s, pass, speed, climb, true, true);
        const long double tas = std::max(s.TrueAirspeed, kLeastSpeedKt);
        const long double path = std::asin(std::clamp(s.HoldVs / (tas * kFpmPerKt), -1.0L, 1.0L));
        s.HandBackPitch = -(geo::radToDeg(path) + s.AngleOfAttack); // pitch is positive nose down
        return s.HandBackPitch;
    }
    const long double step = kHandBackDegPerSec * pass.h;
    const long double toGo = s.PitchTarget - s.HandBackPitch;
    s.HandingBack = std::fabs(toGo) > step;
    if (!s.HandingBack) return s.PitchTarget;
    s.HandBackPitch += std::copysign(step, toGo);
    return s.HandBackPitch;
}

// The glide path the same way: the path's V/S at the ground speed, with the
// height off the path (from the needle and the distance to the transmitter)
// taken out over some seconds, never a climb, down to the ground (the hold
// levels at its altitude word, which may stand above the path). With the
// master on, the simulator's heading hold flies the localiser law's heading
// meanwhile, instead of an aileron left standing. False when the elevator is
// to fly.
bool flewGlidePathOnVsHold(State& s, const IoPass& pass, long double d)
{
    if (!pass.exchangesMissed) return false;
    const long double pathVs =
        -s.GroundSpeed * kFpmPerKt * std::tan(geo::degToRad(s.GlideslopeAngle));
    const long double aboveFt =
        d * kFtPerNm * std::tan(geo::degToRad(s.GsDeviation / 127.0L * kGsFullScaleDeg));
    const long double vs = std::clamp(pathVs - aboveFt * 60 / kPathBackSeconds, 2 * pathVs, 0.0L);
    WriteChain(pass.link)
        .put<std::int16_t>(model::ElevatorOffset, 0)
        .put<std::int32_t>(model::ApSpeedHoldOffset, 1)
        .put<std::int16_t>(model::ApVsOffset, round16(vs))
        .put<std::uint32_t>(model::ApAltitudeOffset, 0)
        .put<std::int32_t>(model::ApNavHoldOffset, 0)
        .put<std::int32_t>(model::ApMasterOffset, 1)
        .process();
    s.ApAltitudeWordGround = true;
    return true;
}

// The localiser on the simulator's heading hold while exchanges are missed:
// a heading that stands for seconds must bring the aircraft onto the beam
// without crossing it, so it is turned toward the beam by the angle that
// closes the distance off it (from the needle and the distance to the
// transmitter) in some seconds, within the law's limit; the law's own
// intercept, sized for a fresh needle every pass, would carry it across.
long double heldInterceptAngle(const State& s, long double d, long double limit)
{
    const long double toBeamFt =
        d * kFtPerNm * std::tan(geo::degToRad(s.LocDeviation / 127.0L * kLocFullScaleDeg));
    const long double speed = std::max(s.GroundSpeed, kLeastSpeedKt) * kFtPerSecPerKt;
    return std::clamp(-geo::radToDeg(std::atan(toBeamFt / (speed * kBeamBackSeconds))), -limit,
                      limit);
}

// The managed descent's speed range on the PFD speed tape.
void showDescentSpeedRange(model::Fmgs& fmgs, IoScene& io)
{
    const State& s = fmgs.core;
    io.selectedSpeed.visible = false;
    const float tapeY = fmgs.cycle.SpeedScaleBase;
    const long double high = std::min(s.MaxSpeed, s.ApSpeedTarget + 20);
    io.descentSpeedMax.visible = true;
    io.descentSpeedMax.position.y = static_cast<float>((high - 38) * 0.7L / 20) + tapeY;
    io.descentSpeedMin.visible = true;
    io.descentSpeedMin.position.y =
        static_cast<float>((s.ApSpeedTarget - 20 - 38) * 0.7L / 20) + tapeY;
}

} // namespace

long double distanceToGsTransmitterNm(const model::Fmgs& fmgs)
{
    return geo::GreatCircleDistance(fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon,
                                    fmgs.core.GsTransmitterLat, fmgs.core.GsTransmitterLon);
}

void selectedHeadingLaw(model::Fmgs& fmgs, IoPass& pass)
{
    const cycle::State& c = fmgs.cycle;
    // With LOC armed and no beam received, HDG is what is flown.
    if (!c.HdgSelected || (c.LocArmed && !is(c.FmaLateralActive, mode::Hdg))) return;
    State& s = fmgs.core;
    s.ApHeadingTarget = wrap360(c.HdgVsMode ? c.HeadingTarget : c.TrackTarget + c.DriftAngle);
    writeHeadingTarget(pass.link, s.ApHeadingTarget);
}

void localiserLaw(model::Fmgs& fmgs, IoPass& pass, IoScene& io, long double d)
{
    State& s = fmgs.core;
    const cycle::State& c = fmgs.cycle;
    if (!cycle::localiserFlown(fmgs, io.approachText)) return;
    const long double limit = d > kFarNm ? 36 : d > kMidNm ? 13.5L : 5.4L;
    const long double step =
        lawStep(s.LocInterceptAngle, {0.5L, 1e6L, 0.01L, -limit, limit}, pass.h, 0, s.LocDeviation);
    s.LocInterceptAngle = static_cast<long double>(text::roundHalfEven(kOutputFactor * step));
    if (s.LocInterceptAngle <= 3 && d <= kLocZeroNm) s.LocInterceptAngle = 0;
    const long double intercept = pass.exchangesMissed
                                      ? heldInterceptAngle(s, d, kOutputFactor * limit)
                                      : s.LocInterceptAngle;
    s.ApHeadingTarget = wrap360(s.LocCourse - intercept + c.DriftAngle - s.MagVar);
    writeHeadingTarget(pass.link, s.ApHeadingTarget);
}

void headingToBankLaw(model::Fmgs& fmgs, IoPass& pass, long double d)
{
    State& s = fmgs.core;
    const cycle::State& c = fmgs.cycle;
    if (!c.Ap1Engaged || c.FmaLateralActive.empty()) return;
    // The heading on the target's side of north, so the turn is the short one.
    long double heading = s.Heading;
    if (s.ApHeadingTarget - s.Heading > 180) heading += 360;
    if (s.ApHeadingTarget - s.Heading < -180) heading -= 360;
    long double lo = -37.5L, hi = 37.5L;
    if (!c.ApprArmed || d > kFarNm) {
        lo = std::max(-0.375L * s.TrueAirspeed, -67.5L);
        hi = std::min(0.375L * s.TrueAirspeed, 67.5L);
    }
    s.BankCommand =
        0.4L * lawStep(s.BankCommand, {5, 100, 1e-4L, lo, hi}, pass.h, heading, s.ApHeadingTarget);
    const std::int16_t aileron =
        controlE(lawStep(0, kHeadingToAileron, pass.h, s.BankCommand, s.BankAngle));
    WriteChain(pass.link).put<std::int16_t>(model::AileronOffset, aileron).process();
}

void verticalModeLaws(model::Fmgs& fmgs, IoPass& pass, IoScene& io, long double d)
{
    State& s = fmgs.core;
    cycle::State& c = fmgs.cycle;
    simlink::Link& link = pass.link;
    const bool clAthr = s.ThrLeverCl && s.AthrActive;
    const bool onVsHold = std::exchange(s.HoldVsFlown, false);
    const bool handingBack = std::exchange(s.HandingBack, false);
    const bool altitudeWordGround = std::exchange(s.ApAltitudeWordGround, false);
    // The lateral mode is flown on the heading the laws write, whatever the
    // vertical mode: the simulator's heading hold takes it while its master
    // is on, the ailerons while it is off. Its NAV hold, which would fly an
    // intercept of its own, stays off.
    const auto apMasterOn = [&] {
        WriteChain(link)
            .put<std::int32_t>(model::ApMasterOffset, 1)
            .put<std::int32_t>(model::ApSpeedHoldOffset, 1)
            .put<std::int32_t>(model::ApNavHoldOffset, 0)
            .process();
    };

    if (clAthr && c.ApprArmed && c.LocArmed && s.Nav1ToFrom == 0 && c.Ap1Engaged) apMasterOn();
    // The glide path is flown only on an ILS approach, the one the localiser
    // law and the mode logic fly the beams on.
    const bool glidePath = clAthr && c.ApprArmed && s.Nav1ToFrom == 1 && c.Ap1Engaged &&
                           model::isIlsApproach(fmgs.fpln.ActiveArrival);
    if (glidePath && !s.GsCaptured && !s.GsTrackLatch) apMasterOn();
    if (glidePath && s.GsTrackLatch) {
        const long double limit = d > kFarNm ? 9 : 7.2L;
        const long double step =
            lawStep(s.GsCorrection, {0.5L, 1e6L, 0.01L, -limit, limit}, pass.h, 0, s.GsDeviation);
        s.GsCorrection = static_cast<long double>(text::roundHalfEven(kOutputFactor * step));
        // Flight path angle (up positive) against the corrected glide path.
        const long double path = s.GlideslopeAngle - s.GsCorrection;
        if (!flewGlidePathOnVsHold(s, pass, d))
            WriteChain(link)
                .put<std::int16_t>(model::ElevatorOffset,
                                   controlP(lawStep(0, kAttitudeToElevator, pass.h, -path,
                                                    -s.PitchAttitude - s.AngleOfAttack)))
                .put<std::int32_t>(model::ApSpeedHoldOffset, 1)
                .put<std::int32_t>(model::ApMasterOffset, 0)
                .process();
    }
    // The glide path back on the elevator: the commanded altitude goes back
    // into the word, through, before the word is read as the target again.
    if (altitudeWordGround && !s.ApAltitudeWordGround) s.ApAltitudeWordPending = true;
    // LOC alone is flown as with APPR, on the localiser law's heading. With
    // AP1 off the stick has the aircraft.
    if (clAthr && c.Ap1Engaged && !c.ApprArmed && c.LocArmed && s.Nav1ToFrom == 1) apMasterOn();
    const bool holdMode = is(c.FmaVerticalActive, mode::Alt) || is(c.FmaVerticalActive, mode::Vs) ||
                          is(c.FmaVerticalActive, mode::AltStar) ||
                          (c.FlightPhase == cycle::phase::Des && c.GeomPath && !c.IdlePath);
    // LOC armed alone leaves the altitude to this hold: the block above flies
    // only the beam, and without one nothing else flies the vertical.
    if (clAthr && c.Ap1Engaged && !c.ApprArmed && holdMode) apMasterOn();
    // The altitude hold flies to its altitude at the V/S it holds: when a
    // capture begins it gets one toward the altitude, whatever an earlier
    // mode or run left there.
    const bool capturing =
        is(c.FmaVerticalActive, mode::Alt) || is(c.FmaVerticalActive, mode::AltStar);
    // So does a capture toward another altitude (the FCU altitude changed in
    // ALT or ALT*): the V/S left standing may lead away from it.
    if (s.ApAltitudeTarget != s.CaptureVsAltitude) s.CaptureVsWritten = false;
    // So does one that went through after the aircraft had passed the
    // altitude (a reading late, or the altitude read in whole feet): the hold
    // would fly it away for good.
    const long double captureToGo = static_cast<long double>(s.ApAltitudeTarget) * 100 - s.Altitude;
    if (capturing && std::fabs(captureToGo) > kCaptureAwayFt &&
        s.ApVerticalSpeed * captureToGo < 0 && s.VerticalSpeed * captureToGo < 0)
        s.CaptureVsWritten = false;
    if (capturing && !s.CaptureVsWritten && c.Ap1Engaged) {
        const std::int16_t vs = captureVerticalSpeed(captureToGo, s.VerticalSpeed);
        // Through, not kept back for an exchange that may fail: nothing
        // writes it again once it counts as written.
        s.CaptureVsWritten = simlink::writeThrough(link, model::ApVsOffset, vs);
        if (s.CaptureVsWritten) {
            s.ApVerticalSpeed = vs;
            s.CaptureVsAltitude = s.ApAltitudeTarget;
        }
    }
    // AP1 engaged again begins a capture anew: the V/S word may have been
    // changed meanwhile.
    if (!capturing || !c.Ap1Engaged) s.CaptureVsWritten = false;
    if (clAthr && !c.Ap1Engaged)
        WriteChain(link).put<std::int32_t>(model::ApSpeedHoldOffset, 1).process();

    // Speed on elevator in climb and take-off.
    const bool takeoff = c.FlightPhase == cycle::phase::Takeoff;
    if ((s.ThrLeverCl && (is(c.FmaVerticalActive, mode::Clb) || takeoff)) ||
        (s.ThrLeverToga && s.AthrArmed && takeoff)) {
        s.PitchTarget = flyableSpeed(s.ApSpeedTarget)
                            ? 0.4L * lawStep(s.PitchTarget, kClimbSpeed, pass.h, s.ApSpeedTarget,
                                             s.Ias)
                            : -kTakeoffAttitudeDeg; // pitch is positive nose down
        // A climb never sinks: the attitude asked is never below level flight's.
        s.PitchTarget = std::min(s.PitchTarget, -s.AngleOfAttack);
        const std::int16_t vs = round16(s.VerticalSpeed - (s.PitchTarget - s.PitchAttitude) * 50);
        if (c.Ap1Engaged &&
            (takeoff || !flewSpeedOnVsHold(s, pass, s.ApSpeedTarget, true, onVsHold)))
            WriteChain(link)
                .put<std::int16_t>(model::ElevatorOffset,
                                   attitudeElevator(s, pass.h,
                                                    elevatorPitch(s, pass, s.ApSpeedTarget, true,
                                                                  onVsHold, handingBack)))
                .put<std::int32_t>(model::ApSpeedHoldOffset, 0)
                .put<std::int16_t>(model::ApVsOffset, vs)
                .put<std::int32_t>(model::ApMasterOffset, 0)
                .process();
    }

    const bool idleDescent = s.ThrLeverCl && is(c.FmaVerticalActive, mode::Des) && c.IdlePath &&
                             !c.GeomPath && !c.ApprArmed && !c.LocArmed;
    const bool navLateral = is(c.FmaLateralActive, mode::Nav);
    const auto flyDescentPitch = [&](long double speed) {
        s.PitchTarget = 0.4L * lawStep(s.PitchTarget, kDescentSpeed, pass.h, speed, s.Ias);
        s.ThrLeverIdle = true;
        if (c.Ap1Engaged && !flewSpeedOnVsHold(s, pass, speed, false, onVsHold))
            WriteChain(link)
                .put<std::int16_t>(
                    model::ElevatorOffset,
                    attitudeElevator(s, pass.h,
                                     elevatorPitch(s, pass, speed, false, onVsHold, handingBack)))
                .put<std::int32_t>(model::ApSpeedHoldOffset, 0)
                .put<std::int32_t>(model::ApMasterOffset, 0)
                .process();
    };

    // Idle descent with a selected lateral mode.
    s.ThrLeverIdle = false;
    if (idleDescent && !navLateral) flyDescentPitch(s.ApSpeedTarget);

    // Managed descent: the speed flown moves inside a range around the target
    // to hold the descent profile.
    io.selectedSpeed.visible = true;
    io.descentSpeedMax.visible = false;
    io.descentSpeedMin.visible = false;
    if (!(idleDescent && navLateral)) return;
    if (!c.SpdSelected && s.Altitude < 10000 && s.ApSpeedTarget > kBelow10000Speed) {
        s.ApSpeedTarget = withinSpeedLimits(kBelow10000Speed, c);
        c.FcuSpeedWindow = kBelow10000Speed;
        c.SpeedTarget = kBelow10000Speed;
    } else if (!c.SpdSelected && s.Altitude > 10000) {
        s.ApSpeedTarget = withinSpeedLimits(kAbove10000Speed, c);
        if (s.ApMachTarget >= s.DescentMachLimit) {
            s.ApMachTarget = s.DescentMachLimit;
            s.ApSpeedTarget = kMachCappedSpeed;
        }
        c.FcuSpeedWindow = s.ApSpeedTarget;
        c.SpeedTarget = s.ApSpeedTarget;
    }
    showDescentSpeedRange(fmgs, io);
    long double speed = c.SpeedTarget;
    if (!c.SpdSelected) {
        const long double lo = (s.ApSpeedTarget - 20) * 2.5L;
        const long double hi = std::min(s.MaxSpeed, s.ApSpeedTarget + 20) * 2.5L;
        speed = 0.4L * lawStep(0, {50, 1000, 1e-5L, lo, hi}, pass.h, 0, c.VerticalDeviation);
    }
    flyDescentPitch(speed);
}

void runAutopilotLaws(model::Fmgs& fmgs, IoPass& pass, IoScene& io)
{
    const long double d = distanceToGsTransmitterNm(fmgs);
    selectedHeadingLaw(fmgs, pass);
    localiserLaw(fmgs, pass, io, d);
    headingToBankLaw(fmgs, pass, d);
    verticalModeLaws(fmgs, pass, io, d);
}

} // namespace core
