/*
 * Carries out one timed pass between the simulator and the server: raw values come in through
 * exchanges on one link, are decoded into fmgs_.core and the scene, and the control laws then act
 * on that state. The scratch buffer reads_ is filled by the main exchange and is the source for
 * nearly every conversion, while pass_ carries the step length, the panel bytes and the exchange
 * outcome to the laws and plugged-in steps. When the main exchange fails the conversions are
 * skipped, so the laws work on the values of an earlier pass. Several conversions depend on
 * results of the ones before them, so their order is part of the logic.
 */
#include "server/core/io_cycle.h"

#include "common/ewd/flap_lever.h"
#include "common/text/bits.h"
#include "common/text/radio_values.h"
#include "common/text/vertical_speed.h"
#include "platform/scene/objects.h"
#include "platform/simlink/exchange.h"
#include "platform/text/numbers.h"
#include "server/core/autopilot_laws.h"
#include "server/core/flap_lever.h"
#include "server/core/manual_laws.h"
#include "server/core/thrust_levers.h"
#include "server/cycle/managed_speed.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {

using simlink::writeNow;

namespace {

using R = SimRead;

// The glideslope needle's capture band, each side of the path.
constexpr long double kGsCaptureBand = 20;
constexpr long double kRadToDeg = 360.0L / (2 * std::numbers::pi_v<long double>);
constexpr long double kFtPerSecToKt = 0.5924838L;
constexpr long double kFtPerM = 3.2808399L;
constexpr long double kKgPerLb = 0.45359237L;
// The full circle of an unsigned 32-bit angle: a raw value of 1073741824, a quarter of it, is 90
// deg.
constexpr long double kTwo32 = 4294967296.0L;

// Flap control values written when the lever logic moves the detent.
constexpr std::int32_t kFlapControlClean = 0;
constexpr std::int32_t kFlapControl1 = 3277;
constexpr std::int32_t kFlapControl1F = 6553;
constexpr long double kFlap1FRetractIas = 210;

// Time step bounds: one tick when no time has passed, else at most 10 periods.
constexpr long double kFirstStep = 0.05L;
constexpr long double kShortestStep = 0.001L;
constexpr long double kLongestStep = 0.5L;

// Good exchanges this far apart (ms) left the laws' commands standing long
// enough to matter; such a gap is remembered this long, past the next ones.
constexpr std::uint32_t kLongGapMs = 500;
constexpr std::uint32_t kGapRememberedMs = 5000;

} // namespace

// The model, the link and the clock are held by reference, so all three must outlive this object.
IoCycle::IoCycle(model::Fmgs& fmgs, simlink::Link& link, const timing::Clock& clock)
    : fmgs_(fmgs), clock_(clock), pass_(link), scene_(fmgs.scene)
{
}

// Calling an empty std::function throws, so the test is what lets a slot stay unset.
void IoCycle::run(const Step& step, IoPass& pass)
{
    if (step) step(pass);
}

// Each step leaves its results in pass_ or fmgs_.core for later ones, so the calls cannot be
// swapped freely: noteExchange, for instance, needs the tick set by startPass and the outcome
// stored from readExchange.
void IoCycle::pass()
{
    // The laws' one-value commands go out with the pass's next exchange.
    const simlink::HeldWrites held(pass_.link);
    startPass();
    panelExchange();
    pass_.mainExchangeOk = readExchange();
    noteExchange();
    if (pass_.mainExchangeOk) {
        convert();
        fmgs_.core.SimulatorRead = true;
    }
    releaseControls();
    runControlLaws(fmgs_, pass_);
    thrustActuation(fmgs_, pass_, scene_);
    runAutopilotLaws(fmgs_, pass_, scene_);
    speedSync(fmgs_, pass_);
    // Taken after the laws, so the next step length leaves out the time this pass took: with
    // starts 50 ms apart and a pass of 10 ms, the next h is 0.04 s.
    fmgs_.core.LastPassTick = clock_.tickCount();
    hadPass_ = true;
}

