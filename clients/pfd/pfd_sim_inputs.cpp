/*
 * Fetches the PFD's simulator values in one exchange and converts them to display units.
 * PfdSimInputs::run makes the exchange and calls applyPfdReads only when it succeeds; that writes
 * the simulator values, the ILS scene objects and, in first officer mode, two frame values. The
 * read table and the PfdRead enum run in parallel, since a value is fetched by its enum position,
 * so they must change together. The flap configuration also depends on the position tables that
 * the frame supplies.
 */
#include "clients/pfd/pfd_sim_inputs.h"

#include "common/ewd/flap_lever.h"
#include "common/text/bits.h"
#include "common/text/radio_values.h"
#include "common/text/vertical_speed.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace pfd {

namespace {

// In the order of PfdRead.
constexpr simlink::OffsetRead kReads[] = {
    {0x0020, 4}, {0x02A0, 2}, {0x02B4, 4}, {0x02BC, 4}, {0x02C4, 4}, {0x02C8, 4}, {0x0300, 2},
    {0x0330, 2}, {0x0350, 2}, {0x0366, 2}, {0x036E, 1}, {0x0538, 8}, {0x0540, 8}, {0x0550, 8},
    {0x0580, 4}, {0x07F2, 2}, {0x0870, 2}, {0x0BDC, 4}, {0x0BEC, 4}, {0x0BF0, 4}, {0x0BF4, 4},
    {0x0C4D, 1}, {0x11C6, 2}, {0x2010, 8}, {0x2110, 8}, {0x2AAC, 4}, {0x2AB0, 4}, {0x2DC8, 8},
    {0x2ED0, 8}, {0x2EE8, 8}, {0x2EF0, 8}, {0x2F70, 8}, {0x2F78, 8}, {0x3000, 6}, {0x3070, 8},
    {0x30F0, 2}, {0x30F8, 2}, {0x31E4, 4}, {0x3324, 4}, {0x3328, 2}, {0x332A, 2}, {0x34B0, 8},
    {0x66CD, 1}, {0x66CE, 1},
};
// This catches a missing or extra row only; two swapped rows or a wrong size still compile.
static_assert(std::size(kReads) == static_cast<std::size_t>(PfdRead::Count));

constexpr double kFeetPerMetre = 3.2808399;
constexpr double kKnotsPerFootPerSecond = 0.5924838;
constexpr double kStdInHg = 29.92;

// 65536 is a full turn, so 16384 gives 90 degrees.
double degrees16(double turns65536)
{
    return turns65536 * 360 / 65536;
}

// Receiver flag n of the byte, counted from its least significant binary digit.
bool receiverFlag(const std::string& binary, int n)
{
    // The string starts with the most significant digit, so flag 0 is the last character, index 7.
    // The text must hold eight digits and n must lie in 0 to 7.
    return binary[static_cast<std::size_t>(7 - n)] == '1';
}

} // namespace

std::span<const simlink::OffsetRead> pfdReadTable()
{
    return kReads;
}

// Suppose positions 2 and 3 share a slat angle of 22 and have flaps at 15 and 20. Flaps at 17 with
// slats at 22 match neither within 1 degree, but they have passed position 2, so the result is 3.
// The second loop tests positions 4 down to 0 and so returns 5 to 1.
std::int32_t flapConfig(double slatDeg, double flapDeg, const PfdFrameValues& frame)
{
    const auto& slats = frame.SlatsPositions;
    const auto& flaps = frame.FlapsPositions;
    // Entry 0 is left out of the exact match, and if two entries are alike the lower number wins.
    for (std::size_t k = 1; k <= 5; ++k)
        if (std::fabs(slatDeg - slats[k]) <= 1 && std::fabs(flapDeg - flaps[k]) <= 1)
            return static_cast<std::int32_t>(k);
    // Surfaces moving between two positions count as the higher one.
    for (std::size_t k = 5; k-- > 0;)
        if (slatDeg > slats[k] || flapDeg > flaps[k]) return static_cast<std::int32_t>(k + 1);
    // Reached when neither surface is beyond any of the positions tested above.
    return 0;
}

