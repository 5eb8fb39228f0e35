#include "server/core/sim_reads.h"

namespace core {

namespace {
using R = SimRead;
}

constexpr std::array<SimReadEntry, SimReadCount> MainReads{{
    {R::BankAngle, 0x2F78, 8},
    {R::PitchAttitude, 0x2F70, 8},
    {R::RollRate, 0x30B0, 8},
    {R::AngleOfAttack, 0x2ED0, 8},
    {R::LoadFactor, 0x11BA, 2},
    {R::SlipBall, 0x036E, 1},
    {R::Ias, 0x02BC, 4},
    {R::TrueAirspeed, 0x02B8, 4},
    {R::Mach, 0x11C6, 2},
    {R::MaxSpeed, 0x02C4, 4},
    {R::SpeedTrend, 0x3070, 8},
    {R::GroundSpeed, 0x02B4, 4},
    {R::RawLatitude, 0x0560, 8},
    {R::RawLongitude, 0x0568, 8},
    {R::Altitude, 0x3324, 4},
    {R::RadioAltitude, 0x31E4, 4},
    {R::GroundElevation, 0x0020, 4},
    {R::VerticalSpeed, 0x02C8, 4},
    {R::VerticalVelocity, 0x2DC8, 8},
    {R::MagVar, 0x02A0, 2},
    {R::TrueHeading, 0x0580, 4},
    {R::AmbientWindSpeed, 0x0E90, 2},
    {R::AmbientWindDirection, 0x0E92, 2},
    {R::OnGround, 0x0366, 2},
    {R::AltimeterSetting, 0x0330, 2},
    {R::StallSpeed, 0x0538, 8},
    {R::DesignSpeedA, 0x0540, 8},
    {R::DesignSpeedB, 0x0550, 8},
    {R::CruiseDesignSpeed, 0x0548, 8},
    {R::DescentMachLimit, 0x0B0C, 4},
    {R::UtcHour, 0x023B, 1},
    {R::UtcMinute, 0x023C, 1},

    {R::ApMaster, 0x07BC, 4},
    {R::ApHeading, 0x07CC, 2},
    {R::ApAltitude, 0x07D4, 4},
    {R::ApSpeed, 0x07E2, 2},
    {R::ApMach, 0x07E8, 4},
    {R::ApVerticalSpeed, 0x07F2, 2},
    {R::AthrArm, 0x0810, 4},
    {R::AthrSpeedHold, 0x07DC, 4},
    {R::AthrMachHold, 0x07E4, 4},
    {R::FlightDirectorPitch, 0x2EE8, 8},

    {R::Nav1Bcd, 0x0350, 2},
    {R::Nav2Bcd, 0x0352, 2},
    {R::Adf1Bcd, 0x034C, 2},
    {R::Adf1Extension, 0x0356, 2},
    {R::Adf2Bcd, 0x02D4, 2},
    {R::Adf2Extension, 0x02D6, 2},
    {R::Nav1Ident, 0x3000, 6},
    {R::Nav2Ident, 0x301F, 6},
    {R::Adf1Ident, 0x303E, 6},
    {R::Adf2Ident, 0x02DC, 6},
    {R::LocNeedle, 0x0C48, 1},
    {R::GsNeedle, 0x0C49, 1},
    {R::Nav1ToFrom, 0x0C4B, 1},
    {R::GsUsable, 0x0C4C, 1},
    {R::Nav1CodeFlags, 0x0C4D, 1},
    {R::Nav1Course, 0x0C4E, 2},
    {R::Nav2Course, 0x0C5E, 2},
    {R::Dme1Distance, 0x0300, 2},
    {R::Dme2Distance, 0x0306, 2},
    {R::Dme2Flags, 0x07C0, 1},
    {R::Vor1Radial, 0x0C50, 2},
    {R::Vor2Radial, 0x0C60, 2},
    {R::Adf1Bearing, 0x0C6A, 2},
    {R::Adf2Bearing, 0x02D8, 2},
    {R::GsTransmitterLat, 0x0874, 4},
    {R::GsTransmitterLon, 0x0878, 4},
    {R::LocInverseCourse, 0x0870, 2},
    {R::GsInclination, 0x0872, 2},

    {R::N1Left, 0x2010, 8},
    {R::N1Right, 0x2110, 8},
    {R::N2Left, 0x2018, 8},
    {R::N2Right, 0x2118, 8},
    {R::EprLeft, 0x2030, 8},
    {R::EprRight, 0x2130, 8},
    {R::EgtLeft, 0x08BE, 2},
    {R::EgtRight, 0x0956, 2},
    {R::FuelFlowLeft, 0x0918, 8},
    {R::FuelFlowRight, 0x09B0, 8},
    {R::FuelOnBoard, 0x126C, 4},
    {R::FuelRate, 0x1270, 4},
    {R::Eng1Combustion, 0x0894, 2},
    {R::Eng2Combustion, 0x092C, 2},
    {R::Eng1AntiIce, 0x08B2, 2},
    {R::Eng2AntiIce, 0x094A, 2},
    {R::ApuN, 0x0B54, 4},
    {R::Throttle1Lever, 0x088C, 2},
    {R::Throttle2Lever, 0x0924, 2},
    {R::ThrottleAxis, 0x332E, 2},

    {R::ElevatorAxis, 0x3328, 2},
    {R::ElevatorOutput, 0x3328, 2},
    {R::AileronAxis, 0x332A, 2},
    {R::RudderAxis, 0x332C, 2},
    {R::ElevatorReadback, 0x0BB2, 2},
    {R::FlapControl, 0x0BDC, 4},
    {R::FlapSurface, 0x30F0, 2},
    {R::SlatSurface, 0x30F8, 2},
    {R::GearNose, 0x0BEC, 4},
    {R::GearRight, 0x0BF0, 4},
    {R::GearLeft, 0x0BF4, 4},
    {R::LightSwitches, 0x0D0C, 2},
    {R::NoSmokingSign, 0x341C, 1},
    {R::SeatBeltsSign, 0x341D, 1},
    {R::WingAntiIce, 0x337D, 1},
    {R::ParkingBrake, 0x0BC4, 2},
}};

namespace {

constexpr bool entriesInEnumOrder()
{
    for (std::size_t i = 0; i < MainReads.size(); ++i)
        if (static_cast<std::size_t>(MainReads[i].id) != i) return false;
    return true;
}
static_assert(entriesInEnumOrder(), "MainReads must list every SimRead once, in enum order");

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
    static_assert(totalSize() <= std::tuple_size_v<decltype(bytes_)>);
    std::uint16_t at = 0;
    for (std::size_t i = 0; i < MainReads.size(); ++i) {
        position_[i] = at;
        at = static_cast<std::uint16_t>(at + MainReads[i].size);
    }
}

bool MainReadScratch::queue(simlink::Link& link)
{
    bytes_.fill(0);
    for (std::size_t i = 0; i < MainReads.size(); ++i)
        if (!link.read(MainReads[i].offset, MainReads[i].size, bytes_.data() + position_[i]))
            return false;
    return true;
}

} // namespace core