// Fixes the time step before anything uses it and clears what the last pass left in pass_, so that
// old panel keys or axis values are not taken for new ones.
void IoCycle::startPass()
{
    SimValues& s = fmgs_.core;
    s.PassTick = clock_.tickCount();
    // Unsigned difference: a tick count that wrapped still gives the time
    // passed. The first pass has no previous end to measure from.
    const std::uint32_t elapsedMs = s.PassTick - s.LastPassTick;
    // 0 ms gives 0.001 s, 50 ms gives 0.05 s and 2000 ms is cut to 0.5 s. The lower bound keeps h
    // above zero for code that divides by it; the upper one limits how far a single step can go
    // after a stall.
    pass_.h = hadPass_ ? std::min(std::max(elapsedMs / 1000.0L, kShortestStep), kLongestStep)
                       : kFirstStep;
    pass_.panel = {};
    pass_.mainExchangeOk = false;
    pass_.elevatorAxis = 0;
    pass_.elevatorOutput = 0;
    pass_.throttle1Lever = 0;
}

// Queues eight one-byte reads and four writes, then processes them as one exchange. The panel
// bytes are handed on only when every queue call and the processing succeeded.
void IoCycle::panelExchange()
{
    simlink::Link& link = pass_.link;
    PanelBytes& p = pass_.panel;
    const std::uint8_t lamps = steps_.lampByte ? steps_.lampByte() : 0;
    std::uint8_t one[4], lampBytes[1] = {lamps};
    // One little-endian buffer, 01 00 00 00, serves the three switches that are written as 1.
    simlink::encodeLE<std::int32_t>(1, one);

    // The && chain stops at the first call that fails, so the reads and writes after it are not
    // queued.
    bool ok = link.read(model::FcuKeyOffset, 1, &p.fcuKey) &&
              link.read(model::NdModeOffset, 1, &p.ndMode) &&
              link.read(model::NdRangeOffset, 1, &p.ndRange) &&
              link.read(model::NavSelectorOffset, 1, &p.navSelector) &&
              link.read(model::McduKeyOffset, 1, &p.mcduKey) &&
              link.read(model::TcasModeOffset, 1, &p.tcasMode) &&
              link.read(model::EfisFilterOffset, 1, &p.efisFilter) &&
              link.read(model::SdPageOffset, 1, &p.sdPage) &&
              link.write(model::ApHeadingHoldOffset, 4, one) &&
              link.write(model::ApAltitudeHoldOffset, 4, one) &&
              link.write(model::FcuLampsOffset, 1, lampBytes) &&
              link.write(model::FlightDirectorOffset, 4, one);
    // process() stands on the left so that it runs even when queueing failed; with the operands
    // swapped, a failed queue call would skip it.
    ok = link.process() && ok;
    if (ok) run(steps_.panelBridge, pass_);
}

// Sends the kept writes and the main reads in one exchange. If the kept writes cannot be queued
// the reads are not queued either, and the whole exchange counts as failed.
bool IoCycle::readExchange()
{
    const bool queued = kept_.queue(pass_.link) && reads_.queue(pass_.link);
    // Processed even after a failed queue call, to end that chain.
    const bool ok = pass_.link.process() && queued;
    // The kept writes are told of the result either way, since they have to stay until an exchange
    // has taken them through.
    kept_.sent(ok);
    // Copied into pass_ before the conversions, because the laws run even when those are skipped
    // and because the thrust detents may replace the lever value.
    pass_.elevatorAxis = reads_.get<std::int16_t>(R::ElevatorAxis);
    pass_.elevatorOutput = reads_.get<std::int16_t>(R::ElevatorOutput);
    pass_.throttle1Lever = reads_.get<std::int16_t>(R::Throttle1Lever);
    return ok;
}

