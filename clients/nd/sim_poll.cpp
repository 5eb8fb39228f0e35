#include "clients/nd/sim_poll.h"

#include "common/nd/option_flags.h"
#include "common/text/bits.h"
#include "common/text/radio_values.h"
#include "common/text/vertical_speed.h"

namespace ndclient {

namespace {

// In the order of UserByte.
constexpr OffsetRead kUserBytes[] = {
    {0x78EE, 1}, {0x7B91, 1}, {0x66CA, 1}, {0x66CD, 1}, {0x66CB, 1}, {0x66CC, 1}, {0x66CF, 1},
};
static_assert(std::size(kUserBytes) == static_cast<std::size_t>(UserByte::Count));

// In the order of AircraftRead.
constexpr OffsetRead kAircraftReads[] = {
    {0x02B8, 4}, {0x0E90, 2}, {0x0E92, 2}, {0x0560, 8}, {0x0568, 8}, {0x02A0, 2}, {0x0580, 4},
    {0x3324, 4}, {0x0C48, 1}, {0x0C49, 1}, {0x02B4, 4}, {0x2DC8, 8}, {0x02C8, 4}, {0x3000, 6},
    {0x0350, 2}, {0x303E, 6}, {0x034C, 2}, {0x0356, 2}, {0x0C50, 2}, {0x0C6A, 2}, {0x02DC, 6},
    {0x0352, 2}, {0x02D4, 2}, {0x02D6, 2}, {0x0C60, 2}, {0x02D8, 2}, {0x301F, 6}, {0x0870, 2},
    {0x0300, 2}, {0x0C4D, 1}, {0x0C4E, 2}, {0x0C4B, 1}, {0x0306, 2}, {0x07C0, 1},
};
static_assert(std::size(kAircraftReads) == static_cast<std::size_t>(AircraftRead::Count));

constexpr std::int32_t kNdRanges[] = {10, 20, 40, 80, 160, 320};

// A selector's two bits: on (high bit) at VOR (low bit set) or ADF; else OFF.
std::int32_t selectorPosition(std::uint8_t switches, int lowBit)
{
    if (!text::BitIsSet(switches, lowBit + 1)) return 1;
    return text::BitIsSet(switches, lowBit) ? 2 : 0;
}

// Turns of 65536ths into degrees.
long double degrees16(long double value)
{
    return value * 360 / 65536;
}

} // namespace

std::span<const OffsetRead> userByteTable()
{
    return kUserBytes;
}

std::span<const OffsetRead> aircraftReadTable()
{
    return kAircraftReads;
}

void applyUserBytes(const OffsetReads& reads, NdClientState& s, bool firstOfficerMode)
{
    using B = UserByte;
    nd::decodeNdOptionFlags(reads.get<std::uint8_t>(B::NavSelectorBits),
                            reads.get<std::uint8_t>(B::TcasMode), s.NdOptionFlags);
    s.TerrainOnNd = text::BitIsSet(reads.get<std::uint8_t>(B::EfisFilterBits), 5);
    if (!firstOfficerMode) return;

    const auto switches = reads.get<std::uint8_t>(B::FoEfisSwitches);
    s.Selector1Position = selectorPosition(switches, 0);
    s.Selector2Position = selectorPosition(switches, 2);
    s.NdMode = reads.get<std::uint8_t>(B::FoNdMode) + 1;
    const auto range = reads.get<std::uint8_t>(B::FoNdRange);
    if (range < std::size(kNdRanges)) s.NdRange = kNdRanges[range];
    s.EfisOption = reads.get<std::uint8_t>(B::FoEfisOption);
}

void applyAircraftReads(const OffsetReads& reads, NdClientState& s, scene::Node* deviationBar)
{
    using R = AircraftRead;
    s.TrueAirspeed = reads.get<std::int32_t>(R::TrueAirspeed) / 128.0L;
    s.WindSpeed = reads.get<std::uint16_t>(R::WindSpeed);
    s.WindDirection = degrees16(reads.get<std::uint16_t>(R::WindDirection));
    s.AircraftLat = reads.get<std::int64_t>(R::Latitude) * 90.0L / 10001750 / 65536 / 65536;
    s.AircraftLon = reads.get<std::int64_t>(R::Longitude) / 65536.0L * 360 / 65536 / 65536 / 65536;
    s.SimMagneticVariation = degrees16(reads.get<std::int16_t>(R::MagneticVariation));
    s.MagneticHeading =
        reads.get<std::uint32_t>(R::TrueHeading) / 65536.0L / 65536 * 360 - s.SimMagneticVariation;
    s.AltitudeFt = reads.get<std::int32_t>(R::Altitude);
    if (deviationBar)
        deviationBar->position.x =
            static_cast<float>(reads.get<std::int8_t>(R::LocNeedle) / 127.0L);
    s.GlideslopeNeedle = reads.get<std::int8_t>(R::GlideslopeNeedle);
    s.GroundSpeed = reads.get<std::int32_t>(R::GroundSpeed) * 1.943844492L / 65536;
    s.LateralVelocity = reads.get<double>(R::LateralVelocity);
    s.VerticalSpeed = text::verticalSpeedFpm(reads.get<std::int32_t>(R::VerticalSpeed));

    text::stationIdent(reads.bytes(R::Nav1Ident), s.Nav1Ident);
    text::navFrequencyText(reads.get<std::uint16_t>(R::Nav1Bcd), s.Nav1FreqText);
    text::stationIdent(reads.bytes(R::Adf1Ident), s.Adf1Ident);
    s.Adf1Freq = text::adf1FrequencyKhz(reads.get<std::uint16_t>(R::Adf1Bcd),
                                        reads.get<std::uint16_t>(R::Adf1Extension));
    s.Nav1BearingTo = degrees16(reads.get<std::uint16_t>(R::Nav1Radial)) + 180;
    s.Adf1RelativeBearing = degrees16(reads.get<std::int16_t>(R::Adf1Bearing));
    text::stationIdent(reads.bytes(R::Adf2Ident), s.Adf2Ident);
    s.Nav2Freq = text::navFrequencyMhz(reads.get<std::uint16_t>(R::Nav2Bcd));
    // Unlike the server's, the ND's ADF 2 keeps its tenth.
    s.Adf2Freq = text::adf1FrequencyKhz(reads.get<std::uint16_t>(R::Adf2Bcd),
                                        reads.get<std::uint16_t>(R::Adf2Extension));
    s.Nav2BearingTo = degrees16(reads.get<std::uint16_t>(R::Nav2Radial)) + 180;
    s.Adf2RelativeBearing = degrees16(reads.get<std::int16_t>(R::Adf2Bearing));
    text::stationIdent(reads.bytes(R::Nav2Ident), s.Nav2Ident);

    s.IlsCourse = degrees16(reads.get<std::uint16_t>(R::LocInverseHeading)) - 180;
    if (s.IlsCourse < 0) s.IlsCourse += 360;
    text::dmeText(reads.get<std::uint16_t>(R::Vor1Dme), s.Vor1DmeText);
    s.Vor1DmeAvailable = text::BitIsSet(reads.get<std::uint8_t>(R::Vor1DmeFlags), 0);
    s.Nav1Course = reads.get<std::uint16_t>(R::Nav1Course);
    s.Nav1ToFrom = reads.get<std::int8_t>(R::Nav1ToFrom);
    s.Vor2Dme = reads.get<std::uint16_t>(R::Vor2Dme) / 10.0L;
    s.Vor2DmeAvailable = text::BitIsSet(reads.get<std::uint8_t>(R::Vor2DmeFlags), 0);
}

SimPoll::SimPoll(NdClientState& state, bool firstOfficerMode, scene::Node* deviationBar)
    : state_(state), firstOfficerMode_(firstOfficerMode), deviationBar_(deviationBar),
      userBytes_(kUserBytes), aircraft_(kAircraftReads)
{
}

void SimPoll::run(simlink::Link& link)
{
    // One pass of two exchanges: over the network, one round trip.
    const simlink::HeldWrites pass(link);
    if (userBytes_.exchange(link)) applyUserBytes(userBytes_, state_, firstOfficerMode_);
    if (aircraft_.exchange(link)) applyAircraftReads(aircraft_, state_, deviationBar_);
}

} // namespace ndclient