void applyPfdReads(const simlink::OffsetReads& r, bool firstOfficerMode, PfdSimValues& v,
                   PfdFrameValues& frame, const IlsTextObjects& ils)
{
    using R = PfdRead;
    v.OnGround = r.get<std::uint16_t>(R::OnGround) != 0;
    // The previous detent goes in too, because it is the result while the lever stands between
    // detents.
    v.FlapLever = ewd::flapLeverDetent(r.get<std::int32_t>(R::FlapControl), v.FlapLever);
    v.FlapConfig = flapConfig(r.get<std::int16_t>(R::SlatAngle) / 256.0,
                              r.get<std::int16_t>(R::FlapAngle) / 256.0, frame);

    const auto switches = r.get<std::uint8_t>(R::FoEfisSwitches);
    v.FoFdOn = text::BitIsSet(switches, 4);
    if (firstOfficerMode) {
        frame.LsOn = text::BitIsSet(switches, 5);
        frame.BaroStd = text::BitIsSet(switches, 7);
        // Bit 6 carries the baro byte past 255. Byte 193 with the bit clear gives (193 + 2799) /
        // 100 = 29.92, and the highest setting is (255 + 256 + 2799) / 100 = 33.10.
        const int high = text::BitIsSet(switches, 6) ? 256 : 0;
        v.BaroSetting = (r.get<std::uint8_t>(R::FoBaro) + high + 2799) / 100.0;
        // Must come before the altitude below, which uses the setting, so that STD takes the
        // dialled value out of both.
        if (frame.BaroStd) v.BaroSetting = kStdInHg;
        // The first officer's altimeter follows the own baro, 1000 ft per inch.
        v.Altitude = (v.BaroSetting - kStdInHg - 0.02) * 1000 +
                     r.get<double>(R::PressureAltitude) * kFeetPerMetre;
    } else {
        // A raw 16212 is 1013.25 hPa.
        v.BaroSetting = r.get<std::uint16_t>(R::BaroSetting) / 16.0;
        v.Altitude = r.get<std::int32_t>(R::Altitude);
    }
    // All three legs must read exactly 0, so a leg in transit counts as not up and keeps the Vle
    // limit in force on the speed tape.
    v.GearUp = r.get<std::int32_t>(R::NoseGear) == 0 && r.get<std::int32_t>(R::RightGear) == 0 &&
               r.get<std::int32_t>(R::LeftGear) == 0;

    v.GroundElevation = r.get<std::int32_t>(R::GroundElevation) * kFeetPerMetre / 256;
    // Set before the magnetic heading further down, which subtracts it.
    v.MagVar = degrees16(r.get<std::int16_t>(R::MagVar));
    // 1.943844492 is the number of knots in a metre per second.
    v.GroundSpeed = r.get<std::int32_t>(R::GroundSpeed) * 1.943844492 / 65536;
    v.Ias = r.get<std::int32_t>(R::Ias) / 128.0;
    v.BarberPoleSpeed = r.get<std::int32_t>(R::BarberPoleSpeed) / 128.0;
    v.VerticalSpeed =
        static_cast<double>(text::verticalSpeedFpm(r.get<std::int32_t>(R::VerticalSpeed)));
    v.DmeDistance = r.get<std::uint16_t>(R::DmeDistance) / 10.0;
    v.SlipBall = r.get<std::int8_t>(R::SlipBall);
    v.StallSpeed = r.get<double>(R::StallSpeed) * kKnotsPerFootPerSecond;
    v.StallSpeedClean = r.get<double>(R::StallSpeedClean) * kKnotsPerFootPerSecond;
    v.GreenDotSpeed = r.get<double>(R::GreenDotSpeed) * kKnotsPerFootPerSecond;
    // Left unwrapped: the heading scale wraps it.
    v.MagneticHeading = r.get<std::uint32_t>(R::TrueHeading) * 360.0 / 4294967296.0 - v.MagVar;
    v.ApVerticalSpeed = r.get<std::int16_t>(R::ApVerticalSpeed);
    // Half a turn is taken off the inverse course: 270 becomes 90, while 90 becomes -90 and is
    // then raised to 270.
    v.LocalizerCourse = degrees16(r.get<std::uint16_t>(R::LocInverseCourse)) - 180;
    if (v.LocalizerCourse < 0) v.LocalizerCourse += 360;
    v.Mach = r.get<std::uint16_t>(R::Mach) / 20480.0;
    v.Engine1N1 = r.get<double>(R::Engine1N1);
    v.Engine2N1 = r.get<double>(R::Engine2N1);
    v.LocNeedle = r.get<float>(R::LocNeedle);
    v.GsNeedle = r.get<float>(R::GsNeedle);
    v.SideVelocity = r.get<double>(R::SideVelocity);
    // The divisor is 2 pi, which turns radians into degrees.
    v.AngleOfAttack = r.get<double>(R::AngleOfAttack) * 360 / 6.283185307179586;
    v.FdPitch = r.get<double>(R::FdPitch);
    v.FdBank = r.get<double>(R::FdBank);
    v.AttitudePitch = r.get<double>(R::AttitudePitch);
    v.AttitudeBank = r.get<double>(R::AttitudeBank);
    v.SpeedTrend = r.get<double>(R::SpeedTrend) * kKnotsPerFootPerSecond;
    v.RadioAltitude = r.get<std::int32_t>(R::RadioAltitude) / 65536.0 * kFeetPerMetre;
    v.ElevatorAxis = r.get<std::int16_t>(R::ElevatorAxis);
    v.AileronAxis = r.get<std::int16_t>(R::AileronAxis);

    text::stationIdent(r.bytes(R::IlsIdent), v.IlsIdent);
    if (ils.ident) ils.ident->text = v.IlsIdent;
    text::navFrequencyText(r.get<std::uint16_t>(R::IlsFrequency), v.TunedIlsFrequency);
    if (ils.frequency) ils.frequency->text = v.TunedIlsFrequency;

    // receiverFlag indexes from the eighth digit, so the width of 8 must stay.
    const std::string flags = text::IntToBin(r.get<std::uint8_t>(R::IlsFlags), 8);
    v.IlsDmeAvailable = receiverFlag(flags, 0);
    v.IlsNoSignal = receiverFlag(flags, 3);
    v.GlideslopeAvailable = receiverFlag(flags, 6);
    v.IlsIsLocaliser = receiverFlag(flags, 7);
    if (ils.dme) ils.dme->visible = v.IlsDmeAvailable;
}

// Keeps references to both value structs and the raw scene pointers, so all of them must outlive
// this object.
PfdSimInputs::PfdSimInputs(PfdSimValues& values, PfdFrameValues& frame, bool firstOfficerMode,
                           IlsTextObjects ils)
    : values_(values), frame_(frame), firstOfficerMode_(firstOfficerMode), ils_(ils), reads_(kReads)
{
}

bool PfdSimInputs::run(simlink::Link& link)
{
    if (!reads_.exchange(link)) return false;
    applyPfdReads(reads_, firstOfficerMode_, values_, frame_, ils_);
    return true;
}

} // namespace pfd