// Tracks how long the main exchange has been failing. With good exchanges at 1000 and 1700 ms and
// none between, the pass at 1550 already reports missed exchanges (550 > 500); the one at 1700
// records the gap, and the report lasts until 6700.
void IoCycle::noteExchange()
{
    // Unsigned differences, as for the time step.
    const std::uint32_t now = fmgs_.core.PassTick;
    // Measured before exchangeTick_ is moved on below, else a good exchange would hide the gap it
    // ends. Without an earlier good exchange there is no gap to measure.
    const bool inGap = hadExchange_ && now - exchangeTick_ > kLongGapMs;
    // Forgotten once past, so a tick count that wraps never brings it back.
    if (hadGap_ && now - gapTick_ >= kGapRememberedMs) hadGap_ = false;
    if (pass_.mainExchangeOk) {
        if (inGap) {
            hadGap_ = true;
            gapTick_ = now;
        }
        hadExchange_ = true;
        exchangeTick_ = now;
    }
    // After a failed exchange this is still the tick of the last good one, which tells users of
    // the state how old its values are.
    pass_.readTick = exchangeTick_;
    // The first part covers a stretch that is still failing, the second one that ended recently.
    pass_.exchangesMissed = (inGap && !pass_.mainExchangeOk) || hadGap_;
}

// Speed and throttle axis come first because the alpha floor check needs the one and may override
// the other. The thrust detents must run before convertEnginesAndControls, which stores the lever
// value they leave in pass_, and the radio table before the capture flags, which judge its
// needles.
void IoCycle::convert()
{
    SimValues& s = fmgs_.core;
    convertFlags();
    s.ThrottleAxisRaw = reads_.get<std::int16_t>(R::ThrottleAxis);
    s.Ias = reads_.get<std::int32_t>(R::Ias) / 128.0L;
    checkAlphaFloor();
    convertAutothrust();
    thrustDetents(fmgs_, pass_, scene_);
    thrustGauges(fmgs_, scene_);
    run(steps_.throttleSetupAxis, pass_);
    convertFlightState();
    convertAutopilot();
    convertRadioTable();
    convertEnginesAndControls();
    convertFlapLever();
    convertRadios();
    convertCaptureFlags();
    run(steps_.afterConversions, pass_);
}

void IoCycle::convertFlags()
{
    SimValues& s = fmgs_.core;
    s.ApuN = reads_.get<float>(R::ApuN);
    s.ApuAt95 = s.ApuN >= 95;
    s.Eng1Running = reads_.get<std::int16_t>(R::Eng1Combustion) == 1;
    s.Eng2Running = reads_.get<std::int16_t>(R::Eng2Combustion) == 1;
    s.Eng1AntiIce = reads_.get<std::int16_t>(R::Eng1AntiIce) == 1;
    s.Eng2AntiIce = reads_.get<std::int16_t>(R::Eng2AntiIce) == 1;
    s.NoSmokingSign = reads_.get<std::uint8_t>(R::NoSmokingSign) == 1;
    s.SeatBeltsSign = reads_.get<std::uint8_t>(R::SeatBeltsSign) == 1;
    s.WingAntiIce = reads_.get<std::uint8_t>(R::WingAntiIce) == 1;
    s.ParkingBrakeSet = reads_.get<std::int16_t>(R::ParkingBrake) == 16384;
    const std::uint16_t lights = reads_.get<std::uint16_t>(R::LightSwitches);
    s.LandingLights = text::BitIsSet32(lights, 2);
    s.StrobeLights = text::BitIsSet32(lights, 4);
    const std::int32_t gear[] = {reads_.get<std::int32_t>(R::GearNose),
                                 reads_.get<std::int32_t>(R::GearRight),
                                 reads_.get<std::int32_t>(R::GearLeft)};
    // All three legs must agree, so with one leg still moving, say at 8000, both GearDown and
    // GearUp are false.
    s.GearDown = gear[0] == 16383 && gear[1] == 16383 && gear[2] == 16383;
    s.GearUp = gear[0] == 0 && gear[1] == 0 && gear[2] == 0;

    // Aileron and elevator count at any reading other than 0, the rudder only beyond 10000 to
    // either side. The 16-bit value is widened to int before std::abs, so -32768 does not
    // overflow.
    const bool axisMoved = reads_.get<std::int16_t>(R::AileronAxis) != 0 ||
                           reads_.get<std::int16_t>(R::ElevatorAxis) != 0 ||
                           std::abs(reads_.get<std::int16_t>(R::RudderAxis)) > 10000;
    // This slot is not a Step and does not go through run(), hence its own test for being empty.
    if (axisMoved && fmgs_.cycle.EcamPhase == 2 && steps_.enableFctlPageTimer)
        steps_.enableFctlPageTimer();
    fmgs_.cycle.DesignSpeedAMarkerOff = false;
}

