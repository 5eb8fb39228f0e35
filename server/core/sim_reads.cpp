/*
 * Holds the table of simulator values that one input pass asks for, and the scratch area that
 * receives them. The table is indexed by the enum, so a read's number finds both its row and its
 * position in the scratch. The constructor lays the values out one after another, queue() asks the
 * link for each of them, and get() or bytes() in the header picks them out. Checks at compile time
 * keep the table, the enum and the scratch size in step, so a new value needs an enum name and a
 * row at the same place.
 */
#include "server/core/sim_reads.h"

#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/radio_offsets.h"

namespace core {

namespace {
using R = SimRead;
}

// The header's earlier extern declaration gives this constant external linkage; without it, a
// constexpr object at namespace scope would be private to this source. Each size must equal that
// of the type passed to get(), which asserts it. ElevatorAxis and ElevatorOutput share one offset
// but have separate rows, so each gets its own copy in the scratch.
constexpr std::array<SimReadEntry, SimReadCount> MainReads{{
    {R::BankAngle, model::BankAngleOffset, 8},
    {R::PitchAttitude, model::PitchAttitudeOffset, 8},
    {R::RollRate, model::RollRateOffset, 8},
    {R::AngleOfAttack, model::AngleOfAttackOffset, 8},
    {R::LoadFactor, model::LoadFactorOffset, 2},
    {R::SlipBall, model::SlipBallOffset, 1},
    {R::Ias, model::IasOffset, 4},
    {R::TrueAirspeed, model::TrueAirspeedOffset, 4},
    {R::Mach, model::MachOffset, 2},
    {R::MaxSpeed, model::MaxSpeedOffset, 4},
    {R::SpeedTrend, model::SpeedTrendOffset, 8},
    {R::GroundSpeed, model::GroundSpeedOffset, 4},
    {R::RawLatitude, model::RawLatitudeOffset, 8},
    {R::RawLongitude, model::RawLongitudeOffset, 8},
    {R::Altitude, model::AltitudeOffset, 4},
    {R::RadioAltitude, model::RadioAltitudeOffset, 4},
    {R::GroundElevation, model::GroundElevationOffset, 4},
    {R::VerticalSpeed, model::VerticalSpeedOffset, 4},
    {R::VerticalVelocity, model::VerticalVelocityOffset, 8},
    {R::MagVar, model::MagVarOffset, 2},
    {R::TrueHeading, model::TrueHeadingOffset, 4},
    {R::AmbientWindSpeed, model::AmbientWindSpeedOffset, 2},
    {R::AmbientWindDirection, model::AmbientWindDirectionOffset, 2},
    {R::OnGround, model::OnGroundOffset, 2},
    {R::AltimeterSetting, model::AltimeterSettingOffset, 2},
    {R::StallSpeed, model::StallSpeedOffset, 8},
    {R::DesignSpeedA, model::DesignSpeedAOffset, 8},
    {R::DesignSpeedB, model::DesignSpeedBOffset, 8},
    {R::CruiseDesignSpeed, model::CruiseDesignSpeedOffset, 8},
    {R::DescentMachLimit, model::DescentMachLimitOffset, 4},
    {R::UtcHour, model::UtcHourOffset, 1},
    {R::UtcMinute, model::UtcMinuteOffset, 1},

    {R::ApMaster, model::ApMasterOffset, 4},
    {R::ApHeading, model::ApHeadingOffset, 2},
    {R::ApAltitude, model::ApAltitudeOffset, 4},
    {R::ApSpeed, model::ApSpeedOffset, 2},
    {R::ApMach, model::ApMachOffset, 4},
    {R::ApVerticalSpeed, model::ApVsOffset, 2},
    {R::AthrArm, model::AthrArmOffset, 4},
    {R::AthrSpeedHold, model::ApSpeedHoldOffset, 4},
    {R::AthrMachHold, model::AthrMachHoldOffset, 4},
    {R::FlightDirectorPitch, model::FlightDirectorPitchOffset, 8},

    {R::Nav1Bcd, model::Nav1BcdOffset, 2},
    {R::Nav2Bcd, model::Nav2BcdOffset, 2},
    {R::Adf1Bcd, model::Adf1BcdOffset, 2},
    {R::Adf1Extension, model::Adf1ExtensionOffset, 2},
    {R::Adf2Bcd, model::Adf2BcdOffset, 2},
    {R::Adf2Extension, model::Adf2ExtensionOffset, 2},
    {R::Nav1Ident, model::Nav1IdentOffset, 6},
    {R::Nav2Ident, model::Nav2IdentOffset, 6},
    {R::Adf1Ident, model::Adf1IdentOffset, 6},
    {R::Adf2Ident, model::Adf2IdentOffset, 6},
    {R::LocNeedle, model::LocNeedleOffset, 1},
    {R::GsNeedle, model::GsNeedleOffset, 1},
    {R::Nav1ToFrom, model::Nav1ToFromOffset, 1},
    {R::GsUsable, model::GsUsableOffset, 1},
    {R::Nav1CodeFlags, model::Nav1CodeFlagsOffset, 1},
    {R::Nav1Course, model::Nav1CourseOffset, 2},
    {R::Nav2Course, model::Nav2CourseOffset, 2},
    {R::Dme1Distance, model::Dme1DistanceOffset, 2},
    {R::Dme2Distance, model::Dme2DistanceOffset, 2},
    {R::Dme2Flags, model::Dme2FlagsOffset, 1},
    {R::Vor1Radial, model::Vor1RadialOffset, 2},
    {R::Vor2Radial, model::Vor2RadialOffset, 2},
    {R::Adf1Bearing, model::Adf1BearingOffset, 2},
    {R::Adf2Bearing, model::Adf2BearingOffset, 2},
    {R::GsTransmitterLat, model::GsTransmitterLatOffset, 4},
    {R::GsTransmitterLon, model::GsTransmitterLonOffset, 4},
    {R::LocInverseCourse, model::LocInverseCourseOffset, 2},
    {R::GsInclination, model::GsInclinationOffset, 2},

    {R::N1Left, model::N1LeftOffset, 8},
    {R::N1Right, model::N1RightOffset, 8},
    {R::N2Left, model::N2LeftOffset, 8},
    {R::N2Right, model::N2RightOffset, 8},
    {R::EprLeft, model::EprLeftOffset, 8},
    {R::EprRight, model::EprRightOffset, 8},
    {R::EgtLeft, model::EgtLeftOffset, 2},
    {R::EgtRight, model::EgtRightOffset, 2},
    {R::FuelFlowLeft, model::FuelFlowLeftOffset, 8},
    {R::FuelFlowRight, model::FuelFlowRightOffset, 8},
    {R::FuelOnBoard, model::FuelOnBoardOffset, 4},
    {R::FuelRate, model::FuelRateOffset, 4},
    {R::Eng1Combustion, model::Eng1CombustionOffset, 2},
    {R::Eng2Combustion, model::Eng2CombustionOffset, 2},
    {R::Eng1AntiIce, model::Eng1AntiIceOffset, 2},
    {R::Eng2AntiIce, model::Eng2AntiIceOffset, 2},
    {R::ApuN, model::ApuNOffset, 4},
    {R::Throttle1Lever, model::Throttle1LeverOffset, 2},
    {R::Throttle2Lever, model::Throttle2LeverOffset, 2},
    {R::ThrottleAxis, model::ThrottleAxisOffset, 2},

    {R::ElevatorAxis, model::ElevatorAxisOffset, 2},
    {R::ElevatorOutput, model::ElevatorAxisOffset, 2},
    {R::AileronAxis, model::AileronAxisOffset, 2},
    {R::RudderAxis, model::RudderAxisOffset, 2},
    {R::ElevatorReadback, model::ElevatorOffset, 2},
    {R::FlapControl, model::FlapControlOffset, 4},
    {R::FlapSurface, model::FlapSurfaceOffset, 2},
    {R::SlatSurface, model::SlatSurfaceOffset, 2},
    {R::GearNose, model::GearNoseOffset, 4},
    {R::GearRight, model::GearRightOffset, 4},
    {R::GearLeft, model::GearLeftOffset, 4},
    {R::LightSwitches, model::LightSwitchesOffset, 2},
    {R::NoSmokingSign, model::NoSmokingSignOffset, 1},
    {R::SeatBeltsSign, model::SeatBeltsSignOffset, 1},
    {R::WingAntiIce, model::WingAntiIceOffset, 1},
    {R::ParkingBrake, model::ParkingBrakeOffset, 2},
}};

namespace {

// Lookups use the enum value as the row index without searching, so a misplaced row would silently
// return another value's bytes. With the first two rows swapped, row 0 would hold id 1 and the
// check would fail. A forgotten row fails too: the rows after it move up, and the array's last
// element is zero-filled, which gives it id 0.
constexpr bool entriesInEnumOrder()
{
    for (std::size_t i = 0; i < MainReads.size(); ++i)
        if (static_cast<std::size_t>(MainReads[i].id) != i) return false;
    return true;
}
static_assert(entriesInEnumOrder(), "MainReads must list every SimRead once, in enum order");

// Runs at compile time for the size check in the constructor. The present rows add up to 392
// bytes, which leaves 120 of the 512 in the scratch.
constexpr std::size_t totalSize()
{
    std::size_t n = 0;
    for (const auto& e : MainReads)
        n += e.size;
    return n;
}

} // namespace

MainReadScratch::MainReadScratch()
{
    // Without this check, a table grown past the scratch would make the link write beyond the
    // array. When it fails, enlarge `bytes_` in the header.
    static_assert(totalSize() <= std::tuple_size_v<decltype(bytes_)>);
    std::uint16_t at = 0;
    // Each value starts where the one before it ends, with no padding: BankAngle is at 0,
    // PitchAttitude at 8, LoadFactor at 32, SlipBall at 34 and Ias at 35. Positions can therefore
    // be odd, and values have to be decoded from their bytes, not read through a cast pointer.
    for (std::size_t i = 0; i < MainReads.size(); ++i) {
        position_[i] = at;
        at = static_cast<std::uint16_t>(at + MainReads[i].size);
    }
}

bool MainReadScratch::queue(simlink::Link& link)
{
    // Clearing comes before any read is queued, so a value the simulator does not deliver reads as
    // 0 and not as the one from the last pass.
    bytes_.fill(0);
    // The link is given raw pointers into `bytes_`, so this object must neither move nor be
    // destroyed before the exchange has filled them. After a failure the earlier reads have
    // already been queued and the later ones have not, so the caller should not take the scratch
    // for a full set of values.
    for (std::size_t i = 0; i < MainReads.size(); ++i)
        if (!link.read(MainReads[i].offset, MainReads[i].size, bytes_.data() + position_[i]))
            return false;
    return true;
}

} // namespace core