// Alpha floor turns into TOGA lock once the speed recovers. With AlphaFloorSpeed at 120 and
// autothrust armed, 118 kt sets AlphaFloor; 125 kt on a later pass clears it and sets TogaLock,
// which then holds by itself until autothrust is no longer armed or the speed drops below again.
void IoCycle::checkAlphaFloor()
{
    SimValues& s = fmgs_.core;
    // AthrArmed still holds the value of the previous pass here.
    const bool belowSpeed = s.Ias < fmgs_.cycle.AlphaFloorSpeed;
    if ((belowSpeed || s.TogaLock || s.AlphaFloor) && s.AthrArmed) {
        s.ThrottleAxisRaw = 16383; // the levers count as at the forward stop
        // TogaLock is derived from the AlphaFloor just stored, so exactly one of the two is set in
        // this branch.
        s.AlphaFloor = belowSpeed;
        s.TogaLock = !s.AlphaFloor;
    } else {
        s.AlphaFloor = false;
        s.TogaLock = false;
    }
}

// Has to follow checkAlphaFloor: a disarm read here ends alpha floor or TOGA lock at the next
// conversion, not in this one.
void IoCycle::convertAutothrust()
{
    SimValues& s = fmgs_.core;
    s.AthrArmed = reads_.get<std::int32_t>(R::AthrArm) == 1;
    s.AthrSpeedHold = reads_.get<std::int32_t>(R::AthrSpeedHold) == 1;
    s.AthrMachHold = reads_.get<std::int32_t>(R::AthrMachHold) == 1;
    // 65536 stands for Mach 1, so 51118 gives 0.78.
    s.ApMachTarget = reads_.get<std::int32_t>(R::ApMach) / 65536.0L;
}

// Mostly turns fixed-point integers into plain units by dividing by their scale. The long double
// literals matter: they keep the divisions from truncating and the products from overflowing an
// int.
void IoCycle::convertFlightState()
{
    SimValues& s = fmgs_.core;
    s.BankAngle = reads_.get<double>(R::BankAngle);
    s.PitchAttitude = reads_.get<double>(R::PitchAttitude);
    s.RollRate = reads_.get<double>(R::RollRate) * kRadToDeg;
    s.AngleOfAttack = reads_.get<double>(R::AngleOfAttack) * kRadToDeg;
    s.LoadFactor = reads_.get<std::int16_t>(R::LoadFactor) / 624.0L;
    s.SlipBall = reads_.get<std::int8_t>(R::SlipBall);
    // In 128ths of a knot: 32000 is 250 kt.
    s.TrueAirspeed = reads_.get<std::int32_t>(R::TrueAirspeed) / 128.0L;
    // 20480 stands for Mach 1, so 16384 gives 0.8.
    s.Mach = reads_.get<std::uint16_t>(R::Mach) / 20480.0L;
    s.MaxSpeed = reads_.get<std::int32_t>(R::MaxSpeed) / 128.0L;
    s.SpeedTrend = reads_.get<double>(R::SpeedTrend) * kFtPerSecToKt;
    // The raw value is in 65536ths of a metre per second: 6553600 is 100 m/s, or about 194.4 kt.
    s.GroundSpeed = reads_.get<std::int32_t>(R::GroundSpeed) * 1.943844492L / 65536;
    // The 64-bit product comes first; it wraps as a 64-bit integer would
    // instead of overflowing, for values no simulator gives.
    const auto latProduct = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(reads_.get<std::int64_t>(R::RawLatitude)) * 90u);
    s.RawLatitude = static_cast<long double>(latProduct) / 10001750;
    s.RawLongitude = reads_.get<std::int64_t>(R::RawLongitude) / 65536.0L;
    s.Altitude = reads_.get<std::int32_t>(R::Altitude);
    // Metres in 65536ths become feet: 6553600 is 100 m, or about 328 ft.
    s.RadioAltitude = reads_.get<std::int32_t>(R::RadioAltitude) / 65536.0L * kFtPerM;
    s.GroundElevation = reads_.get<std::int32_t>(R::GroundElevation) * kFtPerM / 256;
    s.VerticalSpeed = text::verticalSpeedFpm(reads_.get<std::int32_t>(R::VerticalSpeed));
    s.VerticalVelocity = reads_.get<double>(R::VerticalVelocity);
    // Must be set before Heading, which subtracts it. A true heading of 90 deg with a variation of
    // 5 gives 85.
    s.MagVar = reads_.get<std::int16_t>(R::MagVar) * 360.0L / 65536;
    s.Heading = reads_.get<std::uint32_t>(R::TrueHeading) * 360.0L / kTwo32 - s.MagVar;
    s.AmbientWindSpeed = reads_.get<std::uint16_t>(R::AmbientWindSpeed);
    s.AmbientWindDirection = reads_.get<std::uint16_t>(R::AmbientWindDirection) * 360.0L / 65536;
    // On the ground both descent path flags are dropped. In the air only the inhibit is lifted;
    // the path flags are left as they are.
    if (reads_.get<std::int16_t>(R::OnGround) != 0) {
        s.LocApprArmInhibit = true;
        fmgs_.cycle.IdlePath = false;
        fmgs_.cycle.GeomPath = false;
    } else {
        s.LocApprArmInhibit = false;
    }
    // In 16ths of a millibar: 16212 is 1013.25.
    s.AltimeterSetting = reads_.get<std::uint16_t>(R::AltimeterSetting) / 16.0L;
    s.StallSpeed = reads_.get<double>(R::StallSpeed) * kFtPerSecToKt;
    s.DesignSpeedA = reads_.get<double>(R::DesignSpeedA) * kFtPerSecToKt;
    s.DesignSpeedB = reads_.get<double>(R::DesignSpeedB) * kFtPerSecToKt;
    s.CruiseDesignSpeed = reads_.get<double>(R::CruiseDesignSpeed) * kFtPerSecToKt;
    s.DescentMachLimit = reads_.get<std::int32_t>(R::DescentMachLimit) / 20480.0L;
    s.UtcHour = reads_.get<std::uint8_t>(R::UtcHour);
    s.UtcMinute = reads_.get<std::uint8_t>(R::UtcMinute);
}

// Takes over the simulator's autopilot settings, except for targets whose pending flags say that
// the server's own value has yet to arrive there.
void IoCycle::convertAutopilot()
{
    SimValues& s = fmgs_.core;
    s.ApMasterOn = reads_.get<std::int32_t>(R::ApMaster) != 0;
    s.ApHeadingTarget = reads_.get<std::uint16_t>(R::ApHeading) * 360.0L / 65536;
    // Comes in 65536ths of a metre and ends in hundreds of feet: 10668 m is 35000 ft, stored as
    // 350. Rounding to whole feet first keeps 34999.99 ft from falling short of that.
    const long double altitudeFt = reads_.get<std::uint32_t>(R::ApAltitude) / 65536.0L * kFtPerM;
    // With either flag set the stored target stays, as the simulator's word would otherwise
    // replace it.
    if (!s.ApAltitudeWordPending && !s.ApAltitudeWordGround)
        s.ApAltitudeTarget = text::saturate32(text::roundHalfEven(altitudeFt) / 100);
    // While the server's write is pending the simulator still reports the old speed; reading it
    // back would lose the new target before it is sent again below.
    if (!s.ApSpeedWordPending) s.ApSpeedTarget = reads_.get<std::uint16_t>(R::ApSpeed);
    // A write of the server's own speed word that missed its exchange is
    // made again until it goes through: nothing else may write it again.
    if (s.ApSpeedWordPending)
        cycle::writeAutopilotSpeed(fmgs_, pass_.link, text::roundHalfEven(s.ApSpeedTarget));
    s.ApVerticalSpeed = reads_.get<std::int16_t>(R::ApVerticalSpeed);
    s.FlightDirectorPitch = reads_.get<double>(R::FlightDirectorPitch);
}

// Decodes the navigation receivers and moves the localizer bar. The needle values and code bits
// stored here are what convertCaptureFlags works from later in the same pass.
void IoCycle::convertRadioTable()
{
    SimValues& s = fmgs_.core;
    s.LocDeviation = reads_.get<std::int8_t>(R::LocNeedle);
    // Scales the needle so that 127 is a full deflection of 1; a reading of 64 puts the bar at
    // about 0.5.
    scene_.locDeviationBar.position.x = static_cast<float>(s.LocDeviation / 127.0L);
    // The old reading is saved before it is overwritten, as the crossing test needs both.
    const std::int32_t gsBefore = s.GsDeviation;
    s.GsDeviation = reads_.get<std::int8_t>(R::GsNeedle);
    // From -45 to 30 counts as crossed, since the two lie on or beyond opposite edges of the band.
    // From -45 to 5 does not, but there the new reading is itself within the band.
    gsCrossed_ = std::min(gsBefore, s.GsDeviation) <= -kGsCaptureBand &&
                 std::max(gsBefore, s.GsDeviation) >= kGsCaptureBand;
    s.Nav1ToFrom = reads_.get<std::int8_t>(R::Nav1ToFrom);
    const std::uint8_t code = reads_.get<std::uint8_t>(R::Nav1CodeFlags);
    s.Nav1CodeBit3 = text::BitIsSet32(code, 3) ? 1 : 0;
    s.Nav1CodeBit6 = text::BitIsSet32(code, 6) ? 1 : 0;
    s.Nav1CodeBit7 = text::BitIsSet32(code, 7) ? 1 : 0;
    s.Dme1Available = text::BitIsSet32(code, 0);
    scene_.ilsDme.visible = s.Dme1Available;
    s.Nav1Course = reads_.get<std::uint16_t>(R::Nav1Course);
    s.Nav2Course = reads_.get<std::uint16_t>(R::Nav2Course);
    // In tenths: 123 is a distance of 12.3.
    s.Dme1Distance = reads_.get<std::uint16_t>(R::Dme1Distance) / 10.0L;
    s.Dme2Distance = reads_.get<std::uint16_t>(R::Dme2Distance) / 10.0L;
    s.Dme2Available = text::BitIsSet32(reads_.get<std::uint8_t>(R::Dme2Flags), 0);
    // A radial points away from the station, so 180 is added to point towards it: radial 90 gives
    // 270. The sum is not reduced to one turn and can reach just under 540.
    s.Vor1Bearing = reads_.get<std::uint16_t>(R::Vor1Radial) * 360.0L / 65536 + 180;
    s.Vor2Bearing = reads_.get<std::uint16_t>(R::Vor2Radial) * 360.0L / 65536 + 180;
    s.Adf1Bearing = reads_.get<std::int16_t>(R::Adf1Bearing) * 360.0L / 65536;
    s.Adf2Bearing = reads_.get<std::int16_t>(R::Adf2Bearing) * 360.0L / 65536;
    // 10001750 corresponds to 90 deg of latitude, so half of it, 5000875, is 45 deg.
    s.GsTransmitterLat = reads_.get<std::int32_t>(R::GsTransmitterLat) * 90.0L / 10001750;
    // The two divisions by 65536 make one by 2 to the 32nd, a full circle: 1073741824 gives 90
    // deg.
    s.GsTransmitterLon = reads_.get<std::int32_t>(R::GsTransmitterLon) / 65536.0L / 65536 * 360;
    // The simulator gives the inverse course.
    s.LocCourse = reads_.get<std::uint16_t>(R::LocInverseCourse) * 360.0L / 65536 - 180;
    // Brings the result into 0 to 360: an inverse course of 90 gives -90 and so 270, while one of
    // 270 gives 90 directly.
    if (s.LocCourse < 0) s.LocCourse += 360;
    // A descending path is stored as an angle just short of a full circle: 64990 is about 357 deg,
    // which gives a glideslope of 3.
    s.GlideslopeAngle = 360 - reads_.get<std::uint16_t>(R::GsInclination) * 360.0L / 65536;
}

// Copies engine and control readings, turning pounds into kilograms. Lever 1 and the elevator axis
// come from pass_ instead of reads_, and lever 1 may by now hold the value the thrust detents
// command.
void IoCycle::convertEnginesAndControls()
{
    SimValues& s = fmgs_.core;
    s.N1Left = reads_.get<double>(R::N1Left);
    s.N1Right = reads_.get<double>(R::N1Right);
    s.N2Left = reads_.get<double>(R::N2Left);
    s.N2Right = reads_.get<double>(R::N2Right);
    s.EprLeft = reads_.get<double>(R::EprLeft);
    s.EprRight = reads_.get<double>(R::EprRight);
    // 16384 stands for 860, so 8192 gives 430.
    s.EgtLeft = reads_.get<std::uint16_t>(R::EgtLeft) * 860.0L / 16384;
    s.EgtRight = reads_.get<std::uint16_t>(R::EgtRight) * 860.0L / 16384;
    s.FuelFlowLeft = reads_.get<double>(R::FuelFlowLeft) * kKgPerLb;
    s.FuelFlowRight = reads_.get<double>(R::FuelFlowRight) * kKgPerLb;
    s.FuelOnBoard = reads_.get<std::int32_t>(R::FuelOnBoard) * kKgPerLb;
    s.FuelRate = reads_.get<std::int32_t>(R::FuelRate) * kKgPerLb;
    s.Throttle1Lever = pass_.throttle1Lever;
    s.Throttle2Lever = reads_.get<std::int16_t>(R::Throttle2Lever);
    s.AileronAxis = reads_.get<std::int16_t>(R::AileronAxis);
    s.ElevatorAxis = pass_.elevatorAxis;
    s.RudderAxis = reads_.get<std::int16_t>(R::RudderAxis);
    s.ElevatorReadback = reads_.get<std::int16_t>(R::ElevatorReadback);
}

// Corrects the lever position read from the simulator where the 1 and 1+F settings need it, and
// writes the matching control value back. Going from 0 to 1 at 180 kt gives detent 2 and writes
// 6553; on reaching 215 kt the detent becomes 1 and 3277 is written.
void IoCycle::convertFlapLever()
{
    SimValues& s = fmgs_.core;
    simlink::Link& link = pass_.link;
    std::int32_t detent =
        ewd::flapLeverDetent(reads_.get<std::int32_t>(R::FlapControl), s.FlapLeverDetent);
    const std::int32_t previous = s.PreviousFlapLeverDetent;
    // From 1+F through 1 the flaps go up; from 0 to 1 they come out to 1+F,
    // which retracts to 1 above 210 kt.
    if (previous == 2 && detent == 1) {
        detent = 0;
        writeNow<std::int32_t>(link, model::FlapControlOffset, kFlapControlClean);
    } else if (previous == 0 && detent == 1) {
        detent = 2;
        writeNow<std::int32_t>(link, model::FlapControlOffset, kFlapControl1F);
    }
    // Deliberately separate from the chain above, so it also acts on a detent 2 chosen there:
    // going from 0 to 1 at 215 kt ends at detent 1 in the same pass, with 3277 written last.
    if (s.Ias > kFlap1FRetractIas && detent == 2) {
        detent = 1;
        writeNow<std::int32_t>(link, model::FlapControlOffset, kFlapControl1);
    }
    s.FlapLeverDetent = detent;
    // Stored after the corrections, so the next pass compares with the detent actually commanded.
    s.PreviousFlapLeverDetent = detent;

    // In 256ths of a degree: 6912 is 27 deg. The configuration comes from these surface angles and
    // not from the lever, so it can trail the detent while the surfaces move.
    const long double slats = reads_.get<std::int16_t>(R::SlatSurface) / 256.0L;
    const long double flaps = reads_.get<std::int16_t>(R::FlapSurface) / 256.0L;
    s.FlapConfig = flapConfig(slats, flaps, fmgs_.core.SlatsPositions, fmgs_.core.FlapsPositions);
}

void IoCycle::convertRadios()
{
    SimValues& s = fmgs_.core;
    // Kept in a local because the same raw word feeds both the number and the text on the display.
    const auto nav1 = reads_.get<std::uint16_t>(R::Nav1Bcd);
    s.Nav1Frequency = text::navFrequencyMhz(nav1);
    scene_.ilsFrequency.text.edit([&](std::string& t) { text::navFrequencyText(nav1, t); });
    s.Nav2Frequency = text::navFrequencyMhz(reads_.get<std::uint16_t>(R::Nav2Bcd));
    s.Adf1Frequency = text::adf1FrequencyKhz(reads_.get<std::uint16_t>(R::Adf1Bcd),
                                             reads_.get<std::uint16_t>(R::Adf1Extension));
    s.Adf2Frequency = text::adf2FrequencyKhz(reads_.get<std::uint16_t>(R::Adf2Bcd),
                                             reads_.get<std::uint16_t>(R::Adf2Extension));
    text::stationIdent(reads_.bytes(R::Nav1Ident), s.Nav1Ident);
    text::stationIdent(reads_.bytes(R::Nav2Ident), s.Nav2Ident);
    text::stationIdent(reads_.bytes(R::Adf1Ident), s.Adf1Ident);
    text::stationIdent(reads_.bytes(R::Adf2Ident), s.Adf2Ident);
    // Has to come after Nav1Ident is decoded above, or the display would show the ident of an
    // earlier pass.
    scene_.ilsIdent.text = s.Nav1Ident;
}

// Needs the needles and code bits of this pass, so it runs after convertRadioTable. The track
// latch outlives the capture: taken at a deviation of 10, it still holds at 40, and drops when the
// approach is disarmed or the glideslope is not usable.
void IoCycle::convertCaptureFlags()
{
    SimValues& s = fmgs_.core;
    // A deviation of 14 captures, 15 does not. Nav1ToFrom must differ from 0 as well, so a needle
    // merely resting at the centre is not taken for a capture.
    s.LocCaptured = std::abs(s.LocDeviation) < 15 && s.Nav1ToFrom != 0;
    s.GsUsable = reads_.get<std::uint8_t>(R::GsUsable) == 1 && s.Nav1CodeBit6 == 1;
    // Readings seconds apart, as through a busy bridge, can skip the capture
    // band: the glide path passed between two of them is captured too.
    s.GsCaptured = (std::abs(s.GsDeviation) < kGsCaptureBand || gsCrossed_) && s.GsUsable;
    // A glideslope lost ends its tracking: it is captured anew when it comes back.
    s.GsTrackLatch = fmgs_.cycle.ApprArmed && s.GsUsable && (s.GsTrackLatch || s.GsCaptured);
}

// Repeated on every pass, also after a failed main exchange, so a write that got lost is made good
// by a later one.
void IoCycle::releaseControls()
{
    // Every bit of the control-disconnect byte: the simulator leaves the
    // controls to the server, which drives them from the axes it reads.
    writeNow<std::uint8_t>(pass_.link, model::ControlDisconnectOffset, 255);
    // An autopilot master switched on in the simulator is answered with off at the next pass,
    // unless autopilot 1 is engaged here.
    if (!fmgs_.cycle.Ap1Engaged) writeNow<std::int32_t>(pass_.link, model::ApMasterOffset, 0);
}

} // namespace core
